/*
 * Describes the report document to COM: one apartment-threaded class entry that creates Document,
 * gathered with the type library into kServer.
 */
#include "classes.h"

#include "document.h"

namespace reportprinter {

namespace {
const com::TypeLibInfo kTypeLib{LIBID_ReportPrinter, "ReportPrinter", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Document, kDocumentProgId, "", com::Threading::Apartment, "Report Document",
     com::creator<Document>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace reportprinter
