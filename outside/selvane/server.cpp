/*
 * Builds the module's COM server from the description kServer.
 */
#include "classes.h"

COM_SERVER(selvane::kServer)
