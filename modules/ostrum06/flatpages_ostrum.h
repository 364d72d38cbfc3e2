#pragma once
// What both report classes of the flat module print alike: the region lines
// stand on the microphone base itself (no arc, no diameter).
#include <reader.h>

#include <QStringList>

namespace ostrum06 {

template <class Pages>
class FlatPages : public Pages {
public:
    using Pages::Pages;

protected:
    float regionLength() const override { return this->m_reader.Base()->single(); }
    // Page 1's three region lines: the base with a blank before its unit, the others without.
    QStringList regionLines() const override
    {
        const QString u = this->unit();
        return {this->text(488) + this->value(u"Base") + u' ' + u, this->text(489) + this->value(u"RegionWidth") + u,
                this->text(490) + this->value(u"RegionThick") + u};
    }
};

} // namespace ostrum06
