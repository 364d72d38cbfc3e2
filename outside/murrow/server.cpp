/*
 * Defines the module's component server from the murrow class table.
 */
#include "classes.h"

COM_SERVER(murrow::kServer)
