#pragma once
// The hot-key manager (see interface/chimet.h).
#include <outside/chimet/interface/chimet.h>

#include <QObject>
#include <QPointer>

class QEvent;

namespace chimet {

class HotKeySource : public QObject, public com::Object<_HotKeySource> {
    Q_OBJECT
    Q_PROPERTY(int32_t PressCount READ PressCount)
    Q_CLASSINFO("dispid:EndModal", "1")
    Q_CLASSINFO("dispid:BeginModal", "2")
    Q_CLASSINFO("dispid:Press", "3")
    Q_CLASSINFO("dispid:PressCount", "4")

public:
    HotKeySource();
    ~HotKeySource() override;

    Q_INVOKABLE void BeginModal() override { ++modal_; }
    Q_INVOKABLE void EndModal() override
    {
        if (modal_ > 0)
            --modal_;
    }
    Q_INVOKABLE void Press(int16_t KeyIndex) override;
    int32_t PressCount() const override { return presses_; }

    // KeyIndex of a Qt key: F1 ... F12 give 1 ... 12, any other key 0.
    static int16_t keyIndexOf(int qtKey);

signals:
    void HotKeyPressed(int16_t KeyIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void raise(int16_t keyIndex);

    int32_t presses_ = 0;
    // The modal boxes begun and not yet ended.
    int modal_ = 0;
    // The key event last reported and the widget it reached: Qt hands an
    // unaccepted key event on to the parents, and the filter sees each hand-on.
    const QEvent* lastEvent_ = nullptr;
    int lastKey_ = 0;
    quint64 lastTime_ = 0;
    QPointer<QObject> lastReceiver_;
};

} // namespace chimet
