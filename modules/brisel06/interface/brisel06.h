#pragma once
// The plate-crossing module, Brisel06 (butt joints in plates, scanned from
// both sides of the weld): the template's Inspector and Reader with the
// module's own class, interface and library ids and its ProgIDs.
#include <modules/template/interface/module.h>

namespace brisel06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Brisel06 = "f924ec23-add0-11da-bba2-000c6ef8892e"_guid;
inline constexpr com::Guid CLSID_Inspector = "f924ec2f-add0-11da-bba2-000c6ef8892e"_guid;
inline constexpr com::Guid CLSID_Reader = "5f14c39e-9d46-4432-b796-62eec04c2ce0"_guid;
// The module's ids of _Inspector, _Reader and __Reader; its objects answer
// the template's ids (tmpl::_Inspector::iid, tmpl::_Reader::iid) as well.
inline constexpr com::Guid IID__Inspector = "766d0dc6-085d-11db-bba2-000c6ef8892e"_guid;
inline constexpr com::Guid IID__Reader = "e181d3f4-744c-405f-adbb-52a170926838"_guid;
inline constexpr com::Guid DIID___Reader = "27e7cc6c-4dc5-4008-9f77-db6da8333629"_guid;

inline constexpr const char* kInspectorProgId = "Brisel06.Inspector";
inline constexpr const char* kReaderProgId = "Brisel06.Reader";

} // namespace brisel06
