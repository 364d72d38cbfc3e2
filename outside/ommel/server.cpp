/*
 * Passes the control's server table to the COM server macro.
 */
#include "classes.h"

COM_SERVER(ommel::kServer)
