/*
 * Hands the library's class table to the COM server macro.
 */
#include "classes.h"

COM_SERVER(rondel::kServer)
