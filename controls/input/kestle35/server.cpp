/*
 * Passes kServer to the macro that sets up the COM server.
 */
#include "classes.h"

COM_SERVER(kestle35::kServer)
