#pragma once
// The fixed sketches of the probe and set-up pages of a stored inspection,
// drawn once in the pages' colours.
#include <com/unknown.h>

#include <QImage>

namespace tmpl::artwork {

QImage ProbeAngle();    // the probe on the surface with the beam angle A
QImage ProbeXValue();   // the probe's front length XV
QImage ScanIndex();     // the zig-zag scan lines with the index SI between them
QImage SkipSketch();    // 148 x 99: wall section, weld, sound path, skip points 0.5, 1, 1.5, ...
QImage MicrophoneBar(); // 184 x 54: the bar with its two microphones and the base between them
QImage WeldThick();     // the weld in section with its thickness WT
QImage WeldWidth();     // the weld seen from above with its width WW
QImage PipeRadius();    // the pipe in section with its radius D/2

// Gives a TTPic of the widget library its picture.
void SetTTPicture(const com::Ref<com::IUnknown>& pic, const QImage& image);

} // namespace tmpl::artwork
