/*
 * Paints eight page cells and a title into an off-screen image and turns clicks, arrow keys and
 * property lets into a selected page. Input and the let both end in changed(), which raises
 * MenuChanged and then repaints; drawing the widget just copies the finished image. The texts come
 * from a language library that the control loads and frees itself, or from the built-in English
 * ones. Nothing can be painted before OnSize has created the image.
 */
#include "menucontrol.h"

#include <forms/controls.h>
#include <forms/vbconst.h>
#include <system/folders.h>
#include <vb/error.h>
#include <vb/filesystem.h>
#include <vb/rounding.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace kestle35 {

namespace {

// An OleColor keeps red in its lowest byte, so 0x00FFFF is red plus green.
constexpr gdi::OleColor kYellow = 0x00FFFF, kWhite = 0xFFFFFF;

const std::array<const char*, CMenuControlCtrl::kItems> kBuiltInItems{
    "BASICS", "PULSER", "RECEIVER", "GATE A", "GATE B", "ALARM", "DAC/TCG", "MEASURE",
};
constexpr const char* kBuiltInTitle = "&Menu Selection";

gdi::FontDesc faceFont() { return gdi::makeFont(QStringLiteral("MS Sans Serif"), 8.25f, true); }

// A text of a language library, cut at its first NUL; "" when it has none.
QString LangStringFrom(lang::Handle module, int id)
{
    QString text = lang::LoadString(module, id);
    const qsizetype nul = text.indexOf(QChar(0));
    return nul >= 0 ? text.left(nul) : text;
}

// The codes come from a library file and become part of a file name.
QString safeLanguageCode(const QString& code)
{
    auto plain = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    // Just two ASCII letters or digits pass, so no dot or backslash gets into the path: "01"
    // stays, while ".." and "\x" become "00".
    return code.size() == 2 && plain(code[0]) && plain(code[1]) ? code : QStringLiteral("00");
}

bool fileExists(const QString& path)
{
    // An error raised by Dir counts as "not there", so the caller goes on to its next choice.
    try {
        return !vb::Dir(path).isEmpty();
    } catch (const vb::Error&) {
        return false;
    }
}

int whole(double v) { return int(vb::Round(v)); }

} // namespace

// The try block covers control() as well as the call on it, so a holder that outlives the form
// gets a com::Error.
int16_t CMenuControl::MenuNo() const try { return control().MenuNo(); } COM_CATCH
void CMenuControl::setMenuNo(int16_t v) try { control().setMenuNo(v); } COM_CATCH
int32_t CMenuControl::MultilinID() const try { return control().MultilinID(); } COM_CATCH
void CMenuControl::setMultilinID(int32_t l) try { control().setMultilinID(l); } COM_CATCH
vb::Bool CMenuControl::Enabled() const try { return control().Enabled(); } COM_CATCH
void CMenuControl::setEnabled(vb::Bool v) try { control().setEnabled(bool(v)); } COM_CATCH

CMenuControlCtrl::CMenuControlCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
    // The host cannot give the strip another size: every resize comes back
    // as 400 x 29 pixels.
    widget()->setFixedSize(kWidth, kHeight);
    // With a pixel scale the coordinates in repaintFace are those of the image.
    m_canvas.setScaleMode(gdi::ScaleMode::Pixels);
    m_canvas.setFont(faceFont());
    QObject::connect(this, &Control::KeyDown, this, &CMenuControlCtrl::onKeyDown);
    QObject::connect(this, &Control::GotFocus, this, [this] {
        m_focused = true;
        repaintFace();
    });
    QObject::connect(this, &Control::LostFocus, this, [this] {
        m_focused = false;
        repaintFace();
    });
    // OnSize creates the image and paints it at once, so the texts have to be loaded first.
    loadTexts();
    OnSize();
}

CMenuControlCtrl::~CMenuControlCtrl() { freeLibrary(); }

void CMenuControlCtrl::freeLibrary()
{
    if (m_multilinID != 0)
        lang::FreeLibrary(m_multilinID);
    // The handle is owned here; 0 marks it as gone, so a second call frees nothing.
    m_multilinID = 0;
}

