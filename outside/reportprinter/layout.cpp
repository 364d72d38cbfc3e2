/*
 * Turns texts, pictures, drawings and tables into items with fixed places on pages. LineBuilder
 * gathers words until a line is full or ended, then hands the line to its sink. For the flow the
 * sink is Layout::place(), which puts the line at y_ on the last page and moves y_ down; for a
 * cell it is a lambda in layoutCell(). Whatever is not flow text flushes the pending line first,
 * so that the line keeps its place before it. Cell contents and page numbers are added only in
 * pages(), on a copy of the stored pages.
 */
#include "layout.h"

#include <QFontMetricsF>

#include <algorithm>

namespace reportprinter {

namespace {

// Measures are taken at the resolution of the printers' output.
constexpr double kMeasureDpi = 600;
constexpr double kMmPerInch = 25.4;

// Results are in pixels at kMeasureDpi and have to go through toMm() before they meet any other
// length here.
QFontMetricsF metrics(const gdi::FontDesc& font) { return QFontMetricsF(gdi::toQFont(font, kMeasureDpi)); }

// 600 pixels make one inch, so 300 pixels give 12.7 mm.
double toMm(double pixels) { return pixels * kMmPerInch / kMeasureDpi; }

// The words of a text, each with the blanks that follow it.
QStringList words(const QString& text)
{
    QStringList out;
    QString current;
    bool inBlanks = false;
    for (QChar c : text) {
        const bool blank = c == u' ' || c == u'\t';
        // A word ends where a blank is followed by something else, so blanks before the first word
        // form an entry of their own: " a b" gives " ", "a " and "b". Joined together, the entries
        // are the text again.
        if (!blank && inBlanks) {
            out << current;
            current.clear();
        }
        inBlanks = blank;
        current += c;
    }
    if (!current.isEmpty())
        out << current;
    return out;
}

// Must take the same characters for blanks as words() does. A piece made of blanks alone becomes
// empty, which is how word() recognises it.
QString withoutTrailingBlanks(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && (s[n - 1] == u' ' || s[n - 1] == u'\t'))
        --n;
    return s.left(n);
}

// Where a line of width w stands in a space of width avail.
double alignedOffset(int align, double avail, double w)
{
    // With 170 mm available, a line of 50 mm starts at 60 when centred and at 120 when
    // right-aligned. Content wider than the space starts at its left edge, as the offset is never
    // negative. Justified lines take the default.
    switch (align) {
    case 2: return std::max(0.0, (avail - w) / 2);
    case 1: return std::max(0.0, avail - w);
    default: return 0;
    }
}

// Slack for rounding in sums of lengths, so that content which fills a line or a page exactly
// still fits.
constexpr double kEpsilon = 1e-6;
constexpr int kJustify = 3;

// A justified line that a wrap ended is spread over the whole width: the
// space left goes evenly between its words.
void spread(Line& line, double avail)
{
    // A paragraph's last line is not marked as wrapped and so stays left; a single item has no gap
    // to widen. This relies on put() keeping the words of a justified line as separate items.
    if (line.align != kJustify || !line.wrapped || line.items.size() < 2 || line.width >= avail)
        return;
    // Four words taking 88 mm of 100 leave three gaps of 4 mm more each, so the later words move
    // by 4, 8 and 12 mm.
    const double gap = (avail - line.width) / double(line.items.size() - 1);
    for (size_t i = 1; i < line.items.size(); ++i)
        line.items[i].x += gap * double(i);
    line.width = avail;
}

} // namespace

double textWidthMm(const gdi::FontDesc& font, const QString& text)
{
    return toMm(metrics(font).horizontalAdvance(gdi::displayText(font, text)));
}

double lineHeightMm(const gdi::FontDesc& font) { return toMm(metrics(font).height()); }

double ascentMm(const gdi::FontDesc& font) { return toMm(metrics(font).ascent()); }

// --- LineBuilder ---

void LineBuilder::text(const QString& text, const gdi::FontDesc& font, int align)
{
    // Leaves the line open, so a following text continues it. The end of a text is still a place
    // where the line may wrap, even without a blank there.
    for (const QString& w : words(text))
        word(w, font, align);
}

