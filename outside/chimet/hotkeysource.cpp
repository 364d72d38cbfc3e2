#include "hotkeysource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace chimet {

HotKeySource::HotKeySource()
{
    // One filter for the whole application: every window of the process
    // reports its F keys, whichever widget has the focus.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

HotKeySource::~HotKeySource() = default;

int16_t HotKeySource::keyIndexOf(int qtKey)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return int16_t(qtKey - Qt::Key_F1 + 1);
    return 0;
}

void HotKeySource::Press(int16_t KeyIndex)
{
    if (KeyIndex < kFirstKeyIndex || KeyIndex > kLastKeyIndex)
        throw com::Error(5);
    raise(KeyIndex);
}

void HotKeySource::raise(int16_t keyIndex)
{
    if (modal_ > 0)
        return;
    ++presses_;
    emit HotKeyPressed(keyIndex);
}

bool HotKeySource::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int16_t index = keyIndexOf(key->key());
    // A held key repeats; the manager reports the press once.
    if (index == 0 || key->isAutoRepeat())
        return false;
    if (event == lastEvent_ && key->key() == lastKey_ && key->timestamp() == lastTime_ && lastReceiver_) {
        // The same event handed on to a parent of the widget that had it. (A
        // new event may sit at the address of the last one, so the key and
        // its time are compared too: another key, or the same key pressed
        // again, is a press of its own.)
        auto* previous = static_cast<QWidget*>(lastReceiver_.data());
        if (static_cast<QWidget*>(watched)->isAncestorOf(previous))
            return false;
    }
    lastEvent_ = event;
    lastKey_ = key->key();
    lastTime_ = key->timestamp();
    lastReceiver_ = watched;
    raise(index);
    return false; // the key goes on to its window
}

} // namespace chimet

#include "moc_hotkeysource.cpp"
