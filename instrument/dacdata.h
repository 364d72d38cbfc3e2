/*
 * Holds a curve as a fixed array with a count and offers it to automation through Qt properties,
 * invokable methods and dispatch ids. Indexes start at 0.
 */
#pragma once
// The point list of a DAC or DGS curve, as the type library offers it.
#include "interface/dravik36.h"

#include <QObject>
#include <array>

namespace dravik36 {

class DACData : public QObject, public com::Object<_DACData> {
    Q_OBJECT
    Q_PROPERTY(int16_t DacPoints READ DacPoints)
    Q_CLASSINFO("dispid:DacPoints", "1")
    Q_CLASSINFO("dispid:DACTime", "2")
    Q_CLASSINFO("dispid:Gain", "3")
    Q_CLASSINFO("dispid:Y", "4")

public:
    static constexpr int kMaxPoints = 40;

    int16_t DacPoints() const override { return count_; }
    Q_INVOKABLE float DACTime(int16_t Index) const override;
    Q_INVOKABLE float Gain(int16_t Index) const override;
    Q_INVOKABLE int16_t Y(int16_t Index) const override;

private:
    struct Point {
        float time = 0;
        int16_t y = 0;
        float gain = 0;
    };
    // The bound is the count, not the array size: with three points, index 3 is refused. This is
    // the getters' one check, so count_ must not exceed kMaxPoints.
    bool valid(int16_t index) const { return index >= 0 && index < count_; }

    int16_t count_ = 0;
    std::array<Point, kMaxPoints> points_{};
};

} // namespace dravik36
