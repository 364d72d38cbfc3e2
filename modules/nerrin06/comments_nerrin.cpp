/*
 * Builds two pages around the same comment box: one edits the Inspector's comments with an
 * on-screen keyboard, the other shows the comments a Reader holds. The editing page fills its box
 * in AttachInspector and stores it again in WriteBack, while its hot keys close it through a
 * timer. The Reader's page copies the text in and has no way back.
 */
#include "comments_nerrin.h"

#include <inspector.h>
#include <com/dispatch.h>
#include <inspparam.h>
#include <latebound.h>
#include <reader.h>

#include <forms/controls.h>
#include <forms/timer.h>
#include <gdi/font.h>
#include <outside/brantle06/interface/brantle06.h>

namespace nerrin06 {

namespace {

const QString kEditBox = QStringLiteral("EditBox1");
const QString kClose = QStringLiteral("CmdButton3");

// MS Sans Serif 8.25 pt (the box's own font), bold.
void setBoxFont(const com::Ref<com::IUnknown>& box)
{
    // The box is held as a plain IUnknown, so its font is fetched and changed by name.
    const vb::Variant font = com::invoke(vb::Variant(box.get()), u"Font", com::CallKind::Get);
    const vb::Variant bold[] = {vb::True};
    com::invoke(font, u"Bold", com::CallKind::Let, bold);
}

// Both pages' hidden buttons stay left of the page.
void hideKeyButtons(forms::Form& page)
{
    // The right edge ends 100 units left of the page, so a width of 855 gives -955. A name the
    // page lacks is skipped.
    for (const char* name : {"Command1", "Command2"})
        if (forms::Control* b = page.controlNamed(QString::fromLatin1(name)))
            b->setLeft(-(b->Width() + 100));
}

} // namespace

frmComments::frmComments(tmpl::Module& module) : WizardPage(module) {}

void frmComments::design()
{
    designPage(QStringLiteral("Comments"), 6390, 6735);
    setStandardButtons(QString(), QString(), kClose);
    EditBox1 = placeEditBox(kEditBox, 765, 195, 4695, 3360);
    setBoxFont(EditBox1);
    placeKeyboard(188, 4350, 6015, 2370);
    placeCmdButton(kClose, 2438, 3630, 1515, 525);
    setCaptionOf(kClose, QStringLiteral("Close [ESC]"));
    addKeyButtons(-1000, 6000, 900, 480);
    Command2->Move(-1000, 6000, 855, 510);
    Timer1 = addDeferralTimer(QStringLiteral("Timer1"));
}

void frmComments::SetCaptions()
{
    Command2->setCaption(QStringLiteral("Command2"));
    Command1->setCaption(QStringLiteral("Command1"));
}

void frmComments::AttachInspector(tmpl::Inspector& TheInspector)
{
    // WriteBack uses this pointer later, so the Inspector must still exist then.
    m_inspector = &TheInspector;
    tmpl::letProperty(EditBox1, u"Text", TheInspector.Comments()->text());
    connectHotKeys();
}

void frmComments::EditBox1_Click()
{
    // Sends the on-screen keyboard's input to the comment box.
    SetKeyboardTarget(kEditBox);
}

void frmComments::CmdButton3_Click()
{
    Unload();
}

void frmComments::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    // Next does the same as Exit here.
    if (KeyIndex == tmpl::hkExit || KeyIndex == tmpl::hkNext) {
        // Not inside the key's event: the next tick closes.
        m_pendingKey = tmpl::hkExit;
        deferralTimer()->setEnabled(true);
    } else if (KeyIndex == tmpl::hkFocus) {
        MoveFocus();
    }
}

QStringList frmComments::focusOrder() const
{
    // The hidden key buttons are left out, so the focus has just these two stops.
    return {kEditBox, kClose};
}

void frmComments::WriteBack()
{
    // Without an attached Inspector, or before its parameters exist, the text is not stored.
    if (m_inspector && m_inspector->paramsCreated())
        m_inspector->Comments()->setValue(vb::CStr(tmpl::getProperty(EditBox1, u"Text")));
}

PPfrmComments::PPfrmComments(tmpl::Module& module) : PPInfoPage(module) {}

void PPfrmComments::design()
{
    designPage(QStringLiteral("Comments"), 6390, 4500);
    EditBox1 = placeWidget(brantle06::kEditBoxProgId, kEditBox, 765, 195, 4695, 3360);
    setBoxFont(EditBox1);
    CmdButton3 = placeWidget(brantle06::kCmdButtonProgId, kClose, 2535, 3825, 1050, 525);
    setWidgetCaption(CmdButton3, QStringLiteral("Exit"));
    // The signal and slot are matched by name at run time, so renaming ClosePage would not fail to
    // compile here.
    connect(com::qobjectOf(CmdButton3.get()), SIGNAL(Click()), this, SLOT(ClosePage()));
    addEscapeButton(QStringLiteral("Command1"), QStringLiteral("Command1"), -1000, 3825, 900, 480);
    // Enter closes only from the Exit button (it never does more than Exit).
    auto* enter = add<forms::CommandButton>(QStringLiteral("Command2"));
    enter->setCaption(QStringLiteral("Command2"));
    // As the default button it receives Enter wherever the focus is, hence the check of the active
    // control below.
    enter->setDefault(true);
    enter->Move(-1000, 3825, 855, 510);
    connect(enter, &forms::Control::Click, this, [this] {
        if (forms::Control* c = ActiveControl(); c && c->Name() == kClose)
            ClosePage();
    });
}

void PPfrmComments::Form_Load()
{
    centrePage();
}

void PPfrmComments::Form_Resize()
{
    hideKeyButtons(*this);
    PPInfoPage::Form_Resize();
}

void PPfrmComments::AttachReader(tmpl::Reader& TheReader)
{
    // The Reader is not kept; the box holds its own text from here on.
    tmpl::letProperty(EditBox1, u"Text", TheReader.param(u"Comments")->text());
}

} // namespace nerrin06

#include "moc_comments_nerrin.cpp"
