#include "menu.h"

#include "form.h"
#include "forms_p.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace forms {

Menu::Menu(Form& form, const QString& name, Control* container) : Control(form, name, container)
{
    if (container && !qobject_cast<Menu*>(container))
        raiseError(5);
    action_ = new QAction(name, this);
    QObject::connect(action_, &QAction::triggered, this, [this] {
        // The tick is the code's business, not the click's.
        action_->setChecked(checked_);
        if (!subMenu_)
            emit Click();
    });
    attach();
}

Menu::~Menu()
{
    delete subMenu_;
}

Menu* Menu::ParentMenu() const { return static_cast<Menu*>(Container()); }

QMenu* Menu::ensureSubMenu()
{
    if (!subMenu_) {
        subMenu_ = new QMenu(caption_);
        action_->setMenu(subMenu_);
    }
    return subMenu_;
}

void Menu::attach()
{
    // An element of an array goes after the last item of its array; any
    // other item goes to the end of its menu.
    Menu* parent = ParentMenu();
    QWidget* holder = parent ? static_cast<QWidget*>(parent->ensureSubMenu())
                             : static_cast<QWidget*>(Parent().menuBar());
    const QList<QAction*> actions = holder->actions();
    ArrayTail* tail = parent ? &parent->arrayTails_[Name()] : nullptr;
    auto attachedHere = [holder](const QAction* a) { return a->associatedObjects().contains(holder); };
    QAction* before = nullptr;
    if (tail && tail->last && attachedHere(tail->last->action_)
        && (tail->next ? attachedHere(tail->next) : actions.constLast() == tail->last->action_)) {
        // Elements go in one after the other: before the item that followed the last.
        before = tail->next;
    } else {
        int last = -1;
        for (int i = 0; i < actions.size(); ++i) {
            auto* m = qobject_cast<Menu*>(actions[i]->parent());
            if (m && m != this && m->Name() == Name() && m->Container() == Container())
                last = i;
        }
        before = last >= 0 && last + 1 < actions.size() ? actions[last + 1] : nullptr;
    }
    holder->insertAction(before, action_);
    if (tail)
        *tail = {this, before};
}

void Menu::detach()
{
    // The array's previous element is found again by the next attach.
    if (Menu* parent = ParentMenu(); parent && parent->arrayTails_.value(Name()).last == this)
        parent->arrayTails_.remove(Name());
    for (QObject* o : action_->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o))
            w->removeAction(action_);
}

void Menu::setCaption(const QString& c)
{
    caption_ = c;
    // A separator is a line: the style would draw a text it carries beside it.
    const bool separator = c == QLatin1String("-");
    action_->setSeparator(separator);
    action_->setText(separator ? QString() : c);
    if (subMenu_)
        subMenu_->setTitle(c);
}

void Menu::setChecked(bool b)
{
    checked_ = b;
    action_->setCheckable(b || action_->isCheckable());
    action_->setChecked(b);
}

void Menu::setVisible(bool v)
{
    visible_ = v;
    action_->setVisible(v);
}

void Menu::setEnabled(bool v)
{
    enabled_ = v;
    action_->setEnabled(v);
}

void Menu::click()
{
    emit Click();
}

void Menu::copyPropertiesFrom(const Control& other)
{
    const auto& o = static_cast<const Menu&>(other);
    setCaption(o.caption_);
    setChecked(o.checked_);
    setEnabled(o.enabled_);
    setVisible(o.visible_);
    setTag(o.Tag());
}

} // namespace forms

#include "moc_menu.cpp"
