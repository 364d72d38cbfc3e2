#pragma once
// The combined C-scan module, Vendal06 (flat or curved objects scanned by
// pulse echo or by attenuation): the template's Inspector and Reader with
// the module's own class, interface and library ids and its ProgIDs.
#include <modules/template/interface/module.h>

namespace vendal06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Vendal06 = "d99442bf-5de0-406e-ac9f-ab81af93d5c2"_guid;
inline constexpr com::Guid CLSID_Inspector = "a6b81d94-e014-40dc-9cb8-bd07f42748aa"_guid;
inline constexpr com::Guid CLSID_Reader = "0ab3d4b9-583c-4bcb-9f1f-ee07a75ef3a3"_guid;
// The module's ids of _Inspector and _Reader; its objects answer the
// template's ids (tmpl::_Inspector::iid, tmpl::_Reader::iid) as well.
inline constexpr com::Guid IID__Inspector = "4293ad10-083c-480c-9b40-f3ffff8e5cdc"_guid;
inline constexpr com::Guid IID__Reader = "9ab7da08-e42e-4ab9-b530-42e76a8eac9c"_guid;

inline constexpr const char* kInspectorProgId = "Vendal06.Inspector";
inline constexpr const char* kReaderProgId = "Vendal06.Reader";

// InspMethod: how the object is imaged.
enum InspMethods : int16_t { imPulseEcho = 1, imAttenuation = 2 };

} // namespace vendal06
