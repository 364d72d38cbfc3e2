/*
 * Reads colours and legends out of drawn images and judges known cells against them, on the screen
 * and on paper. A cell's colour is the commonest one in a small square, and it is matched within a
 * tolerance to the swatches read from the same image. Print operations go through one page
 * collector, fed either by a diverting target or by an observer of real printing, so that a
 * picture's place on the page is known when the PDF is rasterised. The run at the end ties these
 * together: record, check, save, reopen, check, print, check. Its order matters, because the list
 * of existing documents and the watch must both be in place before printing starts.
 */
#include "picture.h"

#include <gdi/color.h>
#include <print/printer.h>
#include <print/printers.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace picturetest {

// ---- colours -------------------------------------------------------------------

QRgb colourAt(const QImage& picture, QPoint at, int around)
{
    // Alpha is forced to opaque so that pixels differing only in alpha count as one colour. The
    // map is ordered, so on a tie the numerically lowest colour wins and the result is repeatable.
    std::map<QRgb, int> counts;
    for (int y = at.y() - around; y <= at.y() + around; ++y)
        for (int x = at.x() - around; x <= at.x() + around; ++x)
            if (picture.valid(x, y))
                ++counts[picture.pixel(x, y) | 0xFF000000u];
    // Stays 0 when the whole square lies outside the picture; a counted colour is opaque and so
    // never 0.
    QRgb best = 0;
    int most = -1;
    for (const auto& [c, n] : counts)
        if (n > most) {
            best = c;
            most = n;
        }
    return best;
}

QRgb colourAt(const QImage& picture, QPointF at, int around)
{
    // Truncation picks the pixel that contains the point: 12.9 lies in pixel 12, where rounding
    // would read its neighbour.
    return colourAt(picture, QPoint(int(at.x()), int(at.y())), around);
}

bool sameColour(QRgb a, QRgb b, int tolerance)
{
    // Alpha is left out of the comparison.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

std::string hex(QRgb c)
{
    // Room for the hash sign, six digits and the terminating zero.
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", qRed(c), qGreen(c), qBlue(c));
    return s;
}

std::vector<QRgb> distinctColours(const QImage& picture, const std::vector<QPointF>& points, int tolerance)
{
    std::vector<QRgb> out;
    for (const QPointF& p : points) {
        const QRgb c = colourAt(picture, p);
        // Each colour is compared with those already kept, so the result depends on the order of
        // the points. With a tolerance of 24, greys 0, 20, 40 keep 0 and 40, while 20, 0, 40 keep
        // only 20.
        if (std::none_of(out.begin(), out.end(), [&](QRgb o) { return sameColour(o, c, tolerance); }))
            out.push_back(c);
    }
    return out;
}

// ---- legends -------------------------------------------------------------------

int Legend::indexOf(const QString& label) const
{
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i].label == label)
            return int(i);
    return -1;
}

QRgb Legend::colourOf(const QString& label) const
{
    const int i = indexOf(label);
    // EXPECT does not leave the function, so an unknown label is reported here and the caller
    // still gets 0.
    EXPECT_GE(i, 0) << "no legend class \"" << label.toStdString() << "\" in " << labels().join(u" | ").toStdString();
    return i >= 0 ? classes[size_t(i)].colour : 0;
}

QStringList Legend::labels() const
{
    QStringList out;
    for (const Class& c : classes)
        out << c.label;
    return out;
}

int Legend::classOfColour(QRgb c, int tolerance) const
{
    // The classes' main colours go first, so a shade of an earlier class cannot claim a colour
    // that matches a later class's own. Within each pass the first class in tolerance wins, not
    // the nearest.
    for (size_t i = 0; i < classes.size(); ++i)
        if (sameColour(classes[i].colour, c, tolerance))
            return int(i);
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i].shows(c, tolerance))
            return int(i);
    return -1;
}

Legend legendFrom(const QImage& picture, const std::vector<QRectF>& swatches, const QStringList& labels)
{
    Legend legend;
    // The shorter of the two lists sets the number of classes; what is left over in the other is
    // ignored.
    for (size_t i = 0; i < swatches.size() && i < size_t(labels.size()); ++i) {
        const QRectF& s = swatches[i];
        // A quarter of the shorter side keeps the square well inside the swatch, off its border:
        // 20 by 12 gives 3, a square of 7 by 7 pixels. Sides under 4 give 0, the centre pixel
        // alone.
        const int around = std::max(0, int(std::min(s.width(), s.height()) / 4));
        legend.classes.push_back({labels[qsizetype(i)], colourAt(picture, s.center(), around), {}});
    }
    return legend;
}

