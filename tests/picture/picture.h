#pragma once
// What a map window's picture tests share: the colour of a cell read from a
// drawn picture, a legend read from its drawn swatches, the printed page
// caught twice (once where each picture and text lands, once to the "PDF"
// printer, rasterised), and the run of one scan of known readings through a
// module's windows, checked cell by cell against the legend of each picture.
//
// A module's test derives from ScanPictures, gives its five steps (record a
// reading at its cell through the on-line window, the on-line picture, save,
// reopen in post-processing and its picture, print and the printed picture)
// and calls run() with a table of cells and the legend label each must show.
#include <gdi/drawop.h>
#include <gdi/target.h>

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace print {
class Printer;
}

namespace picturetest {

// ---- colours -------------------------------------------------------------------

// The colour most pixels share in the square of 2 × around + 1 pixels
// centred on `at` (clipped to the picture): a cell's colour without the
// grid line or the anti-aliased edge next to it.
QRgb colourAt(const QImage& picture, QPoint at, int around = 1);
QRgb colourAt(const QImage& picture, QPointF at, int around = 1);
// Whether two colours differ by at most `tolerance` in each channel (a
// rasterised PDF page is not pixel-exact).
bool sameColour(QRgb a, QRgb b, int tolerance = 24);
// "#rrggbb", for a failure's message.
std::string hex(QRgb c);
// The distinct colours of the picture's pixels at the points, within the tolerance.
std::vector<QRgb> distinctColours(const QImage& picture, const std::vector<QPointF>& points, int tolerance = 24);

// ---- legends -------------------------------------------------------------------

// A legend as drawn: its classes from the top (or the left) on, each a label
// and the colour of its swatch as read from the picture.
struct Legend {
    struct Class {
        QString label;
        QRgb colour = 0;
        // A swatch that is a part of a graded bar holds several colours: every
        // one of them is this class's (empty: the one colour).
        std::vector<QRgb> shades;
        bool shows(QRgb c, int tolerance = 24) const;
    };
    std::vector<Class> classes;

    // The index of the class of that label; -1 when there is none.
    int indexOf(const QString& label) const;
    // The colour of the class of that label (fails the test when there is none).
    QRgb colourOf(const QString& label) const;
    // The labels, top first.
    QStringList labels() const;
    // The index of the class whose colour that is (within the tolerance); -1: none.
    int classOfColour(QRgb c, int tolerance = 24) const;
};

// A legend read from a picture: the colour of each swatch (its centre) and its label.
Legend legendFrom(const QImage& picture, const std::vector<QRectF>& swatches, const QStringList& labels);
// A legend of equal swatches one under the other in `column`, labelled top first.
Legend legendInColumn(const QImage& picture, const QRectF& column, const QStringList& labels);
// A legend of a graded bar: each label's swatch (the part of the bar beside
// it) with every colour it holds as the class's shades.
Legend legendOfBands(const QImage& picture, const std::vector<QRectF>& swatches, const QStringList& labels);

// ---- the printed page ----------------------------------------------------------

// What landed on a page, in pixels of the page rasterised at the capture's
// resolution (the paper's top left at 0, 0).
struct PrintedPicture {
    QRectF onPage;
    QImage picture;
    // The page pixel of a pixel of the picture as handed to the printer.
    QPointF pageOf(QPointF inPicture) const;
};
struct PrintedText {
    QPointF topLeft;
    QString text;
};
struct PrintedBox {
    QRectF onPage;
    QRgb colour = 0;
};
struct PrintedPage {
    std::vector<PrintedPicture> pictures;
    std::vector<PrintedText> texts;
    std::vector<PrintedBox> filledBoxes;
    // The largest picture on the page (the map, on a map page), nullptr when there is none.
    const PrintedPicture* largestPicture() const;
    // The first text that is exactly `text`, nullptr when there is none.
    const PrintedText* text(const QString& text) const;
};

// While it lives, what the printer draws is caught page by page rather than
// printed: where each picture, text and filled box lands on the paper.
class PrintCapture {
public:
    explicit PrintCapture(double dpi = 100);
    ~PrintCapture();
    PrintCapture(const PrintCapture&) = delete;
    PrintCapture& operator=(const PrintCapture&) = delete;

