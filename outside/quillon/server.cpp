/*
 * Hands the frame's class and type library table to COM_SERVER.
 */
#include "classes.h"

COM_SERVER(quillon::kServer)
