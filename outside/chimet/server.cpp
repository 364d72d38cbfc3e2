/*
 * Hands the library's server table, kServer, to the COM_SERVER macro.
 */
#include "classes.h"

COM_SERVER(chimet::kServer)
