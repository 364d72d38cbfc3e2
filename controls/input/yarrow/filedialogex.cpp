/*
 * Extends the file dialog with a keyboard panel and a fresh name proposal for each folder shown.
 * The constructor sets the template flag, without which the base class sends no panel notices, and
 * stores the dialog in g_currentDialog. SaveDialogHookProc compares that pointer with its argument
 * and then passes the notices on. The panel methods use the keyboard unchecked, so design has to
 * run before them.
 */
#include "filedialogex.h"

#include "autoname.h"

#include <forms/controls.h>

#include <algorithm>

namespace yarrow {

CFileDialogEx* g_currentDialog = nullptr;

namespace {
constexpr double kTwips = 15;
// The panel's margin around the keyboard (pixels).
constexpr int kPanelLeft = 8, kPanelGap = 8;
} // namespace

CFileDialogEx::CFileDialogEx(bool openFileDialog, const QString& defaultExt, const QString& fileName, int flags,
                             const QString& filter)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags | OFN_ENABLETEMPLATE, filter)
{
    g_currentDialog = this;
}

CFileDialogEx::~CFileDialogEx()
{
    m_keyboard.reset();
    if (g_currentDialog == this)
        g_currentDialog = nullptr;
}

void CFileDialogEx::design()
{
    CFileDialog::design();
    m_keyboard.reset();
    m_panel = add<forms::Frame>(QStringLiteral("fraKeyboard"));
    m_panel->setCaption(QString());
    const forms::FontDesc font{QStringLiteral("Arial"), 10};
    m_panel->setFont(font);
    m_keyboard = std::make_unique<screenkeys::ScreenKeyboard>(*this, m_panel, font);
    const QSize panel = m_keyboard->pixelSize();
    m_panel->Move(kPanelLeft * kTwips, kStandardHeight, panel.width() * kTwips, panel.height() * kTwips);
    // A panel 200 pixels high makes the window 208 pixels, or 3120 twips, taller.
    setHeight(Height() + (panel.height() + kPanelGap) * kTwips);
    // The keyboard's width follows its font: the dialog is at least as wide.
    setWidth(std::max(Width(), (2 * kPanelLeft + panel.width()) * kTwips + (Width() - kClientWidth)));
    m_keyboard->otherKey = [this](int vk, bool released) { OtherKey(vk, released); };
}

void CFileDialogEx::OnInitPanel()
{
    m_keyboard->setTarget(fileNameBox());
    m_keyboard->start();
}

void CFileDialogEx::OnDestroyPanel() { m_keyboard->stop(); }

void CFileDialogEx::OnFolderChange()
{
    // The proposal is a full path, of which the box gets the part after the last backslash. An
    // empty proposal gives index -1, so mid starts at 0 and the box is emptied.
    const QString proposal = NextFreeFileName(GetFolderPath(), m_prefix, defaultExt());
    fileNameBox()->setText(proposal.mid(proposal.lastIndexOf(u'\\') + 1));
}

// Acts on the release, so a key held down does not confirm repeatedly.
void CFileDialogEx::OtherKey(int virtualKey, bool released)
{
    // F12 confirms the save dialog.
    if (virtualKey == forms::vbKeyF1 + 11 && released && g_dialogFrame.pinned())
        g_dialogFrame.pinned()->okButton()->click();
}

int SaveDialogHookProc(CFileDialog& dialog, DialogNotify code)
{
    CFileDialogEx* d = g_currentDialog;
    if (!d || d != &dialog)
        return 0;
    switch (code) {
    case DialogNotify::InitPanel: d->OnInitPanel(); return 0;
    case DialogNotify::FolderChange: d->OnFolderChange(); return 0;
    case DialogNotify::InitDone: g_dialogFrame.Attach(*d); return 1;
    case DialogNotify::DestroyPanel: d->OnDestroyPanel(); return 0;
    }
    return 0;
}

} // namespace yarrow

#include "moc_filedialogex.cpp"
