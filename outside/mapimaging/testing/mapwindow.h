#pragma once
// What the tests of the map controls share: a bare form holding one control,
// placed by its ProgID as the host places it, with a picture box beside it,
// and the calls by dispid.
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/vbconst.h>

#include <vector>

namespace mapimaging::testing {

template <class Ctrl, class Interface>
class MapWindow : public forms::Form {
public:
    Ctrl* control = nullptr;
    forms::PictureBox* Picture1 = nullptr;

protected:
    MapWindow(const char* progId, QString name) : progId_(progId), name_(std::move(name)) {}

    void design() override
    {
        setScaleMode(forms::vbPixels);
        auto placed = forms::placeControl<Interface>(*this, QString::fromLatin1(progId_), name_);
        control = static_cast<Ctrl*>(com::qobjectOf(placed.get()));
        Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
        Picture1->Move(400, 0, 100, 100);
        setWidth(800 * 15);
        setHeight(600 * 15);
    }

private:
    const char* progId_;
    QString name_;
};

inline vb::Variant call(QObject* o, int dispid, std::vector<vb::Variant>& args)
{
    return com::invokeByRef(o, dispid, com::CallKind::Method, args);
}
inline vb::Variant call(QObject* o, int dispid, std::vector<vb::Variant>&& args = {}) { return call(o, dispid, args); }
inline vb::Variant get(QObject* o, int dispid) { return com::invoke(o, dispid, com::CallKind::Get); }

} // namespace mapimaging::testing
