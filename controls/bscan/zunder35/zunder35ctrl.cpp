#include "zunder35ctrl.h"

#include "ascanwnd.h"
#include "filterwnd.h"
#include "readout.h"
#include "resources.h"
#include "scrollarrow.h"
#include "zunder35window.h"

#include <forms/form.h>

#include <QPainter>
#include <QWidget>

namespace zunder35 {

const com::ClassEntry& classEntry()
{
    static const com::ClassEntry entry{
        kClsid, kProgId, "ZUNDER35.Zunder35Ctrl", com::Threading::Apartment, kTypeName,
        &com::creator<CZunder35Ctrl>,
        // Recompose on resize, cannot link inside, inside-out, activate when visible, set client site first.
        {true, 0x20191, 1}};
    return entry;
}

const com::TypeLibInfo& typeLib()
{
    static const com::TypeLibInfo info{kLibId, "Zunder35Lib", kLibMajor, kLibMinor};
    return info;
}

CZunder35Ctrl::CZunder35Ctrl() { m_palette = Palette::forMode(0); }

CZunder35Ctrl::~CZunder35Ctrl() = default;

// --- framework ---------------------------------------------------------------

bool CZunder35Ctrl::AmbientUserMode() const { return m_window ? m_window->AmbientUserMode() : true; }

[[noreturn]] void CZunder35Ctrl::getNotSupported()
{
    com::guard([] { Zunder35Window::GetNotSupported(); });
    std::abort();
}

[[noreturn]] void CZunder35Ctrl::setNotSupported()
{
    com::guard([] { Zunder35Window::SetNotSupported(); });
    std::abort();
}

[[noreturn]] void CZunder35Ctrl::setNotSupportedAtRunTime()
{
    com::guard([] { Zunder35Window::SetNotSupportedAtRunTime(); });
    std::abort();
}

void CZunder35Ctrl::requireRunTimeGet() const
{
    if (!AmbientUserMode())
        getNotSupported();
}

void CZunder35Ctrl::requireRunTimeSet() const
{
    if (!AmbientUserMode())
        setNotSupported();
}

void CZunder35Ctrl::DoPropExchange(forms::PropExchange& px)
{
    px.setVersion(kLibMajor, kLibMinor);
    px.exchange("WorkingMode", m_workingMode, 0);
    px.exchange("MeasUnit", m_measUnit, 0);
    px.exchange("ScanLength", m_scanLength, 0.0f);
    px.exchange("WeldThick", m_weldThick, 0.0f);
    px.exchange("ProbeAngle", m_probeAngle, 0);
    px.exchange("SkipNo", m_skipNo, 0);
    px.exchange("ColorMode", m_colorMode, 0);
    px.exchange("Time", m_time, 0);
    px.exchange("Comments", m_comments, QString());
    px.exchange("EncoderName", m_encoderName, QString());
    px.exchange("CommentsCharset", m_commentsCharset, 0);
}

forms::Control* CZunder35Ctrl::Place(forms::Form& form, const QString& name, forms::Control* container)
{
    if (m_window || m_created)
        throw com::Error(5);
    auto* w = form.add<Zunder35Window>(name, container);
    m_window = w;
    w->attach(this);
    forms::PropExchange px = forms::PropExchange::loading(form.savedProperties(forms::propertyKey(*w)));
    DoPropExchange(px);
    if (OnCreate() != 0) {
        m_window = nullptr;
        throw com::Error(5);
    }
    return w;
}

forms::Control* CZunder35Ctrl::Window() const { return m_window.data(); }

int CZunder35Ctrl::OnCreate()
{
    if (!m_window)
        return -1;
    // The mouse hook library: without it the control cannot be made.
    if (!m_confinement.load())
        return -1;
    QWidget* w = m_window->widget();
    // 1. The scroll arrows, hidden and disabled until a layout needs them.
    m_leftArrow = new ScrollArrow(w, true, [this] { OnHScroll(LineLeft); });
    m_rightArrow = new ScrollArrow(w, false, [this] { OnHScroll(LineRight); });
    for (ScrollArrow* a : {m_leftArrow.data(), m_rightArrow.data()}) {
        a->hide();
        a->setEnabled(false);
    }
    // 2. Flags and values.
    m_snapshotPicture.reset();
    m_snapshotAScan.reset();
    m_snapshots.clear();
    m_filterLevel = kNoFilter;
    m_filterThreshold = -20.0f;
    m_normalized = false;
    m_mode = -1;
    m_markers = {};
    m_dirty = m_initialized = m_scanning = false;
    m_userMode = m_window->AmbientUserMode();
    m_clientWidth = w->width();
    m_clientHeight = w->height();
    m_created = true;
    if (m_userMode) {
        // 3. Fonts from the container's, with the faces of the scale and the readouts.
        const gdi::FontDesc base = m_window->AmbientFont();
        auto face = [&](const char* name, float size, bool bold) {
            gdi::FontDesc f = base;
            f.Name = QString::fromLatin1(name);
            f.Size = size;
            f.Bold = bold;
            f.Weight = bold ? 700 : 400;
            f.Italic = f.Underline = f.Strikethrough = false;
            return f;
        };
        m_scaleFont = face("Arial", 8, false);
        m_textFont = face("Arial", 10, true);
        m_symbolFont = face("Symbol", 10, true);
        // 4. The memory surfaces; in post-processing the snapshot pictures.
        m_background = QImage(m_clientWidth, m_clientHeight, QImage::Format_RGB32);
        m_background.fill(QColor(192, 255, 255));
        m_work = m_background.copy();
        if (postProcessing()) {
            QImage face(m_clientWidth, m_clientHeight, QImage::Format_RGB32);
            face.fill(Qt::white);
            m_snapshotPicture = com::makePicture(face);
            QImage ascan(200, 240, QImage::Format_RGB32);
            ascan.fill(Qt::white);
            m_snapshotAScan = com::makePicture(ascan);
        }
        // 5, 6: the bitmap headers are the images' own colour tables; the icons are made once.
        resourceImage(IconProbe);
        // 7. The palette of the colour mode.
        setColorMode(m_colorMode);
    }
    return 0;
}

void CZunder35Ctrl::OnDestroy()
{
    if (m_mode >= 0)
        m_confinement.Free();
    m_mode = -1;
    CloseAScanWindows(false);
    delete m_filterWnd.data();
    m_confinement.unload();
    FreeImage();
    m_background = QImage();
    m_work = QImage();
    m_snapshotPicture.reset();
    m_snapshotAScan.reset();
    m_window = nullptr;
}

void CZunder35Ctrl::FreeImage()
{
    m_layout.reset();
    m_image = {};
    m_baseImage = {};
    m_snapImage = {};
    m_columns = {};
    m_loadedColumns = {};
    m_snapColumns = {};
    m_nodeValues.clear();
}

void CZunder35Ctrl::invalidate(const QRect& r)
{
    if (!m_window || !m_window->widget())
        return;
    if (r.isNull())
        m_window->widget()->update();
    else
        m_window->widget()->update(r);
}

void CZunder35Ctrl::OnDraw(QPainter& dc)
{
    const QRect client(0, 0, m_clientWidth, m_clientHeight);
    if (!AmbientUserMode()) {
        dc.fillRect(client, Qt::white);
        dc.setPen(QColor(255, 0, 0));
        dc.setFont(gdi::toQFont(m_window ? m_window->Font() : gdi::FontDesc{}, 96));
        dc.drawText(client, Qt::AlignCenter | Qt::TextSingleLine,
                    QStringLiteral("Zunder35 ActiveX control - Design Mode"));
        return;
    }
    if (!hasImage()) {
        dc.fillRect(client, Qt::white);
        return;
    }
    dc.drawImage(0, 0, m_background);
    m_image.stretchTo(dc, QRect(m_scroll, 0, kViewWidth, m_layout->H), m_imageRect);
    if (postProcessing()) {
        const int top = m_imageRect.top(), left = m_imageRect.left();
        const QRect above(left - 3, top - 6, m_layout->W + 6, 6);
        const QRect beside(left - 6, top - 3, 6, m_layout->H + 6);
        dc.drawImage(above, m_work, above);
        dc.drawImage(beside, m_work, beside);
    }
}

// --- properties ----------------------------------------------------------------

void CZunder35Ctrl::setWorkingMode(int32_t v)
{
    if (AmbientUserMode())
        setNotSupportedAtRunTime();
    if (v != zunInspection && v != zunPostProcessing)
        return;
    m_workingMode = v;
    SetModifiedFlag();
}

int32_t CZunder35Ctrl::MeasUnit() const
{
    requireRunTimeGet();
    return m_measUnit;
}

float CZunder35Ctrl::ScanLength() const
{
    requireRunTimeGet();
    return m_scanLength;
}

float CZunder35Ctrl::WeldThick() const
{
    requireRunTimeGet();
    return m_weldThick;
}

int16_t CZunder35Ctrl::ProbeAngle() const
{
    requireRunTimeGet();
    return m_probeAngle;
}

int16_t CZunder35Ctrl::SkipNo() const
{
    requireRunTimeGet();
    return m_skipNo;
}

vb::Bool CZunder35Ctrl::Initialized() const
{
    requireRunTimeGet();
    return vb::Bool(m_initialized);
}

void CZunder35Ctrl::setColorMode(int16_t v)
{
    if (v < 0 || v > 3)
        return;
    m_colorMode = v;
    SetModifiedFlag();
    if (!AmbientUserMode() || !m_created)
        return;
    m_palette = Palette::forMode(v);
    ApplyPalette();
    if (hasImage()) {
        if (postProcessing())
            ComposeImage(false);
        invalidate();
    }
}

void CZunder35Ctrl::ApplyPalette()
{
    const auto table = m_palette.table(postProcessing() ? m_filterLevel : kNoFilter);
    for (gdi::IndexedImage* img : {&m_image, &m_baseImage})
        if (!img->isNull())
            std::copy(table.begin(), table.end(), img->colorTable().begin());
}

int16_t CZunder35Ctrl::Time() const
{
    requireRunTimeGet();
    return m_time;
}

void CZunder35Ctrl::setTime(int16_t v)
{
    requireRunTimeSet();
    m_time = v;
    SetModifiedFlag();
}

QString CZunder35Ctrl::Date() const
{
    requireRunTimeGet();
    return m_date;
}

void CZunder35Ctrl::setDate(const QString& v)
{
    requireRunTimeSet();
    m_date = v;
}

vb::Bool CZunder35Ctrl::Dirty() const
{
    requireRunTimeGet();
    return vb::Bool(m_dirty);
}

QString CZunder35Ctrl::Comments() const
{
    requireRunTimeGet();
    return m_comments;
}

void CZunder35Ctrl::setComments(const QString& v)
{
    requireRunTimeSet();
    m_comments = v;
    SetModifiedFlag();
}

QString CZunder35Ctrl::EncoderName() const
{
    requireRunTimeGet();
    return m_encoderName;
}

void CZunder35Ctrl::setEncoderName(const QString& v)
{
    requireRunTimeSet();
    m_encoderName = v;
    SetModifiedFlag();
}

float CZunder35Ctrl::FiltLevel() const
{
    requireRunTimeGet();
    return postProcessing() && hasImage() ? m_filterThreshold : -20.0f;
}

float CZunder35Ctrl::GainChange() const
{
    requireRunTimeGet();
    return m_gainChange;
}

vb::Bool CZunder35Ctrl::HasDac() const
{
    requireRunTimeGet();
    return vb::Bool(m_curveMode != 0);
}

vb::Bool CZunder35Ctrl::Normalized() const
{
    requireRunTimeGet();
    return vb::Bool(m_normalized);
}

int32_t CZunder35Ctrl::CommentsCharset() const
{
    requireRunTimeGet();
    return m_commentsCharset;
}

void CZunder35Ctrl::setCommentsCharset(int32_t v)
{
    requireRunTimeSet();
    if (postProcessing())
        return;
    m_commentsCharset = v;
    SetModifiedFlag();
}

int16_t CZunder35Ctrl::SnapshotsCount() const
{
    requireRunTimeGet();
    return int16_t(m_snapshots.size());
}

com::Ref<com::IPicture> CZunder35Ctrl::SnapshotPicture() const
{
    return postProcessing() && hasImage() ? m_snapshotPicture : com::Ref<com::IPicture>();
}

com::Ref<com::IPicture> CZunder35Ctrl::SnapshotAScan() const
{
    return postProcessing() && hasImage() ? m_snapshotAScan : com::Ref<com::IPicture>();
}

float CZunder35Ctrl::TmpGainChange() const { getNotSupported(); }

float CZunder35Ctrl::Instrument(int16_t Index) const
{
    requireRunTimeGet();
    return Index >= 0 && Index < kInstrumentValues ? m_instrument[size_t(Index)] : 0.0f;
}

void CZunder35Ctrl::setInstrument(int16_t Index, float v)
{
    requireRunTimeSet();
    if (Index >= 0 && Index < kInstrumentValues)
        m_instrument[size_t(Index)] = v;
}

vb::Bool CZunder35Ctrl::ROIState() const
{
    requireRunTimeGet();
    return vb::Bool(m_inSnapshotInfo ? m_snapshotRoiState : m_region.state);
}

} // namespace zunder35

#include "moc_zunder35ctrl.cpp"
