#pragma once
// The layout engine of the report composer. Everything is in millimetres from
// the paper's top-left corner. The flow is broken into lines as it is written
// (a word that does not fit the text width starts the next line; a word wider
// than the whole width is broken between characters); a finished line goes on
// the current page, or on a new one when it would reach into the bottom
// margin. Items of one line share their baseline. Tables take their rows in
// the flow, each row on the page where it fits; cell contents are laid out
// inside the cell when the pages are asked for. A cell's text that needs more
// than its row runs on below it (nothing of it is lost); the flow still goes on
// at the row's fixed bottom.
#include <gdi/font.h>

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace reportprinter {

// Font measures in millimetres.
double textWidthMm(const gdi::FontDesc& font, const QString& text);
double lineHeightMm(const gdi::FontDesc& font);
double ascentMm(const gdi::FontDesc& font);

// One piece of a line: a text in one font, or a picture.
struct Item {
    enum Kind { Text, Picture } kind = Text;
    QString text;
    gdi::FontDesc font;
    QImage image;
    double x = 0; // from the line's start
    double width = 0, height = 0, ascent = 0;
};

struct Line {
    std::vector<Item> items;
    int align = 0;        // of the line's first item
    bool wrapped = false; // ended by a word that did not fit (a justified line is spread)
    double width = 0;     // without the spaces that end it
    double height = 0, ascent = 0;
};

// Breaks texts and pictures into lines of a given width.
class LineBuilder {
public:
    using Sink = std::function<void(Line&&)>;
    LineBuilder(double width, Sink sink) : width_(width), sink_(std::move(sink)) {}

    void setWidth(double width) { width_ = width; }
    void text(const QString& text, const gdi::FontDesc& font, int align);
    void picture(const QImage& image, double width, double height, int align);
    // Ends the line; an empty one is one line of font high.
    void endLine(const gdi::FontDesc& font);
    // Ends a line that holds something; an empty one is left alone.
    void flush(bool wrapped = false);
    bool empty() const { return line_.items.empty(); }

private:
    void word(const QString& word, const gdi::FontDesc& font, int align);
    void put(Item item, int align, double trailing);

    double width_;
    Sink sink_;
    Line line_;
    double x_ = 0;
    double trailing_ = 0; // width of the blanks at the line's end
};

// Something drawn, at its place on its page.
struct Placed {
    enum Kind { Text, Picture, Box } kind = Text;
    QRectF rect; // text: top-left and its measured size
    QString text;
    gdi::FontDesc font;
    QImage image;
    uint32_t colour = 0;  // text and box: an RGB number
    bool filled = false;  // box
    int lineWidth = 1;    // an outlined box's line, pixels at 96 to the inch
};

struct Page {
    std::vector<Placed> items;
    bool landscape = false;
};

struct Paper {
    bool letter = false;
    double left = 20, top = 20, right = 20, bottom = 20;
    // Portrait; a landscape page has width and height the other way round.
    QSizeF size() const { return letter ? QSizeF(215.9, 279.4) : QSizeF(210, 297); }
    QSizeF size(bool landscape) const { return landscape ? size().transposed() : size(); }
    double textWidth(bool landscape) const { return size(landscape).width() - left - right; }
};

class Layout {
public:
    Layout();

    // An empty document of one page with the default paper (A4, 20 mm all round).
    void reset();
    void setPaper(const Paper& paper);
    const Paper& paper() const { return paper_; }
    void setPageNumbers(const QString& format) { pageNumbers_ = format; }
    const QString& pageNumbers() const { return pageNumbers_; }

    // --- the flow ---
    void text(const QString& text, const gdi::FontDesc& font, int align);
    void newLine(const gdi::FontDesc& font);
    void newPage();
    void picture(const QImage& image, double width, double height, int align);
    // The orientation of the pages begun from now on.
    void setLandscape(bool on) { landscapeNext_ = on; }
    bool landscape() const { return landscapeNext_; }

    // --- the drawing area ---
    // A block of that size in the flow, whole on one page.
    void beginDrawing(double width, double height, int align);
    // At x, y from the area's corner; false (nothing drawn) when no area is open.
    bool drawPicture(const QImage& image, double x, double y, double width, double height);
    bool drawBox(const QRectF& rect, bool filled, uint32_t colour, int lineWidth);
    bool drawText(const QString& text, double x, double y, const gdi::FontDesc& font, uint32_t colour);
    // The measured size of a text in a font, mm.
    static QSizeF textSize(const QString& text, const gdi::FontDesc& font);
    void endDrawing() { drawing_.reset(); }
    bool drawingOpen() const { return drawing_.has_value(); }

    // --- tables ---
    void addTable(const std::vector<double>& rows, const std::vector<double>& cols, int align);
    bool hasTable() const { return !tables_.empty(); }
    int rowCount() const;
    int columnCount() const;
    // From 1; false when there is no such cell of the current table.
    bool selectCell(int row, int col);
    void cellText(const QString& text, const gdi::FontDesc& font, int align);
    void cellNewLine();
    void cellPicture(const QImage& image, double width, double height, int align);

    int pageCount() const { return int(pages_.size()); }
    // Every page with its flow, its tables' contents and its page-number
    // line; a line the flow has begun is ended first.
    std::vector<Page> pages();

    // Where a table's cell stands: its page (0-based) and rectangle.
    struct CellPlace {
        int page = 0;
        QRectF rect;
    };
    int tableCount() const { return int(tables_.size()); }
    CellPlace cellPlace(int table, int row, int col) const;

    static constexpr double kCellPadding = 1.0;

private:
    struct CellPiece {
        enum Kind { Text, Break, Picture } kind = Text;
        QString text;
        gdi::FontDesc font;
        QImage image;
        double width = 0, height = 0;
        int align = 0;
    };
    struct Row {
        int page = 0;
        double y = 0, height = 0;
    };
    struct Table {
        double x = 0;
        std::vector<double> cols;
        std::vector<Row> rows;
        std::vector<std::vector<CellPiece>> cells; // row-major
    };

    bool pageLandscape() const { return pages_.back().landscape; }
    double textWidth() const { return paper_.textWidth(pageLandscape()); }
    double bottomLimit() const { return paper_.size(pageLandscape()).height() - paper_.bottom; }
    void startPage();
    void place(Line&& line);
    // A block of that height at the flow position, on a new page when it does not fit.
    void makeRoom(double height);
    void layoutCell(const Table& table, int row, int col, Page& page) const;

    Paper paper_;
    QString pageNumbers_;
    std::vector<Page> pages_;
    double y_ = 0;
    LineBuilder flow_;
    std::vector<Table> tables_;
    int cellRow_ = 0, cellCol_ = 0;
    bool landscapeNext_ = false;
    struct Area {
        int page = 0;
        QPointF corner;
    };
    std::optional<Area> drawing_;
};

// The page-number line for page n of count.
QString pageNumberText(const QString& format, int page, int count);

} // namespace reportprinter
