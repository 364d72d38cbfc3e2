/*
 * Asks the user through message boxes and input boxes, and shows a passing notice at the foot of
 * the screen. A request goes to the installed responder, to a real dialog, or to an unseen default
 * when nobody can answer. Each real dialog registers a ModalLoop while it runs, so that
 * AnswerModalLoops can end the innermost one from outside. The notice is a single reused label,
 * hidden by a timer or by its owner window going away.
 */
#include "msgbox.h"

#include "forms_p.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace forms {

namespace {
std::shared_ptr<MessageResponder> g_responder;
bool g_nobodyToAnswer = false;
bool g_lostUnasked = false;
// The loops running now, the innermost last.
std::vector<const ModalLoop*> g_modalLoops;

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QString buttonText(int answer)
{
    switch (answer) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("Cancel");
    case vbAbort: return QStringLiteral("&Abort");
    case vbRetry: return QStringLiteral("&Retry");
    case vbIgnore: return QStringLiteral("&Ignore");
    case vbYes: return QStringLiteral("&Yes");
    case vbNo: return QStringLiteral("&No");
    default: return {};
    }
}

// A box answered with nobody there: the error output says how.
int answeredUnasked(const MessageBoxRequest& r, int answer)
{
    std::fprintf(stderr, "forms: \"%s\" answered %s: nobody is there to answer\n", qPrintable(r.prompt),
                 qPrintable(buttonText(answer).remove(u'&')));
    return answer;
}

// Shows the box and turns the clicked button back into its VB answer. The button list comes from
// the request, so the default, the Escape button and the result agree with what MessageBoxRequest
// reports.
int realMessageBox(const MessageBoxRequest& r)
{
    // Over the window whose close asks it, else over the active one.
    QMessageBox box(closingWindow() ? closingWindow() : QApplication::activeWindow());
    box.setWindowTitle(r.title);
    box.setText(r.prompt);
    switch (r.icon()) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    if (r.systemModal())
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (int answer : r.buttons()) {
        auto* b = box.addButton(buttonText(answer), answer == vbCancel ? QMessageBox::RejectRole
                                                                       : QMessageBox::AcceptRole);
        made.emplace_back(b, answer);
        if (answer == r.defaultAnswer())
            box.setDefaultButton(static_cast<QPushButton*>(b));
        // Cancel answers Escape; so does the only button of a one-button box, which can then be
        // closed from the keyboard or its frame.
        if (answer == vbCancel || (r.buttons().size() == 1))
            box.setEscapeButton(b);
    }
    // A widget still holding the mouse would keep the clicks meant for the box, so the capture
    // goes before the loop starts.
    releaseMouseCapture();
    std::optional<int> unasked;
    {
        // The callback refers to locals of this function. The inner block takes the registration
        // away as soon as exec returns, while those locals still exist.
        const ModalLoop running([&box, &unasked, &r] {
            unasked = r.defaultAnswer();
            box.done(0);
        });
        box.exec();
    }
    // Checked before the buttons, because a box ended by done(0) was not clicked.
    if (unasked)
        return answeredUnasked(r, *unasked);
    for (auto& [b, answer] : made)
        if (box.clickedButton() == b)
            return answer;
    // No button matched the click: the last one in the list stands for the answer, such as Cancel
    // in a Yes, No, Cancel box.
    return r.buttons().back();
}
} // namespace

