#pragma once
// The nozzle module, Trask06 (welds of nozzles on vessels and pipes): the
// template's Inspector and Reader with the module's own parameter, its class,
// interface and library ids and its ProgIDs.
#include <modules/template/interface/module.h>

namespace trask06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Trask06 = "00B82C80-A023-45CD-B333-886721858A99"_guid;
inline constexpr com::Guid CLSID_Inspector = "E0C29319-33B1-49EB-9789-25265B3DD23D"_guid;
inline constexpr com::Guid CLSID_Reader = "191CE306-E7C7-48C8-B91F-3912AB3324FE"_guid;
// The module's ids of _Inspector, _Reader and __Reader; its objects answer
// the template's ids (tmpl::_Inspector::iid, tmpl::_Reader::iid) as well.
inline constexpr com::Guid IID__Inspector = "A6A510DD-2BFF-4342-AD84-52132FB333A8"_guid;
inline constexpr com::Guid IID__Reader = "A63889DF-DD6E-454E-8B01-8DBD14CC31A0"_guid;
inline constexpr com::Guid DIID___Reader = "FBE057E8-6DDB-468C-92F4-354859AC0403"_guid;

inline constexpr const char* kInspectorProgId = "Trask06.Inspector";
inline constexpr const char* kReaderProgId = "Trask06.Reader";

} // namespace trask06
