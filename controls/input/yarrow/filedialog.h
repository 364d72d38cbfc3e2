#pragma once
// The system's file dialog on the forms runtime: the folder shown (a Windows
// path), its folders and the files of the chosen type, the name box, OK and
// Cancel. Dialogs are centred and pinned (g_dialogFrame) by their hook
// procedure; a dialog with a custom template adds its panel below.
#include <forms/form.h>

#include <QString>
#include <QStringList>

namespace forms {
class CommandButton;
class ComboBox;
class Label;
class ListBox;
class TextBox;
} // namespace forms

namespace yarrow {

// Dialog flags, as the system's file dialog has them.
inline constexpr int OFN_OVERWRITEPROMPT = 0x2;
inline constexpr int OFN_HIDEREADONLY = 0x4;
inline constexpr int OFN_ENABLEHOOK = 0x20;
inline constexpr int OFN_ENABLETEMPLATE = 0x40;
inline constexpr int OFN_EXPLORER = 0x80000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// What a dialog tells its hook procedure.
enum class DialogNotify {
    InitPanel,    // the custom template's panel exists
    FolderChange, // another folder is shown (also the first one)
    InitDone,     // the dialog is complete, before it shows
    DestroyPanel, // the panel goes
};

class CFileDialog;
using DialogHookProc = int (*)(CFileDialog& dialog, DialogNotify code);

class CFileDialog : public forms::Form {
    Q_OBJECT
public:
    // filter: description|pattern pairs separated by "|", ending with "||".
    CFileDialog(bool openFileDialog, const QString& defaultExt, const QString& fileName, int flags,
                const QString& filter);
    ~CFileDialog() override;

    // Set before DoModal.
    QString initialDir;
    QString title;
    DialogHookProc hookProc = nullptr;

    // Runs the dialog modally: IDOK when confirmed, IDCANCEL otherwise.
    int DoModal();
    // The full path confirmed (Windows form).
    QString GetPathName() const { return pathName_; }
    // The folder shown, ending with "\".
    QString GetFolderPath() const { return folder_; }
    QString defaultExt() const { return defaultExt_; }
    int flags() const { return flags_; }
    bool isOpenDialog() const { return open_; }

    // Shows another folder: ".." for the parent, or the name of a folder shown.
    void openFolder(const QString& name);
    // Confirms with the name in the name box, as OK does.
    void OnOK();

    // The name box (control 1152 of the system's dialog), the list and buttons.
    forms::TextBox* fileNameBox() const { return fileName_; }
    forms::ListBox* fileList() const { return list_; }
    forms::ComboBox* typeList() const { return types_; }
    forms::CommandButton* okButton() const { return ok_; }
    forms::Label* folderLabel() const { return folderLabel_; }

protected:
    void design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    // Nobody to answer: a save dialog takes the name it proposed in the
    // folder it opened in, where no file has taken that name meanwhile (it
    // replaces nothing unasked); an open dialog, or a save dialog that cannot,
    // is cancelled.
    void AnswerUnasked() override;

    // Height in twips of the area above a custom panel.
    static constexpr double kStandardHeight = 254 * 15;
    static constexpr double kClientWidth = 420 * 15;

private:
    int notify(DialogNotify code);
    void showFolder(const QString& folder);
    // The Windows path a typed name with folders in it names; empty when none.
    QString typedPath(const QString& typed) const;
    void fillList();
    void listClicked();
    void listActivated(int row);
    void end(int result);

    bool open_;
    QString defaultExt_;
    QString initialName_;
    int flags_;
    QStringList typeNames_;
    QStringList typePatterns_;
    QString folder_;
    QString startFolder_;
    QString pathName_;
    int result_ = IDCANCEL;
    forms::Label* folderLabel_ = nullptr;
    forms::ListBox* list_ = nullptr;
    forms::TextBox* fileName_ = nullptr;
    bool focusName_ = false;
    forms::ComboBox* types_ = nullptr;
    forms::CommandButton* ok_ = nullptr;
};

// Keeps the dialog being shown centred and unmovable; one for the process.
class CFixedDialogFrame {
public:
    // Centres the dialog on the screen and pins it there.
    void Attach(CFileDialog& dialog);
    void Detach();
    // The pinned dialog, or nullptr.
    CFileDialog* pinned() const { return dialog_; }

private:
    CFileDialog* dialog_ = nullptr;
};

extern CFixedDialogFrame g_dialogFrame;

// The open dialog's hook procedure: centres and pins the dialog.
int OpenDialogHookProc(CFileDialog& dialog, DialogNotify code);

} // namespace yarrow
