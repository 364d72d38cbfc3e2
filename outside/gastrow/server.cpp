/*
 * Hands the menu painter's class table and type library to COM_SERVER.
 */
#include "classes.h"

COM_SERVER(gastrow::kServer)
