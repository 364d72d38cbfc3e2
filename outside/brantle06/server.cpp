/*
 * Hands the library's class table, kServer, to the COM_SERVER macro.
 */
#include "classes.h"

COM_SERVER(brantle06::kServer)
