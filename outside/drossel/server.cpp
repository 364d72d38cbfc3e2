/*
 * Expands COM_SERVER for the module's kServer, both reached through classes.h alone.
 */
#include "classes.h"

COM_SERVER(drossel::kServer)
