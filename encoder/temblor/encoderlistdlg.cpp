/*
 * Shows the stored encoders and lets the operator change a copy of them in memory, which OK writes
 * back. Add, Rename, Test and Calibrate hide this window, run other dialogs through function
 * objects, and change the records only when those give a result. Each record remembers its line in
 * the list box, so the list must be filled again after the records are sorted and before the
 * selection is looked up. A 50 ms timer follows the encoder's connection and enables the buttons
 * to match. Cancel and the close box ask first if anything was modified.
 */
#include "encoderlistdlg.h"

#include "appletdialog.h"
#include "calibratedlg.h"
#include "encodertestdlg.h"
#include "namedlg.h"
#include "temblorapp.h"

#include <forms/dialogunits.h>
#include <forms/msgbox.h>
#include <registry/registry.h>
#include <system/codepage.h>

#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace temblor {

namespace {

const QString kTitle = QString::fromLatin1(kSettingsTitle);
const QString kReserved = QStringLiteral("This encoder name is reserved for system use.\nPlease choose another name");
const QString kDuplicate =
    QStringLiteral("There is another encoder with the specified name.\nPlease choose another name");
const QString kDiscard = QStringLiteral("WARNING: All changes will be discarded.\n Do you wish to continue?");
const QString kNotSaved = QStringLiteral("The encoder settings could not be saved.");

} // namespace

// Answers false, meaning millimetres, when the key or the value cannot be read, which includes a
// value longer than the 255 byte buffer.
bool ReadInchUnit()
{
    reg::HKEY key{};
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, u"Software\\Velmora", 0, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return false;
    QByteArray data(255, '\0');
    reg::DWORD size = 255, type = 0;
    const reg::LONG rc = reg::RegQueryValueEx(key, u"Metric", &type, reinterpret_cast<reg::BYTE*>(data.data()), &size);
    reg::RegCloseKey(key);
    if (rc != reg::ERROR_SUCCESS)
        return false;
    // The returned size can include the terminating zero, so the text is cut at the first one: the
    // three bytes of "in" and its zero become "in".
    data.truncate(int(size));
    if (const int nul = int(data.indexOf('\0')); nul >= 0)
        data.truncate(nul);
    return sys::fromSystem(data).compare(QLatin1String("in"), Qt::CaseInsensitive) == 0;
}

Dialogs AppletDialogs()
{
    Dialogs d;
    // One calibration dialog for every calibration of the list.
    auto calibration = std::make_shared<CCalibrateDlg>();
    // The function holds a share of the dialog, so the dialog lives as long as some copy of the
    // function does, even after AppletDialogs has returned.
    d.calibrate = [calibration](const QString& name, bool inch,
                                encoder::EncoderCounterType type) -> std::optional<float> {
        calibration->m_name = name;
        calibration->m_inch = inch;
        calibration->m_type = type;
        if (calibration->DoModal() != IDOK)
            return std::nullopt;
        // Read only after OK, because a cancelled run can leave the factor of an earlier one in
        // the shared dialog.
        return calibration->m_factor;
    };
    d.enterName = [](const QString& initial) -> std::optional<QString> {
        CEncoderNameDlg dlg;
        dlg.m_name = initial;
        if (dlg.DoModal() != IDOK)
            return std::nullopt;
        return dlg.m_name;
    };
    d.test = [](float factor, const QString& name, bool inch, encoder::EncoderCounterType type) {
        CEncoderTestDlg dlg;
        dlg.m_factor = factor;
        dlg.m_name = name;
        dlg.m_inch = inch;
        dlg.m_type = type;
        return dlg.DoModal();
    };
    return d;
}

CEncoderListDlg::CEncoderListDlg(encoder::EncoderCounterType type, const QString& password, Dialogs dialogs)
    : m_type(type), m_password(password), m_dialogs(std::move(dialogs))
{
    // The applet's own dialogs where the caller gives none.
    const Dialogs own = AppletDialogs();
    // Each function is filled in by itself, so a caller can replace just the test, for example,
    // and keep the other two.
    if (!m_dialogs.calibrate)
        m_dialogs.calibrate = own.calibrate;
    if (!m_dialogs.enterName)
        m_dialogs.enterName = own.enterName;
    if (!m_dialogs.test)
        m_dialogs.test = own.test;
}

