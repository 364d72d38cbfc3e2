#pragma once
// The TOFD module, Pesko06 (time-of-flight diffraction scans with two
// probes): the template's Inspector and Reader with the module's own
// parameters, its class, interface and library ids and its ProgIDs.
#include <modules/template/interface/module.h>

namespace pesko06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Pesko06 = "c856b46b-0e86-4650-abae-6ead66379cde"_guid;
inline constexpr com::Guid CLSID_Inspector = "dd4da205-c922-45f3-b29e-e2c6263072dc"_guid;
inline constexpr com::Guid CLSID_Reader = "87bd76d7-a695-4fd3-abab-84283a1d1828"_guid;
// The module's ids of _Inspector, _Reader and __Reader; its objects answer
// the template's ids (tmpl::_Inspector::iid, tmpl::_Reader::iid) as well.
inline constexpr com::Guid IID__Inspector = "1744df11-e67b-420b-a589-96ee28c9bbf4"_guid;
inline constexpr com::Guid IID__Reader = "74089b13-eb63-4bc4-944d-62005a6ac9cb"_guid;
inline constexpr com::Guid DIID___Reader = "ddfea6f3-d9c8-46ff-86a1-30196b81942f"_guid;

inline constexpr const char* kInspectorProgId = "Pesko06.Inspector";
inline constexpr const char* kReaderProgId = "Pesko06.Reader";

} // namespace pesko06
