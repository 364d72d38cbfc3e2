/*
 * Ties the COM server macro to this namespace's kServer description.
 */
#include "classes.h"

COM_SERVER(corvex2006::kServer)
