#pragma once
// The template's own module, Quolan06 (circumferential butt joints): class
// ids and ProgIDs of its Inspector and Reader.
#include <modules/template/interface/module.h>

namespace quolan06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Quolan06 = "2673e8ed-4384-4a94-8683-232db85b7b6a"_guid;
inline constexpr com::Guid CLSID_Inspector = "1ed0d73d-69a9-4d11-92ff-3dcf20a881d1"_guid;
inline constexpr com::Guid CLSID_Reader = "ad5a3fab-70b8-45b6-87a0-c51bf0c8196c"_guid;
inline constexpr com::Guid IID__Inspector = tmpl::_Inspector::iid;
inline constexpr com::Guid IID__Reader = tmpl::_Reader::iid;
inline constexpr com::Guid DIID___Reader = tmpl::DIID___Reader;

inline constexpr const char* kInspectorProgId = "Quolan06.Inspector";
inline constexpr const char* kReaderProgId = "Quolan06.Reader";

} // namespace quolan06
