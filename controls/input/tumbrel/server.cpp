/*
 * Hands the control's class table to COM_SERVER, outside any namespace.
 */
#include "classes.h"

COM_SERVER(tumbrel::kServer)
