// The applet library's exports: the Control Panel's entry point and the
// applet's texts and icons.
#include "temblorapp.h"

extern "C" __attribute__((visibility("default"))) int32_t CPlApplet(int32_t hWnd, uint32_t message, intptr_t param1,
                                                                     intptr_t param2)
{
    try {
        return temblor::CPlApplet(hWnd, message, param1, param2);
    } catch (...) {
        return 0;
    }
}

extern "C" __attribute__((visibility("default"))) const cpl::AppletResources* CPlAppletResources()
{
    static const cpl::AppletResources resources{&temblor::LoadAppletString, &temblor::LoadAppletIcon};
    return &resources;
}
