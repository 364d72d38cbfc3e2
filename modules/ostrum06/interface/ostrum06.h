#pragma once
// The combined flat module, Ostrum06 (flat objects scanned by pulse echo or
// by attenuation): the combined C-scan family's Inspector and Reader with the
// module's own class, interface and library ids and its ProgIDs.
#include <modules/template/interface/module.h>

namespace ostrum06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Ostrum06 = "dc77dc7f-deaa-11da-bba2-000c6ef8892e"_guid;
inline constexpr com::Guid CLSID_Inspector = "dc77dc88-deaa-11da-bba2-000c6ef8892e"_guid;
inline constexpr com::Guid CLSID_Reader = "dc77dc8f-deaa-11da-bba2-000c6ef8892e"_guid;
// The module's ids of _Inspector and _Reader; its objects answer the
// template's ids (tmpl::_Inspector::iid, tmpl::_Reader::iid) as well.
inline constexpr com::Guid IID__Inspector = "dc77dc87-deaa-11da-bba2-000c6ef8892e"_guid;
inline constexpr com::Guid IID__Reader = "dc77dc8e-deaa-11da-bba2-000c6ef8892e"_guid;
// The Reader's event interface (PPEnd).
inline constexpr com::Guid DIID___Reader = "dc77dc90-deaa-11da-bba2-000c6ef8892e"_guid;

inline constexpr const char* kInspectorProgId = "Ostrum06.Inspector";
inline constexpr const char* kReaderProgId = "Ostrum06.Reader";

} // namespace ostrum06
