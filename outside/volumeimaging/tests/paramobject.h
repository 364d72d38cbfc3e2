#pragma once
// A parameter object read by its Value, as an imaging control's ParamSource
// is given one; like the window's parameters, it raises nothing when its
// value changes.
#include <QObject>

namespace volumeimaging::test {

class ParamObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(float Value READ Value)
public:
    float value = 0;
    float Value() const { return value; }
};

} // namespace volumeimaging::test
