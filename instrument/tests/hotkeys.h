#pragma once
// The hot-key manager as the panel and the dialogs see it: HotKeyPressed(KeyIndex).
#include <QObject>
#include <cstdint>

namespace dravik36::test {

class HotKeySource : public QObject {
    Q_OBJECT
public:
    void press(int16_t key) { emit HotKeyPressed(key); }
    // How many subscribers the manager has.
    int listeners() const { return receivers(SIGNAL(HotKeyPressed(int16_t))); }
signals:
    void HotKeyPressed(int16_t KeyIndex);
};

} // namespace dravik36::test
