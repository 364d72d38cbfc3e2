#pragma once
// Control arrays: controls sharing one name, told apart by Index. Elements
// made at design time live as long as the form is loaded; elements loaded at
// run time take the properties of the lowest element and can be unloaded.
#include <forms/control.h>

#include <QList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace forms {

class ControlArrayBase {
public:
    virtual ~ControlArrayBase() = default;

    const QString& Name() const { return name_; }
    int Count() const { return int(items_.size()); }
    // Lowest and highest index; raise error 9 on an empty array.
    int LBound() const;
    int UBound() const;
    bool exists(int index) const { return items_.count(index) != 0; }
    // The element, or error 340 when there is none with that index.
    Control* item(int index) const;
    QList<Control*> elements() const;

protected:
    ControlArrayBase(Form& form, const QString& name, Control* container);
    using Factory = std::function<Control*(Form&, const QString&, Control*)>;
    // Design-time element (error 360 when the index is taken).
    Control* addElement(int index, const Factory& make);
    // Run-time Load: a copy of the lowest element, hidden unless it is a menu.
    Control* loadElement(int index, const Factory& make);
    // Run-time Unload (error 362 for a design-time element, 340 when missing).
    void unloadElement(int index);
    void connectNew(Control* c);

    Form& form_;
    QString name_;
    Control* container_;
    std::map<int, Control*> items_;
    std::vector<std::function<void(Control*)>> connectors_;
};

template <class T>
class ControlArray : public ControlArrayBase {
public:
    ControlArray(Form& form, const QString& name, Control* container)
        : ControlArrayBase(form, name, container) {}

    T* operator()(int index) const { return static_cast<T*>(item(index)); }
    T* add(int index) { return static_cast<T*>(addElement(index, factory())); }
    T* Load(int index) { return static_cast<T*>(loadElement(index, factory())); }
    void Unload(int index) { unloadElement(index); }

    // Connects an event of every element, present and future, to a handler
    // that receives the element's index first (the VB form of array events).
    template <class Signal, class F>
    void connectAll(Signal signal, F handler)
    {
        connectors_.push_back([signal, handler](Control* c) {
            auto* t = static_cast<T*>(c);
            QObject::connect(t, signal, t, [t, handler](auto&&... args) { handler(t->Index(), args...); });
        });
        for (auto& [i, c] : items_)
            connectors_.back()(c);
    }

private:
    static Factory factory()
    {
        return [](Form& f, const QString& n, Control* container) -> Control* { return new T(f, n, container); };
    }
};

} // namespace forms
