#pragma once
// The corrosion-mapping module, Wexley06 (wall thickness mapped over a region
// of a pipe or plate by the corrosion map control): its class and library ids
// and its ProgIDs. Its Inspector and Reader answer the template's interfaces
// (tmpl::_Inspector, tmpl::_Reader) and no ids of their own.
#include <modules/template/interface/module.h>

namespace wexley06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Wexley06 = "04a75800-3e1a-457e-aee0-2dbcc79e9056"_guid;
inline constexpr com::Guid CLSID_Inspector = "95dea0e0-3958-4599-84ed-1c9808b64e0c"_guid;
inline constexpr com::Guid CLSID_Reader = "cb5ac634-c2b8-47ca-9ad6-45cac0e720ca"_guid;

inline constexpr const char* kInspectorProgId = "Wexley06.Inspector";
inline constexpr const char* kReaderProgId = "Wexley06.Reader";

} // namespace wexley06
