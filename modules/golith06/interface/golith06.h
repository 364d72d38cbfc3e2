#pragma once
// The planar module, Golith06 (inspection of planar butt joints, the probe
// tracked acoustically over the plate): its class, interface and library ids
// and its ProgIDs. Its Inspector and Reader answer the template's interfaces
// (tmpl::_Inspector, tmpl::_Reader) under these ids as well.
#include <modules/template/interface/module.h>

namespace golith06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Golith06 = "fae7b802-5b67-4a08-b843-4447a53f1e0b"_guid;
inline constexpr com::Guid CLSID_Inspector = "ed4518b6-83cd-40f0-9704-f7eeeb020382"_guid;
inline constexpr com::Guid CLSID_Reader = "841309ab-592d-4fa3-bd30-30c3a3f5a32e"_guid;
inline constexpr com::Guid IID__Inspector = "347661b4-076b-44fb-92b5-0f7f9d59ceb3"_guid;
inline constexpr com::Guid IID__Reader = "31e86d15-0e6e-4b41-9a8f-9da68113ef85"_guid;
inline constexpr com::Guid DIID___Reader = "6510ebae-8ba6-4833-9e5e-864704aaad9b"_guid;

inline constexpr const char* kInspectorProgId = "Golith06.Inspector";
inline constexpr const char* kReaderProgId = "Golith06.Reader";

} // namespace golith06
