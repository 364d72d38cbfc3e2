/*
 * Passes kServer to the COM_SERVER macro and holds nothing else.
 */
#include "classes.h"

COM_SERVER(kilvane::kServer)
