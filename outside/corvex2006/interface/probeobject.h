#pragma once
// The simulated probe object (`Corvex2006.Probe`) for the stand-ins that meet
// it on one screen, reached late by name; nothing where it is not registered.
#include <outside/corvex2006/interface/corvex2006.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/error.h>

#include <QString>

namespace corvex2006 {

inline com::Ref<com::IUnknown> probeObject()
{
    try {
        return com::createInstance<com::IUnknown>(QString::fromLatin1(kProbeProgId));
    } catch (const com::Error&) {
        return {};
    }
}

// What a map control running beside the probe tells the probe window: its
// map's extent and whether the place it was last handed lay off the map
// (nothing recorded there), every time, since another control beside it (a
// position strip that refuses a place) may have told otherwise since (the
// window draws again only on a change); "" again when the control goes.
// Nothing where no probe object is registered.
class MapNoteTeller {
public:
    MapNoteTeller() = default;
    MapNoteTeller(const MapNoteTeller&) = delete;
    MapNoteTeller& operator=(const MapNoteTeller&) = delete;
    ~MapNoteTeller() { clear(); }

    void tell(const QString& extent, bool offMap)
    {
        if (!probe_)
            probe_ = probeObject();
        if (!probe_)
            return;
        told_ = true;
        send(extent, offMap);
    }
    void clear()
    {
        if (probe_ && told_)
            send(QString(), false);
        told_ = false;
    }

private:
    void send(const QString& text, bool offMap)
    {
        try {
            const vb::Variant note[] = {text, offMap};
            com::invoke(probe_.get(), u"SetMapNote", com::CallKind::Method, note);
        } catch (const vb::Error&) {
        }
    }
    com::Ref<com::IUnknown> probe_;
    bool told_ = false;
};

} // namespace corvex2006
