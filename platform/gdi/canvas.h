#pragma once
// The VB drawing surface shared by the picture box and the Printer object:
// scale modes, the current position, Print with the VB rules for ";" and ",",
// Line (with Step, B and BF), Circle, PSet, PaintPicture, the pen, fill and
// font state, text measurement and Cls. Coordinates are in the current scale;
// line widths are device pixels. Operations go to a Target (a paint device,
// or a recorder in tests).
#include "gdi/color.h"
#include "gdi/drawop.h"
#include "gdi/font.h"

#include <QString>
#include <optional>

class QImage;

namespace gdi {

class Target;

enum class ScaleMode {
    User = 0, Twips = 1, Points = 2, Pixels = 3, Characters = 4,
    Inches = 5, Millimeters = 6, Centimeters = 7,
};

// A point of Line, Circle or PSet: absolute, or relative (VB "Step") to the
// current position - for the second point of Line, to the first point.
struct Pt {
    double x = 0, y = 0;
    bool step = false;
};
inline Pt Step(double x, double y) { return {x, y, true}; }

// Line's B and BF.
enum class LineShape { Line, Box, FilledBox };

// What follows a Print item: nothing (the line ends), ";" (stay on the line)
// or "," (move to the next print zone, staying on the line).
enum class PrintEnd { NewLine, Semicolon, Comma };

class Canvas {
public:
    explicit Canvas(Target* target = nullptr);
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Target* target() const { return target_; }
    // Keeps the scale mode; a non-user scale follows the new device size.
    void setTarget(Target* target);

    // --- scale ---
    ScaleMode scaleMode() const { return mode_; }
    void setScaleMode(ScaleMode mode);
    double ScaleLeft() const { return left_; }
    double ScaleTop() const { return top_; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);  // 0 is error 380
    void setScaleHeight(double v);
    // Scale (x1, y1)-(x2, y2): a user scale with that top-left and bottom-right.
    void Scale(double x1, double y1, double x2, double y2);
    // Scale without arguments: back to twips.
    void Scale();
    // A length converted between scale modes (User = this surface's scale).
    double ScaleX(double width, ScaleMode from, ScaleMode to) const;
    double ScaleY(double height, ScaleMode from, ScaleMode to) const;
    // The current map from scale units to device pixels.
    Mapping mapping() const;

    // --- position and state ---
    double CurrentX() const { return x_; }
    double CurrentY() const { return y_; }
    void setCurrentX(double v) { x_ = v; }
    void setCurrentY(double v) { y_ = v; }

    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels); // 1..32767, else error 380
    OleColor ForeColor() const { return fore_; }
    void setForeColor(OleColor c) { fore_ = c; }
    OleColor BackColor() const { return back_; }
    void setBackColor(OleColor c) { back_ = c; }
    OleColor FillColor() const { return fillColor_; }
    void setFillColor(OleColor c) { fillColor_ = c; }
    FillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(FillStyle s) { fillStyle_ = s; }
    bool FontTransparent() const { return fontTransparent_; }
    void setFontTransparent(bool v) { fontTransparent_ = v; }

    const FontDesc& Font() const { return font_; }
    void setFont(const FontDesc& f) { font_ = f; }
    QString FontName() const { return font_.Name; }
    void setFontName(const QString& name) { font_.Name = name; }
    float FontSize() const { return font_.Size; }
    void setFontSize(float points); // > 0 and at most 2160, else error 380
    bool FontBold() const { return font_.Bold; }
    void setFontBold(bool v);
    bool FontItalic() const { return font_.Italic; }
    void setFontItalic(bool v) { font_.Italic = v; }
    bool FontUnderline() const { return font_.Underline; }
    void setFontUnderline(bool v) { font_.Underline = v; }
    bool FontStrikethru() const { return font_.Strikethrough; }
    void setFontStrikethru(bool v) { font_.Strikethrough = v; }

    // --- drawing ---
    // Prints text at the current position (its top-left corner); lines of a
    // text with line breaks start at the left edge. See PrintEnd.
    void Print(const QString& text = {}, PrintEnd end = PrintEnd::NewLine);
    // Line from the current position when from is empty. The position ends
    // at the second point.
    void Line(std::optional<Pt> from, Pt to, std::optional<OleColor> color = std::nullopt,
              LineShape shape = LineShape::Line);
    // The position ends at the centre. start/end in radians, a negative one
    // also draws its radius; both negative make a pie that is filled.
    void Circle(Pt centre, double radius, std::optional<OleColor> color = std::nullopt,
                std::optional<double> start = std::nullopt, std::optional<double> end = std::nullopt,
                std::optional<double> aspect = std::nullopt);
    // A dot of DrawWidth pixels; the position moves there.
    void PSet(Pt p, std::optional<OleColor> color = std::nullopt);
    // Paints the picture with its top-left at (x1, y1), w1 by h1 scale units
    // (its own size when omitted); x2.. pick a part of it, in scale units.
    void PaintPicture(const QImage& picture, double x1, double y1,
                      std::optional<double> w1 = std::nullopt, std::optional<double> h1 = std::nullopt,
                      std::optional<double> x2 = std::nullopt, std::optional<double> y2 = std::nullopt,
                      std::optional<double> w2 = std::nullopt, std::optional<double> h2 = std::nullopt);
    // Clears to BackColor; the position goes back to the top-left.
    void Cls();

    // Size of a text in the current font, in scale units; several lines
    // stack, the widest decides the width.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

protected:
    // Sends op to the target with the current mapping.
    void send(const DrawOp& op);
    DrawOp baseOp(DrawOp::Kind kind) const;
    // Device size, or a nominal one while there is no target.
    QSizeF deviceSize() const;
    double dpiX() const;
    double dpiY() const;

private:
    QPointF resolve(Pt p, QPointF base) const;
    double unitsPerInchX(ScaleMode m) const;
    double unitsPerInchY(ScaleMode m) const;
    void printLine(const QString& line);

    Target* target_ = nullptr;
    ScaleMode mode_ = ScaleMode::Twips;
    double left_ = 0, top_ = 0;
    double width_ = 0, height_ = 0; // user scale only
    double x_ = 0, y_ = 0;
    int drawWidth_ = 1;
    OleColor fore_ = 0;
    OleColor back_ = 0xFFFFFF;
    OleColor fillColor_ = 0;
    FillStyle fillStyle_ = FillStyle::Transparent;
    bool fontTransparent_ = true;
    FontDesc font_;
};

} // namespace gdi
