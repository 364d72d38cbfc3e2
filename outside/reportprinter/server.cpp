/*
 * Expands the COM server macro once, over the description in reportprinter::kServer.
 */
#include "classes.h"

COM_SERVER(reportprinter::kServer)