std::vector<int> MessageBoxRequest::buttons() const
{
    switch (flags & 0x7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

// Bits 8 and 9 hold the position of the default button. Flags 0x104 mean Yes and No with position
// 1, so the answer is No; a position the box has no button for falls back to the first.
int MessageBoxRequest::defaultAnswer() const
{
    const std::vector<int> b = buttons();
    const size_t i = size_t((flags >> 8) & 0x3);
    return i < b.size() ? b[i] : b.front();
}

std::shared_ptr<MessageResponder> setMessageResponder(std::shared_ptr<MessageResponder> responder)
{
    // After the swap the parameter holds the former responder, which goes back to the caller so
    // that it can be restored later.
    std::swap(responder, g_responder);
    return responder;
}

bool NobodyToAnswer() { return g_nobodyToAnswer; }
void setNobodyToAnswer(bool nobody) { g_nobodyToAnswer = nobody; }

void NoteLostUnasked() { g_lostUnasked = true; }
bool LostUnasked() { return g_lostUnasked; }

// Registers a loop for the lifetime of this object. Create it just before exec and after whatever
// the callback refers to, so that it is destroyed first.
ModalLoop::ModalLoop(std::function<void()> answerUnasked) : answer_(std::move(answerUnasked))
{
    g_modalLoops.push_back(this);
}

// Removes this entry by value, wherever it stands, so the list does not depend on loops ending in
// strict reverse order.
ModalLoop::~ModalLoop() { std::erase(g_modalLoops, this); }

int AnswerModalLoops()
{
    // A menu's loop is the innermost where one is up.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        // The menu's own loop is not in the list, hence the extra one: two dialogs and an open
        // menu give 3.
        return int(g_modalLoops.size()) + 1;
    }
    if (g_modalLoops.empty())
        return 0;
    // The innermost only: the windows of the loops under it (the box's
    // parent among them) stay until it has left its loop.
    g_modalLoops.back()->answerUnasked();
    // The loop just answered still counts, since its ModalLoop goes only once exec has returned.
    // The caller therefore gets at least 1 here and has to call again later to reach the next
    // loop.
    return int(g_modalLoops.size());
}

int MsgBox(const QString& prompt, int flags, const QString& title)
{
    MessageBoxRequest r;
    r.kind = MessageBoxRequest::Message;
    r.prompt = prompt;
    r.title = titleOr(title);
    r.flags = flags;
    // Tested before the responder, so once the flag is set a message box is answered without
    // asking it.
    if (g_nobodyToAnswer)
        return answeredUnasked(r, r.defaultAnswer());
    // The local copy keeps the responder alive through its call, even if another one is installed
    // meanwhile.
    if (auto responder = g_responder) {
        releaseMouseCapture();
        return responder->messageBox(r);
    }
    if (withoutScreen()) {
        // Nobody can answer a box without a screen: take its default.
        qCritical("forms: message box with no one to answer it: %s", qPrintable(prompt));
        return r.defaultAnswer();
    }
    return realMessageBox(r);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 std::optional<double> xPos, std::optional<double> yPos)
{
    MessageBoxRequest r;
    r.kind = MessageBoxRequest::Input;
    r.prompt = prompt;
    r.title = titleOr(title);
    r.flags = vbOKCancel;
    r.defaultText = defaultText;
    if (auto responder = g_responder) {
        releaseMouseCapture();
        // Cancel becomes an empty text, which the caller cannot tell from an empty entry.
        return responder->inputBox(r).value_or(QString());
    }
    if (g_nobodyToAnswer || withoutScreen()) {
        qCritical("forms: input box with no one to answer it: %s", qPrintable(prompt));
        return {};
    }
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(r.title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // A position counts only when both coordinates are given; otherwise the dialog is placed by
    // Qt.
    if (xPos && yPos)
        dialog.move(int(*xPos / kTwipsPerPixel), int(*yPos / kTwipsPerPixel));
    releaseMouseCapture();
    bool unasked = false;
    const ModalLoop running([&dialog, &unasked] {
        unasked = true;
        dialog.reject();
    });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Text is taken only from a dialog the user accepted; one ended by the callback counts as
    // cancelled.
    return accepted && !unasked ? dialog.textValue() : QString();
}

namespace {
// The pointer turns null if the label is deleted, and ShowNotice then builds a new one. It is
// returned by reference so that ShowNotice can fill it.
QPointer<QLabel>& notice()
{
    static QPointer<QLabel> note;
    return note;
}
} // namespace

namespace {

// Hides the notice with its text when the window it speaks for is hidden or goes.
class NoticeOwner : public QObject {
public:
    // Being a child of the label, this object goes with it, and Qt then drops both the event
    // filter and the connection.
    NoticeOwner(QLabel* note, QWidget* owner, const QString& text) : QObject(note), note_(note), text_(text)
    {
        setObjectName(QStringLiteral("noticeOwner"));
        owner->installEventFilter(this);
        connect(owner, &QObject::destroyed, this, [this] { drop(); });
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            drop();
        // Only watches: the window still gets its own event.
        return false;
    }

private:
    void drop()
    {
        // The text is compared so that a notice which has since been replaced is left alone.
        if (note_ && note_->text() == text_)
            note_->hide();
        // Deferred, because this may run inside the object's own event filter.
        deleteLater();
    }
    QPointer<QLabel> note_;
    QString text_;
};

} // namespace

void ShowNotice(const QString& text, int milliseconds, QWidget* owner)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QPointer<QLabel>& note = notice();
    if (!note) {
        note = new QLabel;
        note->setObjectName(QStringLiteral("notice"));
        note->setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
        note->setAttribute(Qt::WA_ShowWithoutActivating);
        note->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid black;"
                                           " padding: 6px; }"));
    }
    // The next notice replaces the last one, and its owner with it.
    for (QObject* o : note->findChildren<QObject*>(QStringLiteral("noticeOwner"), Qt::FindDirectChildrenOnly))
        delete o;
    if (owner)
        new NoticeOwner(note, owner, text);
    note->setText(text);
    // One line where the screen has room for it (a top-level window's own
    // adjustment would stop at two thirds of the screen and cut a long path),
    // else wrapped at the screen's width.
    note->setWordWrap(false);
    QSize size = note->sizeHint();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The 16 pixels leave a margin at the sides. On an area 1920 wide the limit is 1904: a
        // 2400-pixel line is wrapped at 1904, while a 500-pixel one stays whole and starts 710
        // from the left.
        if (size.width() > area.width() - 16) {
            note->setWordWrap(true);
            size = QSize(area.width() - 16, note->heightForWidth(area.width() - 16));
        }
        note->resize(size);
        note->move(area.left() + (area.width() - size.width()) / 2, area.bottom() - size.height() - 24);
    } else {
        note->resize(size);
    }
    note->show();
    note->raise();
    // Each notice has its own time; an older timer leaves a newer text alone.
    const QString shown = text;
    // With the label as context the timer dies with it.
    QTimer::singleShot(milliseconds, note.data(), [n = note, shown] {
        if (n && n->text() == shown)
            n->hide();
    });
}

QWidget* ShownNotice()
{
    QLabel* note = notice();
    return note && note->isVisible() ? note : nullptr;
}

} // namespace forms
