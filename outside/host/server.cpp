/*
 * Exposes the host's class table through the COM server macro.
 */
#include "classes.h"

COM_SERVER(sorvikhost::kServer)