bool Legend::Class::shows(QRgb c, int tolerance) const
{
    if (sameColour(colour, c, tolerance))
        return true;
    return std::any_of(shades.begin(), shades.end(), [&](QRgb s) { return sameColour(s, c, tolerance); });
}

Legend legendOfBands(const QImage& picture, const std::vector<QRectF>& swatches, const QStringList& labels)
{
    Legend legend = legendFrom(picture, swatches, labels);
    for (size_t i = 0; i < legend.classes.size(); ++i) {
        // Clipping keeps pixel() within the image. A swatch wholly outside gives an empty
        // rectangle, and the loop below does not run. Indexing swatches by class is sound because
        // legendFrom makes no more classes than swatches.
        const QRect r = swatches[i].toAlignedRect().intersected(picture.rect());
        std::vector<QRgb>& shades = legend.classes[i].shades;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // One column through the middle is read, which catches the colours of a bar graded
            // from top to bottom. Shades are told apart exactly here; the tolerance comes in
            // later, in shows().
            const QRgb c = picture.pixel(r.center().x(), y) | 0xFF000000u;
            if (std::find(shades.begin(), shades.end(), c) == shades.end())
                shades.push_back(c);
        }
    }
    return legend;
}

Legend legendInColumn(const QImage& picture, const QRectF& column, const QStringList& labels)
{
    std::vector<QRectF> swatches;
    // The test for no labels avoids dividing by zero. A column 120 high with 4 labels gives
    // swatches of 30, the third starting 60 below the top.
    const double h = labels.isEmpty() ? 0 : column.height() / double(labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i)
        swatches.emplace_back(column.left(), column.top() + h * double(i), column.width(), h);
    return legendFrom(picture, swatches, labels);
}

// ---- the printed page ----------------------------------------------------------

QPointF PrintedPicture::pageOf(QPointF inPicture) const
{
    // A null picture has no width or height to divide by.
    if (picture.isNull())
        return onPage.topLeft();
    // Scales each axis on its own. A picture 800 wide placed at 100 with a width of 400 puts its
    // pixel 200 at 100 + 200 * 400 / 800 = 200.
    return {onPage.left() + inPicture.x() * onPage.width() / picture.width(),
            onPage.top() + inPicture.y() * onPage.height() / picture.height()};
}

const PrintedPicture* PrintedPage::largestPicture() const
{
    const PrintedPicture* best = nullptr;
    // Of equal areas the first is kept. The pointer leads into this page's own vector, so it holds
    // only while the page lives and its pictures are unchanged.
    for (const PrintedPicture& p : pictures)
        if (!best || p.onPage.width() * p.onPage.height() > best->onPage.width() * best->onPage.height())
            best = &p;
    return best;
}

const PrintedText* PrintedPage::text(const QString& t) const
{
    for (const PrintedText& x : texts)
        if (x.text == t)
            return &x;
    return nullptr;
}

namespace {

// Pages collected from the operations of a document, each kept in page pixels.
struct PageCollector {
    std::vector<PrintedPage> pages;
    bool open = false;

    void take(const gdi::DrawOp& op, const std::function<QPointF(QPointF)>& at)
    {
        using Kind = gdi::DrawOp::Kind;
        // These operations only close the page; the next one drawn opens another. A NewPage
        // followed by EndDoc therefore adds no empty page, and a following document continues in
        // the same list.
        if (op.kind == Kind::NewPage || op.kind == Kind::EndDoc || op.kind == Kind::KillDoc) {
            open = false;
            return;
        }
        if (!open) {
            pages.emplace_back();
            open = true;
        }
        PrintedPage& page = pages.back();
        switch (op.kind) {
        case Kind::Picture:
            // The corners are mapped separately and then normalised, since a mapping may turn an
            // axis round. The picture is cut to its source part so that pageOf() scales by the
            // pixels that really fill the rectangle; an empty source means all of it.
            page.pictures.push_back({QRectF(at(op.dest.topLeft()), at(op.dest.bottomRight())).normalized(),
                                     op.source.isEmpty() ? op.picture
                                                         : op.picture.copy(op.source.toAlignedRect())});
            break;
        case Kind::Text:
            page.texts.push_back({at(op.p1), op.text});
            break;
        case Kind::FilledBox:
            page.filledBoxes.push_back({QRectF(at(op.p1), at(op.p2)).normalized(), gdi::toQColor(op.color).rgb()});
            break;
        // Other operations leave nothing on the page, yet they have already opened it and so count
        // towards the page number.
        default:
            break;
        }
    }
};

} // namespace

