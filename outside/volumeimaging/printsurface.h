#pragma once
// A hidden picture that holds what a control hands out by an hDC (a view to
// print, an event's source picture): the picture stays until the next one.
#include <QImage>
#include <cstdint>
#include <memory>

namespace volumeimaging {

class PrintSurface {
public:
    PrintSurface();
    ~PrintSurface();
    // The hDC of a surface holding `picture` at its size.
    int32_t hold(const QImage& picture);

private:
    class Window;
    std::unique_ptr<Window> window_;
};

} // namespace volumeimaging
