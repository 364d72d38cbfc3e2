#pragma once
// The transverse-scan module, Halvern06 (transverse scans of welds, the probe
// tracked along and across the weld): the template's Inspector and Reader
// with the module's two parameters of its own, its class, interface and
// library ids and its ProgIDs.
#include <modules/template/interface/module.h>

namespace halvern06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Halvern06 = "dd5163d8-b28c-4b5e-a481-be1b0b9bcec7"_guid;
inline constexpr com::Guid CLSID_Inspector = "32719455-0b48-48e2-8600-b1dad5fe11b6"_guid;
inline constexpr com::Guid CLSID_Reader = "6b5d7a95-8e68-48fd-82c5-59c93c2b1f6e"_guid;
// The module's ids of _Inspector, _Reader and __Reader; its objects answer
// the template's ids (tmpl::_Inspector::iid, tmpl::_Reader::iid) as well.
inline constexpr com::Guid IID__Inspector = "5ac205e5-58d2-4a71-bdcc-b71402f6bcba"_guid;
inline constexpr com::Guid IID__Reader = "f2b1b590-dc15-4e3c-997e-f9749676af98"_guid;
inline constexpr com::Guid DIID___Reader = "a9e83a08-2f87-4b50-aff8-053766b63c07"_guid;

inline constexpr const char* kInspectorProgId = "Halvern06.Inspector";
inline constexpr const char* kReaderProgId = "Halvern06.Reader";

} // namespace halvern06
