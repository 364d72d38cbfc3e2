/*
 * Sets up the COM server by handing tofd::kServer to COM_SERVER.
 */
#include "classes.h"

COM_SERVER(tofd::kServer)
