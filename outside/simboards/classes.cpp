/*
 * Ties the encoder's class id and ProgID to a creator for Encoder, in the table handed to the
 * server.
 */
#include "classes.h"

#include "encoder.h"

namespace simboards {

namespace {
const com::TypeLibInfo kTypeLib{LIBID_SimBoardsLib, "SimBoardsLib", 1, 0};
} // namespace

const com::ClassEntry kClasses[1] = {
    {CLSID_Encoder, kEncoderProgId, "", com::Threading::Apartment, "Simulated Encoder", com::creator<Encoder>, {}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace simboards
