#pragma once
// The floor-map module, Nerrin06 (a floor mapped by the floor-map control while
// the acoustic position system follows the probe): its class and library ids
// and its ProgIDs. Its Inspector and Reader answer the template's interfaces.
#include <modules/template/interface/module.h>

namespace nerrin06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Nerrin06 = "6e2b14d8-93a7-4c5f-b1e0-7d48a2c9f316"_guid;
inline constexpr com::Guid CLSID_Inspector = "b47c9e21-5d30-4f86-a9e2-1c63d8f0a574"_guid;
inline constexpr com::Guid CLSID_Reader = "d1f85a3c-27e4-4b9d-8c06-9a52e7b31d48"_guid;

inline constexpr const char* kInspectorProgId = "Nerrin06.Inspector";
inline constexpr const char* kReaderProgId = "Nerrin06.Reader";

} // namespace nerrin06