void LineBuilder::word(const QString& w, const gdi::FontDesc& font, int align)
{
    const QString bare = withoutTrailingBlanks(w);
    const double full = textWidthMm(font, w);
    const double bareWidth = bare.isEmpty() ? 0 : textWidthMm(font, bare);
    // Only the part without its blanks has to fit. In a width of 170 with x_ at 160, a word of 9.5
    // mm with a blank of 1.5 mm stays on the line, although x_ then reaches 171.
    if (!line_.items.empty() && x_ + bareWidth > width_ + kEpsilon && !bare.isEmpty()) {
        flush(true);
        // The word starts the next line.
    }
    if (line_.items.empty() && bare.isEmpty())
        return; // blanks that a wrap left at a line's start
    // A word this wide has been moved to a fresh line by the flush above if anything stood before
    // it, so x_ is 0 here.
    if (bareWidth > width_ + kEpsilon && x_ == 0) {
        // Too wide for any line: as many characters as fit on each line.
        QString part;
        for (QChar c : bare) {
            // The test for an empty part puts at least one character on each line, even in a width
            // of 0. With characters of 3 mm and a width of 10 mm, seven of them split into 3, 3
            // and 1.
            if (!part.isEmpty() && textWidthMm(font, part + c) > width_ + kEpsilon) {
                Item item{Item::Text, part, font, {}, 0, textWidthMm(font, part), lineHeightMm(font), ascentMm(font)};
                put(std::move(item), align, 0);
                flush(true);
                part.clear();
            }
            part += c;
        }
        // The word's own blanks go back behind its last characters, and this line stays open for
        // the words that follow.
        const QString rest = part + w.mid(bare.size());
        const double restWidth = textWidthMm(font, rest);
        Item item{Item::Text, rest, font, {}, 0, restWidth, lineHeightMm(font), ascentMm(font)};
        put(std::move(item), align, restWidth - textWidthMm(font, part));
        return;
    }
    Item item{Item::Text, w, font, {}, 0, full, lineHeightMm(font), ascentMm(font)};
    put(std::move(item), align, full - bareWidth);
}

void LineBuilder::picture(const QImage& image, double width, double height, int align)
{
    // A picture wider than the whole line is not scaled or split; on an empty line it simply
    // stands there.
    if (!line_.items.empty() && x_ + width > width_ + kEpsilon)
        flush(true);
    // The ascent equals the height, so a picture stands on the baseline of the text beside it.
    Item item{Item::Picture, {}, {}, image, 0, width, height, height};
    put(std::move(item), align, 0);
}

void LineBuilder::put(Item item, int align, double trailing)
{
    if (line_.items.empty())
        line_.align = align;
    item.x = x_;
    x_ += item.width;
    trailing_ = trailing;
    // Words in one font run on as one text, except where a justified line
    // needs them apart.
    if (!line_.items.empty() && line_.align != kJustify) {
        Item& last = line_.items.back();
        if (last.kind == Item::Text && item.kind == Item::Text && last.font == item.font) {
            last.text += item.text;
            // x_ has already moved past the new word, so this width covers both. Height and ascent
            // stay, since the font is the same.
            last.width = x_ - last.x;
            return;
        }
    }
    line_.items.push_back(std::move(item));
}

void LineBuilder::flush(bool wrapped)
{
    if (line_.items.empty())
        return;
    Line done = std::move(line_);
    done.wrapped = wrapped;
    // Leaving out the blanks at the end lets right-aligned and centred lines be placed by their
    // visible text.
    done.width = std::max(0.0, x_ - trailing_);
    for (const Item& i : done.items) {
        done.ascent = std::max(done.ascent, i.ascent);
    }
    // Needs the final ascent, hence a second pass. A picture 10 mm high beside text with an ascent
    // of 4 and a height of 5 gives an ascent of 10 and a height of 11.
    for (const Item& i : done.items)
        done.height = std::max(done.height, done.ascent + (i.height - i.ascent));
    // The state is cleared before the sink runs, because place() may begin a page and set a new
    // width on this builder.
    line_ = Line{};
    x_ = 0;
    trailing_ = 0;
    sink_(std::move(done));
}

void LineBuilder::endLine(const gdi::FontDesc& font)
{
    if (!line_.items.empty()) {
        flush();
        return;
    }
    // Goes straight to the sink as a line without items, by which place() knows that there is only
    // space to leave.
    Line blank;
    blank.height = lineHeightMm(font);
    blank.ascent = ascentMm(font);
    sink_(std::move(blank));
}

// --- Layout ---

Layout::Layout() : flow_(0, [this](Line&& line) { place(std::move(line)); }) { reset(); }

