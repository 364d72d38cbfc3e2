#include "testsupport/hostnotifier.h"

#include "moc_hostnotifier.cpp"