void CMenuControlCtrl::setMenuNo(int16_t v)
{
    m_menuNo = v;
    changed();
}

void CMenuControlCtrl::changed()
{
    // Slots run with the new page stored but the old face still painted. If a slot sets MenuNo
    // again, the repaint that follows draws the final page.
    emit MenuChanged();
    repaintFace();
}

void CMenuControlCtrl::setMultilinID(int32_t languageLibrary)
{
    // The library passed in is just read for its two codes; it is neither kept nor freed here.
    const QString a = LangStringFrom(languageLibrary, 98);
    const QString b = LangStringFrom(languageLibrary, 99);
    QString file;
    if (!a.isEmpty() && !b.isEmpty()) {
        QString folder = sys::systemFolder();
        if (!folder.endsWith(u'\\'))
            folder += u'\\';
        // Codes "01" and "02" give VR013702.lng, then VR013700.lng. If both are missing the name
        // is cleared, the handle stays 0 and loadTexts takes the built-in texts.
        folder += QStringLiteral("Varnel\\VR") + safeLanguageCode(a);
        file = folder + QStringLiteral("37") + safeLanguageCode(b) + QStringLiteral(".lng");
        if (!fileExists(file)) {
            file = folder + QStringLiteral("3700.lng");
            if (!fileExists(file))
                file.clear();
        }
    }
    // The library held so far is released whatever comes of the new one.
    freeLibrary();
    if (!file.isEmpty())
        m_multilinID = lang::LoadLibrary(file);
    loadTexts();
    repaintFace();
}

void CMenuControlCtrl::loadTexts()
{
    // Texts 101 to 108 are the items and 109 is the title. One that the library lacks leaves its
    // cell empty; it is not replaced by the English text.
    if (m_multilinID != 0) {
        for (int i = 0; i < kItems; ++i)
            m_items[size_t(i)] = LangStringFrom(m_multilinID, 101 + i);
        m_title = LangStringFrom(m_multilinID, 109);
        // The key is the character after the first "&": "Me&nyu" gives "n". Without an "&", or
        // with one at the very end, there is no key.
        const qsizetype amp = m_title.indexOf(u'&');
        m_accessKey = amp >= 0 && amp + 1 < m_title.size() ? m_title.mid(amp + 1, 1).toLower() : QString();
    } else {
        for (int i = 0; i < kItems; ++i)
            m_items[size_t(i)] = QString::fromLatin1(kBuiltInItems[size_t(i)]);
        m_title = QString::fromLatin1(kBuiltInTitle);
        m_accessKey = QStringLiteral("m");
    }
    setAccessKeys(m_accessKey);
}

// There is just one access key, so the character is not looked at. It moves the focus and leaves
// the page alone.
void CMenuControlCtrl::OnMnemonic(QChar) { TrySetFocus(); }

void CMenuControlCtrl::OnSize()
{
    // At 400 x 29 the title is 400 / 5 = 80 pixels wide and starts at x = 320.
    const int w = widget()->width(), h = widget()->height();
    const int titleWidth = w / 5;
    m_titleRect = QRect(w - titleWidth, 0, titleWidth, h + 1);
    m_face = QImage(w, h, QImage::Format_RGB32);
    // The image has been replaced, so the target and then the canvas are bound again before
    // anything is drawn.
    m_target.setImage(&m_face);
    m_canvas.setTarget(&m_target);
    repaintFace();
}