void CEncoderListDlg::design()
{
    // The frame comes first because the dialog units are measured from the font it answers.
    const forms::DialogUnits du(designDialogFrame(*this, kTitle));
    du.resize(*this, 210, 129);

    auto* label = add<forms::Label>(QStringLiteral("lblEncoders"));
    label->setCaption(QStringLiteral("Registered &Encoders:"));
    du.place(label, 6, 4, 88, 9);
    m_list = add<forms::ListBox>(QStringLiteral("lstEncoders"));
    du.place(m_list, 5, 14, 143, 90);
    // Places a button of 50 by 14 units, by default in the column right of the list. OK alone
    // gives its own x: 97 + 50 = 147, which leaves 6 units before Cancel at 153.
    auto button = [&](const char* name, const char* caption, int y, int x = 153) {
        auto* b = add<forms::CommandButton>(QString::fromLatin1(name));
        b->setCaption(QString::fromLatin1(caption));
        du.place(b, x, y, 50, 14);
        return b;
    };
    m_add = button("btnAdd", "&Add...", 14);
    m_rename = button("btnRename", "Re&name", 36);
    m_test = button("btnTest", "&Test...", 54);
    m_calibrate = button("btnCalibrate", "Ca&librate...", 72);
    m_remove = button("btnRemove", "&Remove", 90);
    m_ok = button("btnOK", "O&K", 112, 97);
    m_cancel = button("btnCancel", "&Cancel", 112);
    m_ok->setDefault(true);
    m_cancel->setCancel(true);
    // These stay disabled until the first timer tick has looked at the connection and the
    // selection.
    for (auto* b : {m_add, m_rename, m_test, m_calibrate, m_remove})
        b->setEnabled(false);
    m_timer = add<forms::Timer>(QStringLiteral("tmrPoll"));
    m_timer->setEnabled(false);

    connect(m_add, &forms::CommandButton::Click, this, [this] { OnAdd(); });
    connect(m_rename, &forms::CommandButton::Click, this, [this] { OnRename(); });
    connect(m_test, &forms::CommandButton::Click, this, [this] { OnTest(); });
    connect(m_calibrate, &forms::CommandButton::Click, this, [this] { OnCalibrate(); });
    connect(m_remove, &forms::CommandButton::Click, this, [this] { OnRemove(); });
    connect(m_ok, &forms::CommandButton::Click, this, [this] { OnOK(); });
    connect(m_cancel, &forms::CommandButton::Click, this, [this] { OnCancel(); });
    connect(m_timer, &forms::Timer::Tick, this, [this] { OnTimer(); });
}

void CEncoderListDlg::Form_Load()
{
    setTopMost(true);
    m_inch = ReadInchUnit();
    m_records = encoder::ReadEncoderRecords(m_password);
    if (!m_records.empty()) {
        // Sorted before filling, because the lines are added in record order.
        encoder::SortEncoderRecords(m_records);
        fillList();
        m_list->setListIndex(0);
        m_startFocus = m_list;
    } else {
        m_connected = encoder::ReadEncoderConnected(m_type);
        m_startFocus = m_connected ? static_cast<forms::Control*>(m_add) : m_ok;
    }
    m_timer->setInterval(50);
    m_timer->setEnabled(true);
}

void CEncoderListDlg::Form_Activate()
{
    // The focus of the start, once the window is up.
    if (m_startFocus) {
        m_startFocus->TrySetFocus();
        // Cleared after the first use, so that later activations leave the focus where the
        // operator put it. DoModal also calls this handler by a queued call, and the second of the
        // two then does nothing.
        m_startFocus = nullptr;
    }
}

int CEncoderListDlg::DoModal()
{
    m_result = IDCANCEL;
    m_ending = false;
    Load();
    // The focus of the start goes where it belongs once the window is shown.
    QTimer::singleShot(0, window(), [this] { Form_Activate(); });
    Show(forms::vbModal);
    return m_result;
}

void CEncoderListDlg::Form_Paint()
{
    // The etched line 3 pixels in from each side, 5 pixels below the list box.
    QWidget* w = client();
    if (!w || !m_list || !m_list->widget())
        return;
    QPainter p(w);
    // The bottom of a Qt rectangle is its last row, so four rows stay free between the list box
    // and the line.
    const int y = m_list->widget()->geometry().bottom() + 5;
    p.setPen(w->palette().color(QPalette::Dark));
    // With a width of 200 the line runs from 3 to 196, leaving three pixels free on either side.
    p.drawLine(3, y, w->width() - 4, y);
    p.setPen(w->palette().color(QPalette::Light));
    p.drawLine(3, y + 1, w->width() - 4, y + 1);
}