// A target of the paper's printable area at the capture's resolution; each
// operation is kept in page pixels (the printable area's origin added).
class PrintCapture::Target : public gdi::Target {
public:
    Target(QSizeF size, double dpi, QPointF origin) : size_(size), dpi_(dpi), origin_(origin) {}
    QSizeF size() const override { return size_; }
    double dpiX() const override { return dpi_; }
    double dpiY() const override { return dpi_; }
    void draw(const gdi::DrawOp& op, const gdi::Mapping& m) override
    {
        collector.take(op, [&](QPointF p) { return m.toDevice(p) + origin_; });
    }
    PageCollector collector;

private:
    QSizeF size_;
    double dpi_;
    QPointF origin_;
};

PrintCapture::PrintCapture(double dpi) : dpi_(dpi)
{
    print::Printer& p = print::printer();
    const QPointF originMm = p.printableOrigin();
    // Millimetres to pixels: 5.08 mm at 100 dpi is 20 pixels.
    const QPointF origin(originMm.x() / 25.4 * dpi, originMm.y() / 25.4 * dpi);
    // The paper in twips; the printable area leaves the same margin on each side.
    const QSizeF paper(p.Width() / 1440.0 * dpi, p.Height() / 1440.0 * dpi);
    target_ = std::make_unique<Target>(QSizeF(paper.width() - 2 * origin.x(), paper.height() - 2 * origin.y()), dpi,
                                       origin);
    // The printer is handed a bare pointer, so target_ must outlive the diversion.
    p.divert(target_.get());
}

// The body runs before the members are destroyed, so the diversion ends while the target still
// exists.
PrintCapture::~PrintCapture() { print::printer().divert(nullptr); }

const std::vector<PrintedPage>& PrintCapture::pages() const { return target_->collector.pages; }

struct PrintWatch::Pages {
    PageCollector collector;
};

PrintWatch::PrintWatch(double dpi) : dpi_(dpi), pages_(std::make_unique<Pages>())
{
    // The observer holds `this`, so it must not outlast the watch; the destructor clears it before
    // pages_ goes.
    print::setDrawObserver([this](const gdi::DrawOp& op, const gdi::Mapping& m, double deviceDpi, QPointF originMm) {
        const QPointF origin(originMm.x() / 25.4 * dpi_, originMm.y() / 25.4 * dpi_);
        // Device pixels are scaled to the capture's resolution before the origin, already in that
        // resolution, is added: at 600 dpi, device pixel 1200 becomes 200 at 100 dpi.
        pages_->collector.take(op, [&](QPointF p) { return m.toDevice(p) * (dpi_ / deviceDpi) + origin; });
    });
}

PrintWatch::~PrintWatch() { print::setDrawObserver({}); }

const std::vector<PrintedPage>& PrintWatch::pages() const { return pages_->collector.pages; }

