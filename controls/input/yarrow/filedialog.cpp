/*
 * Runs a modal file picker that keeps its folder as a Windows path and looks it up on the host
 * through sys::hostPath. design makes the controls, Form_Load picks the first folder, and later
 * folder changes pass through showFolder, which refills the list and then tells the hook
 * procedure. OnOK turns the text of the name box into a path or opens the folder it names, and end
 * stores the result that DoModal returns. g_dialogFrame is shared by the process and points to the
 * pinned dialog without owning it, so it has to be cleared before that dialog goes.
 */
#include "filedialog.h"

#include "autoname.h"

#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/screen.h>
#include <system/paths.h>
#include <vb/filesystem.h>

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <algorithm>
#include <utility>

namespace yarrow {

CFixedDialogFrame g_dialogFrame;

namespace {

constexpr double kTw = 15; // twips per pixel

QString withBackslash(QString folder)
{
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    return folder;
}

bool isFolder(const QString& windowsPath)
{
    const QString host = sys::hostPath(windowsPath);
    return !host.isEmpty() && QFileInfo(host).isDir();
}

} // namespace

QString CFileDialog::typedPath(const QString& typed) const
{
    QString text = typed;
    text.replace(u'/', u'\\');
    // Tests the text as typed: once the slashes are turned, a host path and a path from the
    // drive's root both start with a backslash.
    if (typed.startsWith(u'/'))
        return sys::normalPath(sys::windowsPath(typed));
    if (text.size() >= 2 && text[1] == u':')
        return sys::normalPath(text);
    if (text.startsWith(u'\\'))
        return sys::normalPath(folder_.left(2) + text);
    return sys::normalPath(folder_ + text);
}

CFileDialog::CFileDialog(bool openFileDialog, const QString& defaultExt, const QString& fileName, int flags,
                         const QString& filter)
    : open_(openFileDialog), defaultExt_(defaultExt), initialName_(fileName), flags_(flags)
{
    // "Data|*.t06|All|*.*||" splits into six parts: two pairs and an empty pair, which ends the
    // loop. A last part without a partner is dropped.
    const QStringList parts = filter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break;
        // Both lists grow together, so a row of the type box is also the index of its patterns.
        typeNames_ << parts[i];
        typePatterns_ << parts[i + 1];
    }
}

CFileDialog::~CFileDialog()
{
    // Covers a dialog destroyed while still pinned. The comparison keeps a pin that belongs to
    // another dialog.
    if (g_dialogFrame.pinned() == this)
        g_dialogFrame.Detach();
}

