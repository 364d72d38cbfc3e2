#pragma once
// Message and input boxes with the VB flags and answers. Every box goes
// through the installed responder first; tests install one that records the
// boxes and answers from a script, so that no test waits on a dialog.
#include <forms/vbconst.h>

#include <QString>

class QWidget;
#include <memory>
#include <optional>
#include <vector>

namespace forms {

struct MessageBoxRequest {
    enum Kind { Message, Input };
    Kind kind = Message;
    QString prompt;
    QString title;
    int flags = vbOKOnly;        // buttons + icon + default button + modality
    QString defaultText;         // input boxes
    // The answers the box's buttons give, left to right, and the one Enter gives.
    std::vector<int> buttons() const;
    int defaultAnswer() const;
    int icon() const { return flags & 0x70; }
    bool systemModal() const { return (flags & vbSystemModal) != 0; }
};

class MessageResponder {
public:
    virtual ~MessageResponder() = default;
    // Answers a message box with one of request.buttons().
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    // Answers an input box with the text typed, or nothing for Cancel.
    virtual std::optional<QString> inputBox(const MessageBoxRequest& request) = 0;
};

// Installs a responder (nullptr: the real dialogs). Returns the previous one.
std::shared_ptr<MessageResponder> setMessageResponder(std::shared_ptr<MessageResponder> responder);

// The title defaults to the application's name. Returns vbOK, vbCancel, ...
int MsgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = {});
// Returns the text typed, or an empty text for Cancel. Positions in twips.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                 std::optional<double> xPos = {}, std::optional<double> yPos = {});

// Whether nobody is there to answer (the program ends on a signal): a box
// then takes its default answer unseen, a save dialog its proposed name, and
// a window that would ask before dropping its work saves it instead.
bool NobodyToAnswer();
void setNobodyToAnswer(bool nobody);

// Answers the innermost box, modal form or popup menu whose loop runs, as
// nobody can: a message box takes its default answer, an input box its
// Cancel, a modal form its AnswerUnasked, a menu closes. Its loop ends once
// the caller is back in that loop; the windows under it (its parent among
// them) may go only after, so the loops under it wait for later calls.
// Returns how many loops ran (0: none, the windows may go now).
int AnswerModalLoops();

// Something could not be kept while nobody was there to answer (a scan whose
// save failed): the program's exit status says so (LostUnasked).
void NoteLostUnasked();
bool LostUnasked();

// A line at the foot of the screen for a while (where a file went), above
// every window and without taking the focus; the next notice replaces it.
// Nothing without a widget application. With an owner (the window the
// notice speaks for) it goes as soon as that window is hidden or goes away.
void ShowNotice(const QString& text, int milliseconds = 10000, QWidget* owner = nullptr);

// The notice on screen, or null.
QWidget* ShownNotice();

} // namespace forms