    // The pages drawn so far (a page counts from its first operation).
    const std::vector<PrintedPage>& pages() const;
    double dpi() const { return dpi_; }

private:
    class Target;
    double dpi_;
    std::unique_ptr<Target> target_;
};

// While it lives, every page any printer prints (the report composer's as
// well as the program's printer) is also caught as it is printed, in the
// order printed, documents one after the other.
class PrintWatch {
public:
    explicit PrintWatch(double dpi = 100);
    ~PrintWatch();
    PrintWatch(const PrintWatch&) = delete;
    PrintWatch& operator=(const PrintWatch&) = delete;

    const std::vector<PrintedPage>& pages() const;
    double dpi() const { return dpi_; }

private:
    struct Pages;
    double dpi_;
    std::unique_ptr<Pages> pages_;
};

// The documents the "PDF" printer has written (full paths), oldest first.
QStringList printedDocuments();
// The one document written since `before` (printedDocuments() then); empty
// unless there is exactly one.
QString documentSince(const QStringList& before);
// Page `page` (1 first) of a PDF document rasterised at dpi by pdftoppm; a
// null image where that fails.
QImage rasterised(const QString& pdf, int page = 1, double dpi = 100);

// ---- a scan of known readings through a module's windows -----------------------

// One known reading: where it is recorded (the map's own coordinates, as the
// module's steps take them), what is recorded there and the label of the
// legend class its cell must show.
struct Cell {
    double l = 0, x = 0;
    double reading = 0;
    QString label;
};

// A picture as the operator sees it, with where each cell of the table lies in it.
struct Picture {
    QString where; // "on-line", "post-processing", "printed"
    QImage image;
    Legend legend;
    std::function<QPointF(const Cell&)> pixelOf;
    int around = 1; // the half-size of the square a cell's colour is read in
};

// Each cell's pixel is in its class's colour of the picture's legend, and the
// cells of distinct classes are not all one colour.
void expectCellsInTheirClassColours(const Picture& picture, const std::vector<Cell>& cells);
// Two legends list the same labels in the same order (their colours may
// differ: the screen and the page are judged each against its own legend).
void expectSameLegendOrder(const Picture& a, const Picture& b);
// Saves the picture as <name>-<where>.png where SORVIK_GRAB_DIR names a folder.
void keep(const Picture& picture, const QString& name);

class ScanPictures {
public:
    virtual ~ScanPictures() = default;

    // Records every cell through the on-line window, checks its picture,
    // saves, reopens the file in post-processing and checks that picture,
    // prints and checks the rasterised page; the three legends in one order.
    // `name` names the kept pictures.
    void run(const std::vector<Cell>& cells, const QString& name);

protected:
    // One reading recorded at its cell through the on-line window.
    virtual void record(const Cell& cell) = 0;
    // The on-line window's map and legend as they are drawn now.
    virtual Picture online() = 0;
    // The scan saved through the on-line window; answers the file (as the module names it).
    virtual QString save() = 0;
    // The file opened in the post-processing window (the window's map and legend).
    virtual Picture reopened(const QString& file) = 0;
    // The page holding the map printed from the post-processing window to the
    // "PDF" printer (watched as it prints).
    virtual void print() = 0;
    // The printed map and legend: `page` is the rasterised page, `caught`
    // where each picture and text landed on it.
    virtual Picture printed(const QImage& page, const PrintedPage& caught) = 0;
    // The page of the printed document that holds the map (1 first).
    virtual int printedPage() const { return 1; }
    virtual double printDpi() const { return 100; }

    // What run() read, for a module's further checks.
    std::optional<Picture> onlinePicture, reopenedPicture, printedPicture;
    QString savedFile;
};

} // namespace picturetest
