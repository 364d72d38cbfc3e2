/*
 * Hands the table of served classes to the COM server macro.
 */
#include "classes.h"

COM_SERVER(simboards::kServer)