void CFileDialog::design()
{
    setBorderStyle(forms::vbFixedDialog);
    setShowInTaskbar(false);
    setKeyPreview(true);
    setCaption(title.isEmpty() ? (open_ ? QStringLiteral("Open") : QStringLiteral("Save As")) : title);
    // The window is the client plus its title bar and border; a custom
    // panel makes it taller (the dialog that has one).
    Move(0, 0, kClientWidth + 8 * kTw, kStandardHeight + 32 * kTw);

    auto* lookIn = add<forms::Label>(QStringLiteral("lblLookIn"));
    lookIn->setCaption(open_ ? QStringLiteral("Look in:") : QStringLiteral("Save in:"));
    lookIn->Move(8 * kTw, 12 * kTw, 60 * kTw, 18 * kTw);
    folderLabel_ = add<forms::Label>(QStringLiteral("lblFolder"));
    folderLabel_->setBorderStyle(1);
    folderLabel_->Move(70 * kTw, 8 * kTw, 290 * kTw, 22 * kTw);
    auto* up = add<forms::CommandButton>(QStringLiteral("cmdUp"));
    up->setCaption(QStringLiteral("Up"));
    up->Move(366 * kTw, 8 * kTw, 46 * kTw, 22 * kTw);
    connect(up, &forms::Control::Click, this, [this] { openFolder(QStringLiteral("..")); });

    list_ = add<forms::ListBox>(QStringLiteral("lstFiles"));
    list_->Move(8 * kTw, 36 * kTw, 404 * kTw, 150 * kTw);
    connect(list_, &forms::Control::Click, this, [this] { listClicked(); });
    connect(static_cast<QListWidget*>(list_->widget()), &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { listActivated(item->listWidget()->row(item)); });

    auto* nameLabel = add<forms::Label>(QStringLiteral("lblFileName"));
    nameLabel->setCaption(QStringLiteral("File name:"));
    nameLabel->Move(8 * kTw, 198 * kTw, 80 * kTw, 18 * kTw);
    fileName_ = add<forms::TextBox>(QStringLiteral("edt1152"));
    fileName_->Move(90 * kTw, 194 * kTw, 236 * kTw, 22 * kTw);
    // This text may not last: a hook that answers FolderChange can replace it while Form_Load
    // shows the first folder.
    fileName_->setText(initialName_);
    ok_ = add<forms::CommandButton>(QStringLiteral("cmdOK"));
    ok_->setCaption(open_ ? QStringLiteral("&Open") : QStringLiteral("&Save"));
    ok_->setDefault(true);
    ok_->Move(334 * kTw, 193 * kTw, 78 * kTw, 24 * kTw);
    connect(ok_, &forms::Control::Click, this, [this] { OnOK(); });

    auto* typeLabel = add<forms::Label>(QStringLiteral("lblType"));
    typeLabel->setCaption(open_ ? QStringLiteral("Files of type:") : QStringLiteral("Save as type:"));
    typeLabel->Move(8 * kTw, 226 * kTw, 80 * kTw, 18 * kTw);
    types_ = add<forms::ComboBox>(QStringLiteral("cmbType"));
    types_->setStyle(2);
    types_->Move(90 * kTw, 222 * kTw, 236 * kTw, 22 * kTw);
    for (const QString& name : typeNames_)
        types_->AddItem(name);
    // The first type is chosen before Click is connected, as the handler would otherwise fill the
    // list while folder_ is still empty.
    if (types_->ListCount() > 0)
        types_->setListIndex(0);
    connect(types_, &forms::Control::Click, this, [this] { fillList(); });
    auto* cancel = add<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cancel->setCaption(QStringLiteral("Cancel"));
    cancel->setCancel(true);
    cancel->Move(334 * kTw, 221 * kTw, 78 * kTw, 24 * kTw);
    connect(cancel, &forms::Control::Click, this, [this] { end(IDCANCEL); });
}

// The order of notices is a rule for hooks: the panel starts before the first FolderChange, and
// InitDone follows once folder, list and name are in place.
void CFileDialog::Form_Load()
{
    focusName_ = true;
    if (flags_ & OFN_ENABLETEMPLATE)
        notify(DialogNotify::InitPanel);
    // A start folder that does not exist gives way to the current folder.
    QString start = sys::normalPath(initialDir);
    if (start.isEmpty() || !isFolder(start))
        start = sys::windowsPath(QDir::currentPath());
    showFolder(start);
    // Taken after showFolder, so it has the final backslash that AnswerUnasked needs when it
    // appends a name.
    startFolder_ = folder_;
    notify(DialogNotify::InitDone);
}

// exchange reads and clears the flag in one step, so a later activation neither moves the focus
// nor selects what was typed meanwhile.
void CFileDialog::Form_Activate()
{
    // The name box has the focus as the dialog opens, so that Enter takes the
    // name shown (the first control in the window is the folder-up button).
    if (std::exchange(focusName_, false)) {
        fileName_->TrySetFocus();
        // The name proposed is selected: a name typed replaces it.
        fileName_->setSelStart(0);
        fileName_->setSelLength(int(fileName_->Text().size()));
    }
}

