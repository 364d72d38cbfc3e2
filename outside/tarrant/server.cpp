/*
 * Passes tarrant::kServer to the COM_SERVER macro, which is its only code.
 */
#include "classes.h"

COM_SERVER(tarrant::kServer)