void CEncoderListDlg::OnTimer()
{
    // Set during Add and during the discard question, so that a tick does not pull this window in
    // front of them.
    if (m_busy)
        return;
    if (Visible() && window() && !window()->isActiveWindow()) {
        window()->raise();
        window()->activateWindow();
    }
    m_connected = encoder::ReadEncoderConnected(m_type);
    const bool selected = selectedRecord() >= 0;
    m_add->setEnabled(m_connected);
    m_test->setEnabled(m_connected && selected);
    m_calibrate->setEnabled(m_connected && selected);
    // Renaming and removing touch only the records, so unlike Test and Calibrate they need no
    // connected encoder.
    m_rename->setEnabled(selected);
    m_remove->setEnabled(selected);
}

// Rebuilds the list box and stores in each record the line it was given. Callers that need a
// selection set it afterwards.
void CEncoderListDlg::fillList()
{
    m_list->Clear();
    for (encoder::EncoderRecord& r : m_records) {
        m_list->AddItem(r.name);
        r.listIndex = m_list->NewIndex();
    }
}

// Finds the record by its stored line, not by its position. The index holds only until the records
// are next sorted or removed.
int CEncoderListDlg::selectedRecord() const
{
    const int line = m_list->ListIndex();
    if (line < 0)
        return -1;
    for (size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].listIndex == line)
            return int(i);
    return -1;
}

// Used after a sort, when the old index may point to another record. The name must match exactly;
// without a match the selection stays as it is.
void CEncoderListDlg::selectRecordNamed(const QString& name)
{
    for (const encoder::EncoderRecord& r : m_records)
        if (r.name == name) {
            m_list->setListIndex(r.listIndex);
            return;
        }
}

// The work is finished before this returns, so callers can let it capture their local variables by
// reference.
void CEncoderListDlg::hideWhile(const std::function<void()>& run)
{
    // The window only: hiding the form would end its modal run.
    window()->hide();
    run();
    window()->show();
    ZOrder(0);
}

// Asks until the name is acceptable or the operator cancels, which gives an empty result. The
// second argument is the index of the record being renamed, or -1 for a new encoder.
std::optional<QString> CEncoderListDlg::askName(const QString& initial, int renaming)
{
    if (!m_dialogs.enterName)
        return std::nullopt;
    QString start = initial;
    for (;;) {
        const std::optional<QString> name = m_dialogs.enterName(start);
        if (!name)
            return std::nullopt;
        // Accepted ahead of the other checks, so keeping the present name is never refused.
        if (renaming >= 0 && *name == m_records[size_t(renaming)].name)
            return name; // unchanged
        // Names are compared without regard to case, so "Default" is refused as well.
        const QString lower = name->toLower();
        if (lower == u"default") {
            forms::MsgBox(kReserved, forms::vbExclamation, kTitle);
            start = *name;
            continue;
        }
        bool duplicate = false;
        // The record being renamed is left out, so "Left" can become "left", while a second
        // encoder cannot take either spelling.
        for (size_t i = 0; i < m_records.size(); ++i)
            if (int(i) != renaming && m_records[i].name.toLower() == lower)
                duplicate = true;
        if (duplicate) {
            forms::MsgBox(kDuplicate, forms::vbExclamation, kTitle);
            // A refused rename starts again from the present name, whereas a new encoder gets the
            // typed name back for editing.
            start = renaming >= 0 ? m_records[size_t(renaming)].name : *name;
            continue;
        }
        return name;
    }
}

void CEncoderListDlg::OnAdd()
{
    if (!m_dialogs.calibrate)
        return;
    m_busy = true;
    std::optional<QString> name;
    float factor = 0;
    // Calibration and naming share one hiding, so the list does not appear between them.
    // Cancelling either leaves the name empty, and no record is added.
    hideWhile([&] {
        const std::optional<float> f = m_dialogs.calibrate(QString(), m_inch, m_type);
        if (!f)
            return;
        factor = *f;
        name = askName(QString(), -1);
    });
    if (name) {
        m_records.push_back({*name, factor});
        encoder::SortEncoderRecords(m_records);
        fillList();
        // Sorting may have moved the new record away from the end, so it is found again by name.
        selectRecordNamed(*name);
        m_modified = true;
        m_list->TrySetFocus();
    }
    m_busy = false;
    ZOrder(0);
}

