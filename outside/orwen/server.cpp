/*
 * Hands the timer's class and type library table to COM_SERVER.
 */
#include "classes.h"

COM_SERVER(orwen::kServer)
