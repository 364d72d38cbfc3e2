/*
 * Holds the elements of a control array in a map sorted by index, and creates, copies and removes
 * them. Both design-time and run-time creation go through addElement, which builds the control and
 * attaches the stored event connectors. The sorted order supplies the bounds and the element that
 * a run-time load copies.
 */
#include "controlarray.h"

#include "form.h"
#include "forms_p.h"
#include "menu.h"

namespace forms {

ControlArrayBase::ControlArrayBase(Form& form, const QString& name, Control* container)
    : form_(form), name_(name), container_(container)
{
}

int ControlArrayBase::LBound() const
{
    if (items_.empty())
        raiseError(9);
    return items_.begin()->first;
}

int ControlArrayBase::UBound() const
{
    if (items_.empty())
        raiseError(9);
    // Indexes may have gaps: with elements 0 and 5 this gives 5 while Count gives 2.
    return items_.rbegin()->first;
}

Control* ControlArrayBase::item(int index) const
{
    auto it = items_.find(index);
    if (it == items_.end())
        raiseError(340);
    return it->second;
}

QList<Control*> ControlArrayBase::elements() const
{
    QList<Control*> out;
    for (auto& [i, c] : items_)
        out.push_back(c);
    return out;
}

Control* ControlArrayBase::addElement(int index, const Factory& make)
{
    if (index < 0 || index > 32767)
        raiseError(340);
    if (exists(index))
        raiseError(360);
    Control* c = make(form_, name_, container_);
    // The index is set before afterCreate so that the control already knows its place in the array
    // there. Event handlers are attached later, so signals raised during afterCreate do not reach
    // them.
    c->index_ = index;
    c->afterCreate();
    items_[index] = c;
    connectNew(c);
    return c;
}

Control* ControlArrayBase::loadElement(int index, const Factory& make)
{
    if (items_.empty())
        raiseError(340);
    // Picked before the new element is added, which may itself become the lowest: loading 1 beside
    // 3 and 5 must copy 3, not the new 1.
    const Control* model = items_.begin()->second;
    Control* c = addElement(index, make);
    c->loadedAtRunTime_ = true;
    c->copyPropertiesFrom(*model);
    // A loaded control waits hidden until the code shows it; a loaded menu
    // item takes the visibility of the item it copies.
    if (!qobject_cast<Menu*>(c))
        c->setVisible(false);
    return c;
}

void ControlArrayBase::unloadElement(int index)
{
    auto it = items_.find(index);
    if (it == items_.end())
        raiseError(340);
    if (!it->second->loadedAtRunTime_)
        raiseError(362);
    Control* c = it->second;
    // Erased before the release, so a lookup made during it no longer finds the index. The pointer
    // was taken first because erasing invalidates the iterator.
    items_.erase(it);
    form_.releaseControl(c);
}

void ControlArrayBase::connectNew(Control* c)
{
    for (auto& connect : connectors_)
        connect(c);
}

} // namespace forms
