#pragma once
// Menus of a form's menu bar: captions with "&" keys, checked, enabled and
// visible items, separators (caption "-") and control arrays of items loaded
// at run time, placed after the last element of their array.
#include <forms/control.h>

#include <QHash>
#include <QPointer>
#include <vector>

class QAction;
class QMenu;

namespace forms {

class Menu : public Control {
    Q_OBJECT
public:
    Menu(Form& form, const QString& name, Control* container);
    ~Menu() override;

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    bool Checked() const { return checked_; }
    void setChecked(bool b);
    bool Visible() const override { return visible_; }
    void setVisible(bool v) override;
    bool Enabled() const override { return enabled_; }
    void setEnabled(bool v) override;
    // The menu this item belongs to; nullptr for a menu of the menu bar.
    Menu* ParentMenu() const;
    // Raises Click as choosing the item does.
    void click();

    QAction* action() const { return action_; }
    // The drop-down of a menu that has items (created with its first item),
    // holding every item attached.
    QMenu* subMenu() const;
    void copyPropertiesFrom(const Control& other) override;

protected:
    void detach() override;

private:
    void attach();
    // The last element attached of each array among this menu's items and
    // the item after it, by name, so that the next element is placed without
    // walking the menu.
    struct ArrayTail {
        QPointer<Menu> last;
        QPointer<QAction> next; // null: the last one is the menu's last item
        int count = 0;          // elements attached one after the other
    };
    QHash<QString, ArrayTail> arrayTails_;
    // Elements of a long array wait to go into the drop-down until it is
    // shown or asked for, and then go in together in one pass over its list:
    // Qt scans a menu's whole list at each insertion, so thousands of
    // elements inserted one by one cost the square of their count. Each waits
    // with the item it goes before, in the order attached.
    struct Waiting {
        QPointer<Menu> item;
        QPointer<QAction> before;
    };
    mutable std::vector<Waiting> waiting_;
    bool isWaiting_ = false; // this item, among its parent's waiting ones
    void insertWaiting() const;
    QMenu* ensureSubMenu();
    QAction* action_;
    QMenu* subMenu_ = nullptr;
    QString caption_;
    bool checked_ = false;
    bool visible_ = true;
    bool enabled_ = true;
};

} // namespace forms