void CFileDialog::Form_Unload(int& Cancel)
{
    if (flags_ & OFN_ENABLETEMPLATE)
        notify(DialogNotify::DestroyPanel);
    if (g_dialogFrame.pinned() == this)
        g_dialogFrame.Detach();
}

// Gives 0 without the flag or without a procedure. The calls in this class ignore the answer, so a
// hook cannot stop a step by what it returns.
int CFileDialog::notify(DialogNotify code)
{
    return (flags_ & OFN_ENABLEHOOK) && hookProc ? hookProc(*this, code) : 0;
}

int CFileDialog::DoModal()
{
    // Reset before showing, so a second run does not report the earlier path, and a window closed
    // without passing through end counts as cancelled.
    result_ = IDCANCEL;
    pathName_.clear();
    Show(forms::vbModal);
    if (isLoaded())
        Unload();
    return result_;
}

void CFileDialog::AnswerUnasked()
{
    // No name proposed (nothing free to propose): nothing is saved, as ShowSave answers with nobody there.
    if (!open_ && !initialName_.isEmpty() && isPlainNamePart(initialName_)) {
        QString name = initialName_;
        if (!name.contains(u'.') && !defaultExt_.isEmpty())
            name += u'.' + defaultExt_;
        const QString path = startFolder_ + name;
        const QString host = sys::hostPath(path);
        // exists is true for a folder too, so a folder that has taken the name also leads to a
        // cancel.
        if (!host.isEmpty() && !QFileInfo::exists(host)) {
            pathName_ = path;
            end(IDOK);
            return;
        }
    }
    end(IDCANCEL);
}

// The result is stored before the form unloads, because DoModal reads it once the modal loop is
// over. A caller that confirms sets pathName_ first.
void CFileDialog::end(int result)
{
    result_ = result;
    Unload();
}

// Does not test that the folder exists: callers check with isFolder or pass the current folder.
void CFileDialog::showFolder(const QString& folder)
{
    // Shown as the folder spells itself, whatever case led there.
    const QString host = sys::hostPath(folder);
    folder_ = withBackslash(host.isEmpty() ? sys::normalPath(folder) : sys::windowsPath(host));
    folderLabel_->setCaption(folder_);
    fillList();
    // Comes last, so that a hook finds the new path, label and list in place.
    notify(DialogNotify::FolderChange);
}

// A name that leads to no folder is ignored and the dialog stays as it was.
void CFileDialog::openFolder(const QString& name)
{
    const QString target = name == QStringLiteral("..") ? sys::normalPath(folder_ + QStringLiteral(".."))
                                                         : folder_ + name;
    if (isFolder(target))
        showFolder(target);
}

void CFileDialog::fillList()
{
    list_->Clear();
    const QString host = sys::hostPath(folder_);
    if (host.isEmpty())
        return;
    // A type may hold several patterns: *.par;*.t06 shows files that match either. With no type
    // selected the list is empty and no file is filtered out.
    const QStringList patterns =
        types_->ListIndex() >= 0 ? typePatterns_.value(types_->ListIndex()).split(u';') : QStringList{};
    const QFileInfoList entries = QDir(host).entryInfoList(
        QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::DirsFirst);
    for (const QFileInfo& e : entries) {
        if (e.isDir()) {
            list_->AddItem(e.fileName() + u'\\');
            // The mark 1 tells folders from files, which keep 0; listClicked and listActivated
            // depend on it.
            list_->setItemData(list_->NewIndex(), 1);
            continue;
        }
        const bool shown = patterns.isEmpty() || std::any_of(patterns.begin(), patterns.end(), [&](const QString& p) {
                               return vb::MatchesFilePattern(e.fileName(), p.trimmed());
                           });
        if (shown)
            list_->AddItem(e.fileName());
    }
}

// Clicking a folder leaves the name box alone, so a name already typed is kept.
void CFileDialog::listClicked()
{
    const int row = list_->ListIndex();
    if (row >= 0 && list_->ItemData(row) == 0)
        fileName_->setText(list_->List(row));
}

