#include "menu.h"

#include "form.h"
#include "forms_p.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtGui/private/qaction_p.h>
#include <QtWidgets/private/qwidget_p.h>

namespace forms {

namespace {

// A widget's list of actions, kept by hand where Qt's own insertion and
// removal would scan the whole list for each action (whether it is listed
// already, where the one it goes before stands, where it stands itself), so
// that thousands of items go in and out in time linear in their count. Each
// does what QWidget::insertAction and removeAction do, and sends the same
// events, in the same order.

// Puts `actions` (none of them listed by `w` yet) into w's list, in their
// order, before `before`, or at the end where `before` is null or not listed.
void insertActions(QWidget* w, QAction* before, const QList<QAction*>& actions)
{
    QList<QAction*>& listed = QWidgetPrivate::get(w)->actions;
    qsizetype at = before ? listed.indexOf(before) : -1;
    if (at < 0) {
        before = nullptr;
        at = listed.size();
    }
    listed.insert(at, actions.size(), nullptr);
    std::copy(actions.cbegin(), actions.cend(), listed.begin() + at);
    for (QAction* a : actions) {
        QActionPrivate::get(a)->associatedObjects.append(w);
        QActionEvent e(QEvent::ActionAdded, a, before);
        QCoreApplication::sendEvent(w, &e);
    }
}

// Takes `a` out of w's list, looking from the end: an array's elements most
// often go from its end, and the array stands at the end of its menu.
void removeAction(QWidget* w, QAction* a)
{
    QActionPrivate::get(a)->associatedObjects.removeAll(w);
    QList<QAction*>& listed = QWidgetPrivate::get(w)->actions;
    const qsizetype at = listed.lastIndexOf(a);
    if (at < 0)
        return;
    listed.remove(at);
    QActionEvent e(QEvent::ActionRemoved, a);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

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
        QObject::connect(subMenu_, &QMenu::aboutToShow, this, [this] { insertWaiting(); });
    }
    return subMenu_;
}

QMenu* Menu::subMenu() const
{
    insertWaiting();
    return subMenu_;
}

void Menu::insertWaiting() const
{
    if (waiting_.empty() || !subMenu_)
        return;
    const std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    // Those that go before the same item go in together, in one pass.
    QList<QAction*> run;
    QPointer<QAction> before;
    for (const Waiting& w : waiting) {
        if (!w.item || !w.item->isWaiting_)
            continue;
        if (!run.isEmpty() && w.before != before) {
            insertActions(subMenu_, before, run);
            run.clear();
        }
        w.item->isWaiting_ = false;
        before = w.before;
        run.push_back(w.item->action_);
    }
    if (!run.isEmpty())
        insertActions(subMenu_, before, run);
}

void Menu::attach()
{
    // An element of an array goes after the last item of its array; any
    // other item goes to the end of its menu.
    Menu* parent = ParentMenu();
    QWidget* holder = parent ? static_cast<QWidget*>(parent->ensureSubMenu())
                             : static_cast<QWidget*>(Parent().menuBar());
    ArrayTail* tail = parent ? &parent->arrayTails_[Name()] : nullptr;
    auto waitingLast = [parent] { return parent && !parent->waiting_.empty() ? parent->waiting_.back().item : nullptr; };
    auto attachedHere = [&](const QAction* a) {
        return a->associatedObjects().contains(holder) || (waitingLast() && waitingLast()->action_ == a);
    };
    // A long array's elements wait while the drop-down is not on the screen.
    constexpr int kInsertedAtOnce = 256;
    if (tail && tail->last && tail->count >= kInsertedAtOnce && !holder->isVisible()
        && (waitingLast() == tail->last || attachedHere(tail->last->action_))
        && (tail->next ? tail->next->associatedObjects().contains(holder)
                       : (waitingLast() ? waitingLast() == tail->last
                                        : holder->actions().constLast() == tail->last->action_))) {
        parent->waiting_.push_back({this, tail->next});
        isWaiting_ = true;
        tail->last = this;
        ++tail->count;
        return;
    }
    if (parent)
        parent->insertWaiting();
    const QList<QAction*> actions = holder->actions();
    QAction* before = nullptr;
    const bool follows = tail && tail->last && attachedHere(tail->last->action_)
                         && (tail->next ? attachedHere(tail->next) : actions.constLast() == tail->last->action_);
    if (follows) {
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
        *tail = {this, before, follows ? tail->count + 1 : 1};
}

void Menu::detach()
{
    // The array's previous element is found again by the next attach.
    if (Menu* parent = ParentMenu()) {
        if (parent->arrayTails_.value(Name()).last == this)
            parent->arrayTails_.remove(Name());
    }
    // A waiting item goes in no more (its entry is passed over).
    isWaiting_ = false;
    for (QObject* o : action_->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o))
            removeAction(w, action_);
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
