/*
 * Hands the table of the control classes to the COM server macro.
 */
#include "classes.h"

COM_SERVER(graven::kServer)