void CFileDialog::listActivated(int row)
{
    if (row < 0 || row >= list_->ListCount())
        return;
    if (list_->ItemData(row) == 1) {
        openFolder(list_->List(row).chopped(1));
        return;
    }
    fileName_->setText(list_->List(row));
    OnOK();
}

// A return before end leaves the dialog open for another try, with no path stored.
void CFileDialog::OnOK()
{
    QString name = fileName_->Text().trimmed();
    if (name.isEmpty())
        return;
    if (name == QStringLiteral("..") || (isPlainNamePart(name) && isFolder(folder_ + name))) {
        // Cleared before the folder opens, since a hook may write a new proposal into the box
        // during FolderChange and clearing later would wipe it.
        fileName_->setText(QString());
        openFolder(name);
        return;
    }
    // A plain name is in the folder shown; a typed path (C:\..., a host path
    // from "/", or one from the folder shown) names its own folder, which
    // must exist. A path to a folder opens it.
    QString folder = folder_;
    if (!isPlainNamePart(name) || name == QStringLiteral(".")) {
        const QString full = typedPath(name);
        if (!full.isEmpty() && isFolder(full)) {
            fileName_->setText(QString());
            showFolder(full);
            return;
        }
        const int cut = full.lastIndexOf(u'\\');
        const QString leaf = cut < 0 ? QString() : full.mid(cut + 1);
        if (leaf.isEmpty() || !isPlainNamePart(leaf) || leaf == QStringLiteral(".")
            || !isFolder(full.left(cut + 1))) {
            forms::MsgBox(name + QStringLiteral("\nThe file name is not valid."), forms::vbExclamation, Caption());
            return;
        }
        const QString host = sys::hostPath(full.left(cut + 1));
        folder = withBackslash(sys::windowsPath(host));
        name = leaf;
    }
    // A dot anywhere counts as an extension: weld7 becomes weld7.t06, but weld.7 stays. This
    // precedes the overwrite question, which must look for the final name.
    if (!name.contains(u'.') && !defaultExt_.isEmpty())
        name += u'.' + defaultExt_;
    const QString path = folder + name;
    if (!open_ && (flags_ & OFN_OVERWRITEPROMPT)) {
        const QString host = sys::hostPath(path);
        if (!host.isEmpty() && QFileInfo::exists(host)
            && forms::MsgBox(name + QStringLiteral(" already exists.\nDo you want to replace it?"),
                             forms::vbYesNo | forms::vbExclamation, Caption())
                   != forms::vbYes)
            return;
    }
    pathName_ = path;
    end(IDOK);
}

// Works in whole pixels and converts back. At 15 twips per pixel, a dialog 428 pixels wide on a
// screen of 1024 starts at pixel 298, which is 4470 twips.
void CFixedDialogFrame::Attach(CFileDialog& dialog)
{
    const double tppX = forms::Screen.TwipsPerPixelX(), tppY = forms::Screen.TwipsPerPixelY();
    const int screenW = int(forms::Screen.Width() / tppX), screenH = int(forms::Screen.Height() / tppY);
    const int w = int(dialog.Width() / tppX), h = int(dialog.Height() / tppY);
    dialog.setWindowState(forms::vbNormal);
    dialog.Move((screenW - w) / 2 * tppX, (screenH - h) / 2 * tppY);
    dialog.setMoveable(false);
    dialog_ = &dialog;
}

// Forgets the dialog but does not make it moveable again.
void CFixedDialogFrame::Detach() { dialog_ = nullptr; }

int OpenDialogHookProc(CFileDialog& dialog, DialogNotify code)
{
    if (code != DialogNotify::InitDone)
        return 0;
    g_dialogFrame.Attach(dialog);
    return 1;
}

} // namespace yarrow

#include "moc_filedialog.cpp"