void CEncoderListDlg::OnRename()
{
    const int i = selectedRecord();
    if (i < 0)
        return;
    std::optional<QString> name;
    hideWhile([&] { name = askName(m_records[size_t(i)].name, i); });
    // An unchanged name also comes back as a result, and must not mark the list as modified.
    if (name && *name != m_records[size_t(i)].name) {
        m_records[size_t(i)].name = *name;
        encoder::SortEncoderRecords(m_records);
        fillList();
        selectRecordNamed(*name);
        m_modified = true;
    }
}

void CEncoderListDlg::OnRemove()
{
    const int i = selectedRecord();
    if (i < 0)
        return;
    m_modified = true;
    // With the last record gone there is no line to select, so the focus goes to a button instead.
    if (m_records.size() == 1) {
        m_records.clear();
        m_list->Clear();
        (m_connected ? m_add : m_ok)->TrySetFocus();
        return;
    }
    // The last record takes the removed one's place and the sort restores the order: removing A
    // from A, B, C gives C, B and then B, C.
    std::swap(m_records[size_t(i)], m_records.back());
    m_records.pop_back();
    encoder::SortEncoderRecords(m_records);
    fillList();
    m_list->setListIndex(0);
    m_list->TrySetFocus();
}

// A test that is not confirmed leads straight to a calibration of the same encoder. If that is
// cancelled too, the old factor stays.
void CEncoderListDlg::OnTest()
{
    const int i = selectedRecord();
    if (i < 0 || !m_dialogs.test || !m_dialogs.calibrate)
        return;
    hideWhile([&] {
        const encoder::EncoderRecord& r = m_records[size_t(i)];
        if (m_dialogs.test(r.factor, r.name, m_inch, m_type) == IDOK)
            return;
        if (const std::optional<float> f = m_dialogs.calibrate(r.name, m_inch, m_type)) {
            m_records[size_t(i)].factor = *f;
            m_modified = true;
        }
    });
}

void CEncoderListDlg::OnCalibrate()
{
    const int i = selectedRecord();
    if (i < 0 || !m_dialogs.calibrate)
        return;
    hideWhile([&] {
        if (const std::optional<float> f = m_dialogs.calibrate(m_records[size_t(i)].name, m_inch, m_type)) {
            // The name is unchanged, so neither sorting nor filling the list is needed.
            m_records[size_t(i)].factor = *f;
            m_modified = true;
        }
    });
}

void CEncoderListDlg::OnOK()
{
    // A write that fails keeps the dialog and the list, and says so.
    if (encoder::WriteEncoderRecords(m_records, m_password) != reg::ERROR_SUCCESS) {
        forms::MsgBox(kNotSaved, forms::vbExclamation, kTitle);
        return;
    }
    m_result = IDOK;
    // Tells Form_QueryUnload that the dialog is ending by itself, so it neither asks about changes
    // nor turns the result into Cancel.
    m_ending = true;
    Unload();
}

// Answers true when the dialog may close: at once if nothing was modified, otherwise only on Yes.
bool CEncoderListDlg::confirmDiscard()
{
    if (!m_modified)
        return true;
    m_busy = true;
    const int answer = forms::MsgBox(kDiscard, forms::vbExclamation | forms::vbYesNo, kTitle);
    m_busy = false;
    return answer == forms::vbYes;
}

void CEncoderListDlg::OnCancel()
{
    if (!confirmDiscard())
        return;
    m_result = IDCANCEL;
    // The question has been answered by now, and this keeps Form_QueryUnload from asking it again.
    m_ending = true;
    Unload();
}

void CEncoderListDlg::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box is Cancel.
    if (m_ending)
        return;
    if (!confirmDiscard()) {
        // A nonzero value refuses the unload, so the dialog stays open with its changes.
        Cancel = 1;
        return;
    }
    m_result = IDCANCEL;
}

} // namespace temblor

#include "moc_encoderlistdlg.cpp"
