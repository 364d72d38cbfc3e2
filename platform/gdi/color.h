#pragma once
// OLE colours as the forms runtime and the controls pass them: 0x00BBGGRR for
// a plain colour, 0x800000nn for system colour nn. System colours resolve to
// the classic desktop scheme so that drawings are the same on every machine.
#include <QColor>
#include <cstdint>

namespace gdi {

using OleColor = std::uint32_t;

constexpr OleColor RGB(int r, int g, int b)
{
    return static_cast<OleColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr OleColor vbBlack = 0x000000;
constexpr OleColor vbRed = 0x0000FF;
constexpr OleColor vbGreen = 0x00FF00;
constexpr OleColor vbYellow = 0x00FFFF;
constexpr OleColor vbBlue = 0xFF0000;
constexpr OleColor vbMagenta = 0xFF00FF;
constexpr OleColor vbCyan = 0xFFFF00;
constexpr OleColor vbWhite = 0xFFFFFF;
// RGB(192, 192, 192), the grey of the dialogs and the scales.
constexpr OleColor kLightGrey = 0xC0C0C0;

constexpr OleColor vbScrollBars = 0x80000000;
constexpr OleColor vbDesktop = 0x80000001;
constexpr OleColor vbActiveTitleBar = 0x80000002;
constexpr OleColor vbInactiveTitleBar = 0x80000003;
constexpr OleColor vbMenuBar = 0x80000004;
constexpr OleColor vbWindowBackground = 0x80000005;
constexpr OleColor vbWindowFrame = 0x80000006;
constexpr OleColor vbMenuText = 0x80000007;
constexpr OleColor vbWindowText = 0x80000008;
constexpr OleColor vbTitleBarText = 0x80000009;
constexpr OleColor vbActiveBorder = 0x8000000A;
constexpr OleColor vbInactiveBorder = 0x8000000B;
constexpr OleColor vbApplicationWorkspace = 0x8000000C;
constexpr OleColor vbHighlight = 0x8000000D;
constexpr OleColor vbHighlightText = 0x8000000E;
constexpr OleColor vbButtonFace = 0x8000000F;
constexpr OleColor vbButtonShadow = 0x80000010;
constexpr OleColor vbGrayText = 0x80000011;
constexpr OleColor vbButtonText = 0x80000012;
constexpr OleColor vbInactiveCaptionText = 0x80000013;
constexpr OleColor vb3DHighlight = 0x80000014;
constexpr OleColor vb3DDKShadow = 0x80000015;
constexpr OleColor vb3DLight = 0x80000016;
constexpr OleColor vbInfoText = 0x80000017;
constexpr OleColor vbInfoBackground = 0x80000018;

// The plain 0x00BBGGRR value of a colour, system colours resolved.
OleColor resolve(OleColor c);
QColor toQColor(OleColor c);
OleColor fromQColor(const QColor& c);
// VB QBColor: the sixteen colours of the old text-mode palette; 0..15, else
// error 5.
OleColor QBColor(int n);

} // namespace gdi
