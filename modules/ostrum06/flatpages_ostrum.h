#pragma once
// What both report classes of the flat module print alike: the region lines
// stand on the microphone base itself (no arc, no diameter).
#include <reader.h>

#include <outside/reportprinter/interface/reportprinter.h>

#include <QStringList>

namespace ostrum06 {

template <class Pages>
class FlatPages : public Pages {
public:
    using Pages::Pages;

protected:
    float regionLength() const override { return this->m_reader.Base()->single(); }
    // Page 1's three region lines: the base with a blank before its unit, the region's width and thickness
    // without.
    QStringList regionLines() const override
    {
        const QString u = this->unit();
        return {this->text(488) + this->value(u"Base") + u' ' + u, this->text(489) + this->value(u"RegionWidth") + u,
                this->text(490) + this->value(u"RegionThick") + u};
    }
    // The file's path closes the image-processing report's last page: its first page only without point pages.
    void processingPageEnd(bool pointsFollow) override
    {
        this->siteLines();
        const auto f = this->m_report.Font();
        f->setUnderline(vb::False);
        if (!pointsFollow) {
            this->fileLine();
            return;
        }
        f->setBold(vb::False);
        f->setItalic(vb::True);
        f->setSize(8);
    }
};

} // namespace ostrum06
