/*
 * Shows a save or an open file dialog for a form and returns the chosen path, or an empty string
 * on cancel. DoPropExchange supplies the title, filter, extension and start folder: the
 * constructor runs it once for the defaults, and Place hands it on for the form's stored values.
 * ShowSave and ShowOpen copy these settings into a dialog, and a path they return becomes the next
 * start folder. While the open dialog runs, g_openingControl and a keyboard hook are in place, and
 * both are undone when ShowOpen ends.
 */
#include "yarrowctrl.h"

#include "autoname.h"
#include "filedialog.h"
#include "filedialogex.h"

#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/vbconst.h>
#include <system/paths.h>

#include <QDir>

namespace yarrow {

CYarrowCtrl* g_openingControl = nullptr;

namespace {

// Runs f when the scope ends, however it ends.
template <class F>
struct AtExit {
    F f;
    ~AtExit() { f(); }
};
template <class F>
AtExit(F) -> AtExit<F>;

constexpr int kDialogFlags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY;

// F11 confirms the open dialog.
bool OpenKeyboardHook(int virtualKey, bool released)
{
    // vbKeyF1 is 112, so this tests for 122, F11. It acts on the release, and only while a dialog
    // frame is pinned.
    if (virtualKey == forms::vbKeyF1 + 10 && released && g_dialogFrame.pinned())
        g_dialogFrame.pinned()->okButton()->click();
    return false;
}

} // namespace

CYarrowCtrl::CYarrowCtrl()
{
    forms::PropExchange px = forms::PropExchange::loading(nullptr);
    DoPropExchange(px);
}

CYarrowCtrl::~CYarrowCtrl()
{
    // Another control may have its open dialog running, so the pointer is cleared only when it is
    // this one.
    if (g_openingControl == this)
        g_openingControl = nullptr;
}

void CYarrowCtrl::DoPropExchange(forms::PropExchange& px)
{
    px.setVersion(1, 1);
    px.exchange("DlgTitle", m_dlgTitle, QStringLiteral("Sorvik 2005 Save/Open"));
    px.exchange("Filter", m_filter, QStringLiteral("Korin 3-5 Settings (*.par)|*.par||"));
    px.exchange("DefaultExt", m_defaultExt, QStringLiteral("par"));
    px.exchange("StartFolder", m_startFolder, sys::windowsPath(QDir::currentPath()));
    // Not among the exchanged values: NoOverwrite falls back to false with each exchange, whether
    // loading or saving.
    m_noOverwrite = false;
    m_modified = false;
}

forms::Control* CYarrowCtrl::Place(forms::Form& form, const QString& name, forms::Control* container) try {
    forms::Control* site = m_placement.place(form, name, container, static_cast<_DYarrow*>(this),
                                             [this](forms::PropExchange& px) { DoPropExchange(px); });
    m_userMode = !form.DesignMode();
    return site;
} COM_CATCH

QString CYarrowCtrl::Filter() { return m_filter; }
void CYarrowCtrl::setFilter(const QString& v) { setText(m_filter, v); }
QString CYarrowCtrl::DlgTitle() { return m_dlgTitle; }
void CYarrowCtrl::setDlgTitle(const QString& v) { setText(m_dlgTitle, v); }
QString CYarrowCtrl::DefaultExt() { return m_defaultExt; }
void CYarrowCtrl::setDefaultExt(const QString& v) { setText(m_defaultExt, v); }
QString CYarrowCtrl::StartFolder() { return m_startFolder; }
void CYarrowCtrl::setStartFolder(const QString& v) { setText(m_startFolder, v); }
QString CYarrowCtrl::AutoNamePrefix() { return m_autoNamePrefix; }

// The prefix becomes part of a path: one that could leave the folder is refused.
void CYarrowCtrl::setAutoNamePrefix(const QString& v) try {
    // Checked before the assignment, so a refused prefix leaves the old one and the modified flag
    // as they were.
    if (!isPlainNamePart(v))
        throw com::Error(380);
    m_autoNamePrefix = v;
    m_modified = true;
} COM_CATCH

vb::Bool CYarrowCtrl::NoOverwrite() try {
    if (!m_userMode)
        throw com::Error(394);
    return m_noOverwrite;
} COM_CATCH

void CYarrowCtrl::setNoOverwrite(vb::Bool v) try {
    if (!m_userMode)
        throw com::Error(383);
    // Does not mark the control modified, since this flag is not saved with the form.
    m_noOverwrite = bool(v);
} COM_CATCH

void CYarrowCtrl::setStartFolderFrom(const QString& path)
{
    // Keeps the closing backslash: "C:\data\a.par" gives "C:\data\".
    m_startFolder = path.left(path.lastIndexOf(u'\\') + 1);
    if (!m_startFolder.endsWith(u'\\'))
        m_startFolder += u'\\';
}

QString CYarrowCtrl::ShowSave() try {
    // NoOverwrite holds for one save only: it is reset on success, cancel and exception alike, so
    // the host must set it before each call.
    AtExit reset{[this] { m_noOverwrite = false; }};
    const int flags = kDialogFlags | (m_noOverwrite ? 0 : OFN_OVERWRITEPROMPT);
    const QString proposal = NextFreeFileName(m_startFolder, m_autoNamePrefix, m_defaultExt);
    // With nobody to answer, the file takes the name the dialog would propose.
    if (forms::NobodyToAnswer()) {
        // An empty proposal leaves the start folder alone and is returned as it is.
        if (!proposal.isEmpty())
            setStartFolderFrom(proposal);
        return proposal;
    }
    // Only the name goes in here, as the folder is passed in initialDir. With no backslash
    // lastIndexOf gives -1, so mid(0) keeps the whole string.
    CFileDialogEx dialog(false, m_defaultExt, proposal.mid(proposal.lastIndexOf(u'\\') + 1), flags, m_filter);
    dialog.initialDir = m_startFolder;
    dialog.title = m_dlgTitle;
    dialog.hookProc = SaveDialogHookProc;
    dialog.m_prefix = m_autoNamePrefix;
    if (dialog.DoModal() != IDOK)
        return {};
    const QString result = dialog.GetPathName();
    setStartFolderFrom(result);
    return result;
} COM_CATCH

QString CYarrowCtrl::ShowOpen() try {
    CFileDialog dialog(true, m_defaultExt, QString(), kDialogFlags | OFN_OVERWRITEPROMPT, m_filter);
    dialog.initialDir = m_startFolder;
    dialog.title = m_dlgTitle;
    dialog.hookProc = OpenDialogHookProc;
    g_openingControl = this;
    m_openHook = std::make_unique<forms::KeyboardHook>(OpenKeyboardHook);
    // Declared before DoModal, so that a cancel or an exception also removes the hook and clears
    // the pointer.
    AtExit unhook{[this] {
        m_openHook.reset();
        g_openingControl = nullptr;
    }};
    if (dialog.DoModal() != IDOK)
        return {};
    const QString result = dialog.GetPathName();
    setStartFolderFrom(result);
    return result;
} COM_CATCH

} // namespace yarrow

#include "moc_yarrowctrl.cpp"
