/*
 * Hands the description kServer to the COM_SERVER macro, nothing more.
 */
#include "classes.h"

COM_SERVER(ruddick::kServer)