void CMenuControlCtrl::repaintFace()
{
    if (m_face.isNull())
        return;
    const double W = m_canvas.ScaleWidth(), H = m_canvas.ScaleHeight();
    // Blackens all item cells first; unselected ones draw just their text, so this is what removes
    // an old highlight.
    m_canvas.Line(gdi::Pt{0, 0}, gdi::Pt{double(m_titleRect.left()), double(m_titleRect.height())}, gdi::vbBlack,
                  gdi::LineShape::FilledBox);
    for (int i = 0; i < kItems; ++i) {
        // Item 5 lies in column 5 % 4 = 1 and row 5 / 4 = 1: x runs from 400 * 1 / 5 = 80 to 160,
        // and y starts at 29 / 2, rounded.
        const int x1 = whole(W * (i % 4) / 5), y1 = whole(H * (i / 4) / 2);
        const int x2 = whole(x1 + W / 5), y2 = whole(y1 + H / 2);
        const QString& text = m_items[size_t(i)];
        if (i == m_menuNo) {
            m_canvas.Line(gdi::Pt{double(x1), double(y1)}, gdi::Pt{double(x2), double(y2)}, kYellow,
                          gdi::LineShape::FilledBox);
            m_canvas.setForeColor(gdi::vbBlack);
            // The selected text is centred in the exact cell size, the others in the rounded one,
            // so their heights may differ by a fraction of a pixel.
            m_canvas.setCurrentX(x1 + (W / 5 - m_canvas.TextWidth(text)) / 2);
            m_canvas.setCurrentY(y1 + (H / 2 - m_canvas.TextHeight(text)) / 2);
        } else {
            m_canvas.setForeColor(kYellow);
            m_canvas.setCurrentX(x1 + ((x2 - x1) - m_canvas.TextWidth(text)) / 2);
            m_canvas.setCurrentY(y1 + ((y2 - y1) - m_canvas.TextHeight(text)) / 2);
        }
        m_canvas.Print(text);
    }

    // The title label: black, centred, white while the control has the focus.
    const QRect t = m_titleRect;
    m_canvas.Line(gdi::Pt{double(t.left()), 0}, gdi::Pt{W, H}, gdi::vbBlack, gdi::LineShape::FilledBox);
    const QString shown = forms::withoutMnemonics(m_title);
    m_canvas.setForeColor(m_focused ? kWhite : kYellow);
    m_canvas.setCurrentX(t.left() + (t.width() - m_canvas.TextWidth(shown)) / 2);
    m_canvas.setCurrentY((H - m_canvas.TextHeight(shown)) / 2);
    m_canvas.Print(shown);
    InvalidateControl();
}

void CMenuControlCtrl::OnDraw(QPainter& p, const QRect&) { p.drawImage(0, 0, m_face); }

void CMenuControlCtrl::OnMouseRelease(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !Enabled())
        return;
    const QPointF at = e->position();
    const double W = widget()->width(), H = widget()->height();
    // Int rounds down, so a release left of the strip after a drag gives -1 and is rejected; a
    // cast alone would make -0.5 column 0. x = 250 gives 250 / 80 = 3.125, column 3.
    const int column = int(vb::Int(at.x() / (W / 5)));
    // The title lies over the fifth column and takes its clicks itself.
    if (column < 0 || column > 3 || at.x() >= m_titleRect.left())
        return;
    // The rows meet at 29 / 2 = 14.5: y = 14 is still the upper row, y = 15 the lower. A click on
    // the page already selected raises the event too.
    m_menuNo = int16_t(at.y() < H / 2 ? column : column + 4);
    changed();
}

void CMenuControlCtrl::onKeyDown(int& keyCode, int)
{
    if (!Enabled())
        return;
    switch (keyCode) {
    // Left and right run through both rows and wrap: 0 goes left to 7, 3 goes right to 4.
    case forms::vbKeyLeft: m_menuNo = m_menuNo <= 0 ? 7 : int16_t(m_menuNo - 1); break;
    case forms::vbKeyRight: m_menuNo = m_menuNo >= 7 ? 0 : int16_t(m_menuNo + 1); break;
    case forms::vbKeyUp:
        // Up and down do not wrap; at the edge they return before changed(), so no event is
        // raised.
        if (m_menuNo <= 3)
            return;
        m_menuNo = int16_t(m_menuNo - 4);
        break;
    case forms::vbKeyDown:
        if (m_menuNo >= 4)
            return;
        m_menuNo = int16_t(m_menuNo + 4);
        break;
    default: return;
    }
    changed();
}

} // namespace kestle35

#include "moc_menucontrol.cpp"
