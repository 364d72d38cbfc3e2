/*
 * Builds the common parts of the small dialogs and connects them to the hot keys. A form gets its
 * frame, then caption labels, value boxes and parameter controls at twip positions; followFocus
 * ties a label's colour to its box, and printCentred draws the value. Hot keys come from one
 * manager held in the library context, looked up anew on each subscribe and drop.
 */
#include "panels/frmshared.h"

#include "context.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/activex.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <vb/rounding.h>

namespace dravik36 {

namespace {
forms::FontDesc boldFace(float size) { return gdi::makeFont(QStringLiteral("MS Sans Serif"), size, true); }
} // namespace

void dialogFrame(forms::Form& form, double width, double height, bool movable)
{
    form.setBorderStyle(forms::vbFixedDialog);
    form.setCaption(QString());
    form.setControlBox(false);
    // Without caption and control box the dialog has no title bar.
    form.setTitleBar(false);
    form.setMoveable(movable);
    form.setShowInTaskbar(false);
    form.Move(form.Left(), form.Top(), width, height);
}

forms::Label* addCaptionLabel(forms::Form& form, const QString& name, double left, double top, double width,
                              double height)
{
    auto* l = form.add<forms::Label>(name);
    l->Move(left, top, width, height);
    l->setFont(boldFace(8.25f));
    l->setBackColor(kDialogBlack);
    l->setForeColor(kDialogYellow);
    l->setAlignment(forms::vbCenter);
    return l;
}

forms::PictureBox* addValueBox(forms::Form& form, const QString& name, double left, double top, double width,
                               double height)
{
    auto* p = form.add<forms::PictureBox>(name);
    p->Move(left, top, width, height);
    p->setBackColor(kDialogBlack);
    p->setForeColor(kDialogYellow);
    p->setFont(boldFace(12));
    p->setScaleMode(forms::vbPixels);
    return p;
}

com::Ref<graven::_DIParamControl> addParamControl(forms::Form& form, const QString& name, double left, double top)
{
    auto c = forms::placeControl<graven::_DIParamControl>(form, QString::fromLatin1(graven::kIParamControlProgId),
                                                          name);
    // The control is moved through its host window; if it offers none, the move is skipped.
    if (auto placed = c.as<forms::IPlacedControl>(); placed && placed->Window())
        placed->Window()->Move(left, top, 1410, 585);
    return c;
}

void followFocus(forms::PictureBox& box, forms::Label& label)
{
    // The label is the context object of both connections, so Qt drops them when the label is
    // destroyed and the captured reference isn't used after that.
    QObject::connect(&box, &forms::Control::GotFocus, &label, [&label] { label.setForeColor(kDialogWhite); });
    QObject::connect(&box, &forms::Control::LostFocus, &label, [&label] { label.setForeColor(kDialogYellow); });
}

void printCentred(forms::PictureBox& box, const QString& text)
{
    // Paints over the old text first, so a shorter value leaves no remains of a longer one.
    box.Line(gdi::Pt{0, 0}, gdi::Pt{box.ScaleWidth(), box.ScaleHeight()}, box.BackColor(),
             gdi::LineShape::FilledBox);
    // Half the free space goes on each side: a 30 pixel text in a 110 pixel box starts at 40.
    box.setCurrentX((box.ScaleWidth() - box.TextWidth(text)) / 2);
    box.setCurrentY((box.ScaleHeight() - box.TextHeight(text)) / 2);
    box.Print(text);
}

void focusQuietly(forms::PictureBox& box) { box.TrySetFocus(); }

QObject* hotKeyManager() { return com::qobjectOf(context().HotKeyManager.get()); }

void subscribeHotKeys(QObject& dialog)
{
    if (QObject* manager = hotKeyManager())
        com::connectEvents(manager, &dialog, u"m_chimet");
}

void dropHotKeys(QObject& dialog)
{
    // Removes each connection from the manager to this dialog, not just the one made by
    // subscribeHotKeys.
    if (QObject* manager = hotKeyManager())
        QObject::disconnect(manager, nullptr, &dialog, nullptr);
}

} // namespace dravik36
