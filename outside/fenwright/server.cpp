/*
 * Builds the module's COM server from kServer with one macro.
 */
#include "classes.h"

COM_SERVER(fenwright::kServer)
