#pragma once
// What a module's first windows load on their first use, loaded at the
// host's start on a thread of its own instead of while the operator waits:
// the image format plugins, the font database (the system's font
// configuration) and the print plugin with its printers. The host waits for
// it before it hands over to a module, so nothing of it runs twice or on two
// threads at once.
#include <thread>

namespace sorvikhost {

class Preload {
public:
    Preload();
    ~Preload();
    Preload(const Preload&) = delete;
    Preload& operator=(const Preload&) = delete;
    // Returns once everything is loaded (at once after the first time).
    void wait();

private:
    std::thread thread_;
};

} // namespace sorvikhost
