/*
 * Sets up the module's COM server from its kServer description.
 */
#include "classes.h"

COM_SERVER(tolvar::kServer)
