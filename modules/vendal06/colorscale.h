#pragma once
// The colour scale of the module's amplitude images: the bar of 255 bands
// with its frame and title on a window's picture, in the three placements
// of the windows (the two post-processing windows and the on-line windows),
// and the scale printed on a report's drawing area with its 13 label rows.
#include <QStringList>

#include <vb/array.h>

#include <controls/input/lornet/interface/lornet.h>

namespace forms {
class PictureBox;
}
namespace reportprinter {
class _ReportPrinter;
}
namespace tmpl {
class Reader;
}

namespace vendal06 {

class Vendal06Module;

// The bar of a post-processing window: bands from Y + 1, a frame one pixel
// round them, the title 12 pixels below.
void DrawPPColorScale(forms::PictureBox& Target, lornet::_DLornet& Scale, int32_t X, int32_t Y, int32_t Width,
                      float BandHeight);
void DrawShaColorScale(forms::PictureBox& Target, lornet::_DLornet& Scale, int32_t X, int32_t Y, int32_t Width,
                       float BandHeight);
// The bar of an on-line window: bands from Y, the frame on them, the title
// kOnlineTitleBelow pixels below (clear of the last label beside the bar's end).
inline constexpr int kOnlineTitleBelow = 10;
void DrawOnlineColorScale(forms::PictureBox& Target, lornet::_DLornet& Scale, int32_t X, int32_t Y, int32_t Width,
                          float BandHeight);

// The scale printed into the drawing area the caller has opened (mm): the
// boxes, the frame, the caption and the depth and level rows of the file.
void PrintColorScale(reportprinter::_ReportPrinter& Report, lornet::_DLornet& Scale, tmpl::Reader& Reader,
                     Vendal06Module& Module, float X, float Y, float ScaleWidth, float ScaleHeight);

// The table a map takes with the scale's count, origin and interval: the
// colour of the bar at each of the map's NumberOfColors steps (step k at band
// k × 254 / (count − 1), so that with 255 colours step k is band k), the
// entries after them black. The map's value and the bar beside its label are
// one colour.
void FillColorTable(vb::Array<int32_t>& Table, const lornet::_DLornet& Scale);

// The depths of the 13 label rows beside the post-processing bar, RD down to
// RD + RT in twelfths: row 0 with 2 decimals, the others whole in mm, 2 decimals in inches.
QStringList PPDepthLabels(float RegionDepth, float RegionThick, bool Millimetres);

} // namespace vendal06
