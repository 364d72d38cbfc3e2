/*
 * Exposes this library's class table through the COM server macro.
 */
#include "classes.h"

COM_SERVER(hollin::kServer)