void Layout::reset()
{
    paper_ = Paper{};
    pageNumbers_.clear();
    landscapeNext_ = false;
    drawing_.reset();
    // Has to come before textWidth() is used below, which reads the orientation of the last page.
    pages_.assign(1, Page{});
    y_ = paper_.top;
    // A fresh builder drops a line that was still pending instead of placing it in the new
    // document. Its sink captures this, so a Layout must not be copied or moved: the copy's flow
    // would write to the original.
    flow_ = LineBuilder(textWidth(), [this](Line&& line) { place(std::move(line)); });
    tables_.clear();
    cellRow_ = cellCol_ = 0;
}

void Layout::setPaper(const Paper& paper)
{
    // The pending line was broken for the old width and is placed with the old margins.
    flow_.flush();
    // Only a document without items and tables moves its start to the new top margin. Otherwise y_
    // stays, and what is already placed does not move.
    const bool untouched = pages_.size() == 1 && pages_[0].items.empty() && tables_.empty();
    paper_ = paper;
    flow_.setWidth(textWidth());
    if (untouched)
        y_ = paper_.top;
}

void Layout::startPage()
{
    Page page;
    // The orientation is fixed here for the whole page. The width set below follows from it: with
    // the default paper 170 mm upright and 257 mm in landscape.
    page.landscape = landscapeNext_;
    pages_.push_back(std::move(page));
    y_ = paper_.top;
    flow_.setWidth(textWidth());
}

void Layout::makeRoom(double height)
{
    // With the default paper the limit is 277 mm: at 270 a block of 7 still fits and one of 10
    // goes to a new page. At the top of a page no other is begun, so a block higher than a page
    // runs past the margin instead of leaving empty pages behind.
    if (y_ + height > bottomLimit() + kEpsilon && y_ > paper_.top + kEpsilon)
        startPage();
}

void Layout::place(Line&& line)
{
    // At 275 mm with a limit of 277, an empty line of 5 mm moves y_ to 277 only, and the next real
    // line begins the page. If y_ is already past the limit, it stays.
    if (line.items.empty()) {
        // An empty line that does not fit ends the page without starting one.
        y_ = std::min(y_ + line.height, std::max(y_, bottomLimit()));
        return;
    }
    // Comes first because a new page may have another text width, and because adding one can
    // invalidate a reference into pages_.
    makeRoom(line.height);
    spread(line, textWidth());
    Page& page = pages_.back();
    const double x0 = paper_.left + alignedOffset(line.align, textWidth(), line.width);
    for (Item& item : line.items) {
        Placed p;
        // In a line with an ascent of 10 mm, an item with an ascent of 4 is set 6 mm lower, which
        // brings both to one baseline.
        p.rect = QRectF(x0 + item.x, y_ + line.ascent - item.ascent, item.width, item.height);
        if (item.kind == Item::Text) {
            p.kind = Placed::Text;
            p.text = item.text;
            p.font = item.font;
        } else {
            p.kind = Placed::Picture;
            p.image = item.image;
        }
        page.items.push_back(std::move(p));
    }
    y_ += line.height;
}

void Layout::text(const QString& text, const gdi::FontDesc& font, int align)
{
    // Line breaks inside the text end the flow's line.
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    // The last part leaves its line open. In a text with two breaks in a row, the second finds the
    // builder empty and so gives an empty line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            flow_.endLine(font);
        flow_.text(lines[i], font, align);
    }
}

void Layout::newLine(const gdi::FontDesc& font) { flow_.endLine(font); }

void Layout::newPage()
{
    // The page is begun without regard to what the current one holds, so two calls in a row leave
    // an empty page.
    flow_.flush();
    startPage();
}

void Layout::picture(const QImage& image, double width, double height, int align)
{
    flow_.flush();
    flow_.picture(image, width, height, align);
    flow_.flush();
}

void Layout::beginDrawing(double width, double height, int align)
{
    flow_.flush();
    makeRoom(height);
    // The page is kept as an index, since pages_ may grow and the flow may reach later pages while
    // the area is open. Opening another area replaces this one.
    drawing_ = Area{int(pages_.size()) - 1, QPointF(paper_.left + alignedOffset(align, textWidth(), width), y_)};
    y_ += height;
}

bool Layout::drawPicture(const QImage& image, double x, double y, double width, double height)
{
    if (!drawing_)
        return false;
    Placed p;
    p.kind = Placed::Picture;
    p.rect = QRectF(drawing_->corner + QPointF(x, y), QSizeF(width, height));
    p.image = image;
    pages_[size_t(drawing_->page)].items.push_back(std::move(p));
    return true;
}