QStringList printedDocuments()
{
    const QDir folder(print::outputFolder());
    QStringList out;
    // Sorting by time puts the newest first, hence the reversal.
    for (const QFileInfo& f : folder.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
        out << f.absoluteFilePath();
    return out;
}

QString documentSince(const QStringList& before)
{
    QStringList added = printedDocuments();
    // Documents are told apart by path alone, so one rewritten under a name already in `before`
    // does not count as new.
    for (const QString& f : before)
        added.removeAll(f);
    return added.size() == 1 ? added[0] : QString();
}

QImage rasterised(const QString& pdf, int page, double dpi)
{
    // The folder is removed on return, by which time the image has been loaded into memory.
    QTemporaryDir dir;
    if (!dir.isValid() || !QFileInfo::exists(pdf))
        return {};
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess run;
    // With -singlefile the output is named exactly prefix.png, without a page number, which is the
    // name loaded below.
    run.start(QStringLiteral("pdftoppm"),
              {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
               QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
               prefix});
    // Also false when the program could not be started or takes over 20 seconds.
    if (!run.waitForFinished(20000) || run.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// ---- checks --------------------------------------------------------------------

void expectCellsInTheirClassColours(const Picture& picture, const std::vector<Cell>& cells)
{
    SCOPED_TRACE(picture.where.toStdString());
    // ASSERT leaves only this function; run() goes on to its next step.
    ASSERT_FALSE(picture.image.isNull()) << "no picture";
    ASSERT_TRUE(picture.pixelOf) << "no place for the cells";
    std::vector<QPointF> points;
    QStringList classes;
    for (const Cell& c : cells) {
        const QPointF at = picture.pixelOf(c);
        points.push_back(at);
        if (!classes.contains(c.label))
            classes << c.label;
        const QRgb seen = colourAt(picture.image, at, picture.around);
        const QRgb expected = picture.legend.colourOf(c.label);
        const int shownAs = picture.legend.classOfColour(seen);
        const int index = picture.legend.indexOf(c.label);
        // Asks the expected class itself rather than comparing indices: where two classes lie
        // within tolerance of each other, classOfColour() may name the earlier one. shownAs serves
        // only the message.
        EXPECT_TRUE(index >= 0 && picture.legend.classes[size_t(index)].shows(seen))
            << "cell at L " << c.l << ", X " << c.x << " (reading " << c.reading << ", pixel " << at.x() << ", "
            << at.y() << "): " << hex(seen) << ", the legend's \"" << c.label.toStdString() << "\" is " << hex(expected)
            << (shownAs >= 0 ? ", the colour of \"" + picture.legend.classes[size_t(shownAs)].label.toStdString() + "\""
                             : std::string(", a colour the legend does not show"));
    }
    // Catches a map in one flat colour whose swatches are so alike that every cell passed above.
    if (classes.size() > 1)
        EXPECT_GT(distinctColours(picture.image, points).size(), 1u) << "readings of distinct classes in one colour";
}

void expectSameLegendOrder(const Picture& a, const Picture& b)
{
    EXPECT_EQ(a.legend.labels(), b.legend.labels())
        << a.where.toStdString() << " against " << b.where.toStdString();
}

void keep(const Picture& picture, const QString& name)
{
    // Without the variable nothing is written, so ordinary runs leave no files.
    const char* dir = std::getenv("SORVIK_GRAB_DIR");
    if (!dir || picture.image.isNull())
        return;
    QString where = picture.where;
    where.replace(u' ', u'-');
    picture.image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + u'-' + where + QStringLiteral(".png")));
}

void ScanPictures::run(const std::vector<Cell>& cells, const QString& name)
{
    for (const Cell& c : cells)
        record(c);
    onlinePicture = online();
    keep(*onlinePicture, name);
    expectCellsInTheirClassColours(*onlinePicture, cells);

    savedFile = save();
    // A failed ASSERT ends the run, and the pictures of later steps stay empty.
    ASSERT_FALSE(savedFile.isEmpty()) << "the scan was not saved";
    reopenedPicture = reopened(savedFile);
    keep(*reopenedPicture, name);
    expectCellsInTheirClassColours(*reopenedPicture, cells);

    // Listed before printing, so that the new document can be found by difference.
    const QStringList before = printedDocuments();
    std::optional<PrintedPage> caught;
    {
        PrintWatch watch(printDpi());
        print();
        ASSERT_GE(int(watch.pages().size()), printedPage()) << "the map's page was not printed";
        // Copied out because the watch's pages die with it at the end of this block. printedPage()
        // counts from 1, the vector from 0.
        caught = watch.pages()[size_t(printedPage() - 1)];
    }
    const QString pdf = documentSince(before);
    ASSERT_FALSE(pdf.isEmpty()) << "no document reached the PDF printer";
    // The watch's resolution again, so that the caught rectangles fit the pixels of this image.
    const QImage page = rasterised(pdf, printedPage(), printDpi());
    ASSERT_FALSE(page.isNull()) << "the document could not be rasterised";
    printedPicture = printed(page, *caught);
    keep(*printedPicture, name);
    expectCellsInTheirClassColours(*printedPicture, cells);

    expectSameLegendOrder(*onlinePicture, *reopenedPicture);
    expectSameLegendOrder(*onlinePicture, *printedPicture);
}

} // namespace picturetest
