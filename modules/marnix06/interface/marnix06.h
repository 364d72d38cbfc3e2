#pragma once
// The long-weld module, Marnix06 (longitudinal welds on pipes): the
// template's Inspector and Reader with the module's own class, interface and
// library ids and its ProgIDs.
#include <modules/template/interface/module.h>

namespace marnix06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Marnix06 = "1ea76c5b-92a2-4559-aef0-562408fe7201"_guid;
inline constexpr com::Guid CLSID_Inspector = "d4f29bf2-e2ad-4fa2-b67b-7ab9c3a3f468"_guid;
inline constexpr com::Guid CLSID_Reader = "352726ff-3e99-4fbb-85c5-173a1d884814"_guid;
// The module's ids of _Inspector, _Reader and __Reader; its objects answer
// the template's ids (tmpl::_Inspector::iid, tmpl::_Reader::iid) as well.
inline constexpr com::Guid IID__Inspector = "32dafe87-1454-49bc-8be4-ee2ebb9d95fc"_guid;
inline constexpr com::Guid IID__Reader = "16217147-336f-4b0f-8546-273de380b713"_guid;
inline constexpr com::Guid DIID___Reader = "cd827039-354e-4434-8539-b3ee9d2167cb"_guid;

inline constexpr const char* kInspectorProgId = "Marnix06.Inspector";
inline constexpr const char* kReaderProgId = "Marnix06.Reader";

} // namespace marnix06