bool Layout::drawBox(const QRectF& rect, bool filled, uint32_t colour, int lineWidth)
{
    if (!drawing_)
        return false;
    Placed p;
    p.kind = Placed::Box;
    p.rect = rect.translated(drawing_->corner);
    p.filled = filled;
    p.colour = colour;
    p.lineWidth = lineWidth;
    pages_[size_t(drawing_->page)].items.push_back(std::move(p));
    return true;
}

bool Layout::drawText(const QString& text, double x, double y, const gdi::FontDesc& font, uint32_t colour)
{
    if (!drawing_)
        return false;
    Placed p;
    p.kind = Placed::Text;
    // Drawn text does not pass through a LineBuilder, so it is neither wrapped nor cut at the
    // area's edge.
    p.rect = QRectF(drawing_->corner + QPointF(x, y), textSize(text, font));
    p.text = text;
    p.font = font;
    p.colour = colour;
    pages_[size_t(drawing_->page)].items.push_back(std::move(p));
    return true;
}

QSizeF Layout::textSize(const QString& text, const gdi::FontDesc& font)
{
    const QFontMetricsF m = metrics(font);
    // The height comes from the font alone and is that of one line, whatever the text.
    return {toMm(m.horizontalAdvance(gdi::displayText(font, text))), toMm(m.height())};
}

void Layout::addTable(const std::vector<double>& rows, const std::vector<double>& cols, int align)
{
    flow_.flush();
    Table t;
    t.cols = cols;
    double width = 0;
    for (double c : cols)
        width += c;
    // A table wider than the text runs into the right margin.
    t.x = paper_.left + alignedOffset(align, textWidth(), width);
    // Each row makes its own room, so a table can break between rows but not within one. With a
    // limit of 277 and y_ at 260, the first of two 10 mm rows stands at 260 and the second opens
    // the next page. The table's x stays the same for all its rows.
    for (double h : rows) {
        makeRoom(h);
        t.rows.push_back({int(pages_.size()) - 1, y_, h});
        y_ += h;
    }
    t.cells.assign(rows.size() * cols.size(), {});
    tables_.push_back(std::move(t));
    // A new table becomes the current one, with its first cell selected.
    cellRow_ = cellCol_ = 0;
}

int Layout::rowCount() const { return tables_.empty() ? 0 : int(tables_.back().rows.size()); }
int Layout::columnCount() const { return tables_.empty() ? 0 : int(tables_.back().cols.size()); }

bool Layout::selectCell(int row, int col)
{
    // Without a table both counts are 0, so every cell is refused. A refused call leaves the
    // earlier selection in place.
    if (row < 1 || col < 1 || row > rowCount() || col > columnCount())
        return false;
    cellRow_ = row - 1;
    cellCol_ = col - 1;
    return true;
}

void Layout::cellText(const QString& text, const gdi::FontDesc& font, int align)
{
    if (tables_.empty() || text.isEmpty())
        return;
    Table& t = tables_.back();
    // Only stored here, with its font and alignment; layoutCell() breaks it into lines later. In a
    // table of three columns, row 1 and column 2, both from 0, are entry 5.
    t.cells[size_t(cellRow_) * t.cols.size() + size_t(cellCol_)].push_back(
        {CellPiece::Text, text, font, {}, 0, 0, align});
}

void Layout::cellNewLine()
{
    if (tables_.empty())
        return;
    Table& t = tables_.back();
    t.cells[size_t(cellRow_) * t.cols.size() + size_t(cellCol_)].push_back({CellPiece::Break, {}, {}, {}, 0, 0, 0});
}

void Layout::cellPicture(const QImage& image, double width, double height, int align)
{
    if (tables_.empty())
        return;
    Table& t = tables_.back();
    t.cells[size_t(cellRow_) * t.cols.size() + size_t(cellCol_)].push_back(
        {CellPiece::Picture, {}, {}, image, width, height, align});
}

Layout::CellPlace Layout::cellPlace(int table, int row, int col) const
{
    // The indexes count from 0 here, unlike those of selectCell().
    const Table& t = tables_.at(size_t(table));
    const Row& r = t.rows.at(size_t(row));
    double x = t.x;
    for (int c = 0; c < col; ++c)
        x += t.cols[size_t(c)];
    return {r.page, QRectF(x, r.y, t.cols.at(size_t(col)), r.height)};
}

