// bellwick: runs the start-up sequence once and ends. No window, no
// arguments; SORVIK_PORTS chooses the port backend (the machine's own ports
// only with "hw") and SORVIK_PORT_LOG names a file that logs every access.
#include "bellwick.h"

#include <ports/bus.h>

#include <cstdio>

int main()
{
    try {
        ports::initialize();
    } catch (const ports::BackendError& e) {
        std::fprintf(stderr, "bellwick: %s\n", e.what());
        return 1;
    }
    bellwick::Main();
    return 0;
}