void Layout::layoutCell(const Table& table, int row, int col, Page& page) const
{
    const auto& pieces = table.cells[size_t(row) * table.cols.size() + size_t(col)];
    if (pieces.empty())
        return;
    // The table's index is found from its address, so the argument has to be an element of tables_
    // and not a copy.
    const QRectF cell = cellPlace(int(&table - tables_.data()), row, col).rect;
    const double inner = std::max(0.0, cell.width() - 2 * kCellPadding);
    double y = cell.top() + kCellPadding;
    // In a row 5 mm high, a line of 5 mm would overrun by the 1 mm of padding, so it moves up to
    // the cell's top edge. Later lines just follow the one before.
    bool first = true;
    LineBuilder lines(inner, [&](Line&& line) {
        // A first line that fills the cell stands at its very top.
        if (first && y + line.height > cell.bottom() + kEpsilon)
            y = cell.top();
        first = false;
        spread(line, inner);
        const double x0 = cell.left() + kCellPadding + alignedOffset(line.align, inner, line.width);
        for (Item& item : line.items) {
            Placed p;
            // A picture wider than the cell's inside uses the whole cell.
            double x = x0 + item.x;
            if (item.kind == Item::Picture && item.width > inner)
                x = cell.left() + alignedOffset(line.align, cell.width(), item.width);
            p.rect = QRectF(x, y + line.ascent - item.ascent, item.width, item.height);
            p.kind = item.kind == Item::Text ? Placed::Text : Placed::Picture;
            p.text = item.text;
            p.font = item.font;
            p.image = item.image;
            page.items.push_back(std::move(p));
        }
        y += line.height;
    });
    // A break carries no font, so an empty line takes the height of the last text's font, or of a
    // default one when no text came before.
    gdi::FontDesc lastFont;
    for (const CellPiece& piece : pieces) {
        switch (piece.kind) {
        case CellPiece::Text:
            lines.text(piece.text, piece.font, piece.align);
            lastFont = piece.font;
            break;
        case CellPiece::Break: lines.endLine(lastFont); break;
        case CellPiece::Picture: lines.picture(piece.image, piece.width, piece.height, piece.align); break;
        }
    }
    // Without this, a last line that no break ended would be missing from the page.
    lines.flush();
}

std::vector<Page> Layout::pages()
{
    // The flow's last line counts as ended.
    flow_.flush();
    // Working on a copy keeps cells and page numbers out of pages_, so repeated calls do not add
    // them twice and composing can go on afterwards.
    std::vector<Page> out = pages_;
    for (const Table& t : tables_)
        for (size_t r = 0; r < t.rows.size(); ++r)
            for (size_t c = 0; c < t.cols.size(); ++c)
                layoutCell(t, int(r), int(c), out[size_t(t.rows[r].page)]);
    if (!pageNumbers_.isEmpty()) {
        gdi::FontDesc font = gdi::makeFont(QStringLiteral("Times New Roman"), 9, false);
        const double h = lineHeightMm(font);
        for (size_t i = 0; i < out.size(); ++i) {
            const QSizeF size = paper_.size(out[i].landscape);
            // Centres the line's height in the bottom margin: on upright A4 with a margin of 20
            // mm, a line of 4 mm stands at 285.
            const double y = size.height() - paper_.bottom + std::max(0.0, (paper_.bottom - h) / 2);
            Placed p;
            p.kind = Placed::Text;
            p.font = font;
            p.text = pageNumberText(pageNumbers_, int(i) + 1, int(out.size()));
            const double w = textWidthMm(font, p.text);
            p.rect = QRectF(paper_.left + alignedOffset(2, paper_.textWidth(out[i].landscape), w), y, w, h);
            out[i].items.push_back(std::move(p));
        }
    }
    return out;
}

QString pageNumberText(const QString& format, int page, int count)
{
    QString s = format;
    s.replace(QStringLiteral("&[Pages]"), QString::number(count), Qt::CaseInsensitive);
    s.replace(QStringLiteral("&[Page]"), QString::number(page), Qt::CaseInsensitive);
    // The double sign has to go before the single one, or it would turn into the page's number
    // twice. For page 2 of 5, "# / ##" becomes "# / 5" and then "2 / 5".
    s.replace(QStringLiteral("##"), QString::number(count));
    s.replace(u'#', QString::number(page));
    return s;
}

} // namespace reportprinter
