/*
 * Gives out 32-bit numbers for form windows, controls and picture boxes and turns them back into
 * the live objects. One shared table holds two maps: the hWndOf and hDCOf calls look up or create
 * a number by owner, and the reverse lookups, including those of drawOnDC and BitBlt, go by
 * number. Owners are held weakly, so a deleted object resolves to null even if retireHandles never
 * ran for it.
 */
#include "handles.h"

#include "form.h"
#include "forms_p.h"
#include "picturebox.h"

#include <com/dispatch.h>
#include <vb/variant.h>

#include <QPainter>
#include <QPointer>
#include <map>
#include <unordered_map>

namespace forms {

namespace {

enum class Kind { FormWindow, Control, DeviceContext };

struct HandleEntry {
    QPointer<QObject> owner;
    Kind kind;
};

// What each owner was given; handle 0 once retired, so that an owner that
// lingers after its unload is given nothing new.
struct Issued {
    QPointer<QObject> owner;
    int32_t handle = 0;
};

struct Table {
    std::unordered_map<int32_t, HandleEntry> byHandle;
    // The kind is part of the key because one picture box can hold two handles, one as a Control
    // and one as a DeviceContext.
    std::map<std::pair<const QObject*, Kind>, Issued> byOwner;
    // Handles count up and are never reused; even numbers, as a window
    // system's are, starting well away from small integers a caller might
    // confuse with one.
    int32_t next = 0x00010000;
    int issuedSinceSweep = 0;

    // Forgets owners that were deleted without going through retire (and
    // whose address a later object may take).
    void sweep()
    {
        for (auto it = byOwner.begin(); it != byOwner.end();)
            it = it->second.owner ? std::next(it) : byOwner.erase(it);
        for (auto it = byHandle.begin(); it != byHandle.end();)
            it = it->second.owner ? std::next(it) : byHandle.erase(it);
        issuedSinceSweep = 0;
    }

    int32_t issue(QObject* owner, Kind kind)
    {
        // A matching address is not enough: if the earlier object there was deleted, its QPointer
        // is null, the comparison fails and the newcomer gets its own handle. A retired owner
        // still matches and gets 0.
        if (const auto it = byOwner.find({owner, kind}); it != byOwner.end() && it->second.owner == owner)
            return it->second.handle;
        // Must run before the slot reference below is taken, since a sweep could erase the very
        // entry it refers to.
        if (++issuedSinceSweep > 1024)
            sweep();
        Issued& slot = byOwner[{owner, kind}];
        slot.owner = owner;
        slot.handle = next;
        // The first handle is 0x00010000, the second 0x00010002.
        next += 2;
        byHandle[slot.handle] = HandleEntry{owner, kind};
        return slot.handle;
    }

    QObject* resolve(int32_t handle, Kind kind) const
    {
        // The kind check is what makes the callers' static_casts valid: an hDC passed as an hWnd
        // yields null, not a wrongly typed pointer.
        const auto it = byHandle.find(handle);
        if (it == byHandle.end() || it->second.kind != kind)
            return nullptr;
        return it->second.owner.data();
    }

    void retire(const QObject* owner)
    {
        for (Kind kind : {Kind::FormWindow, Kind::Control, Kind::DeviceContext}) {
            const auto it = byOwner.find({owner, kind});
            if (it == byOwner.end())
                continue;
            byHandle.erase(it->second.handle);
            // The entry stays, holding 0, until a sweep finds its owner deleted. Retiring twice is
            // harmless, as byHandle has no key 0.
            it->second.handle = 0;
        }
    }
};

Table& table()
{
    static Table t;
    return t;
}

} // namespace

int32_t hWndOf(Form& form)
{
    form.Load();
    // The key is the window, not the Form, so retireHandles must be given that same window object.
    return table().issue(form.window(), Kind::FormWindow);
}

int32_t hWndOf(Control& control)
{
    if (!control.widget())
        return 0;
    return table().issue(&control, Kind::Control);
}

Form* formFromHWnd(int32_t hWnd)
{
    auto* w = static_cast<FormWindow*>(table().resolve(hWnd, Kind::FormWindow));
    return w ? w->form() : nullptr;
}

Control* controlFromHWnd(int32_t hWnd)
{
    return static_cast<Control*>(table().resolve(hWnd, Kind::Control));
}

QWidget* windowFromHWnd(int32_t hWnd)
{
    if (Form* f = formFromHWnd(hWnd))
        return f->client();
    if (Control* c = controlFromHWnd(hWnd))
        return c->clientWidget();
    return nullptr;
}

bool IsWindow(int32_t hWnd) { return formFromHWnd(hWnd) || controlFromHWnd(hWnd); }

QWidget* windowOf(const vb::Variant& hWndOrObject)
{
    if (!hWndOrObject.isObject())
        return windowFromHWnd(vb::CLng(hWndOrObject));
    QObject* q = com::qobjectOf(hWndOrObject.toObject());
    if (auto* form = qobject_cast<Form*>(q))
        return form->client();
    if (auto* control = qobject_cast<Control*>(q))
        return control->clientWidget();
    return qobject_cast<QWidget*>(q);
}

int32_t hDCOf(PictureBox& box)
{
    if (!box.widget())
        return 0;
    return table().issue(&box, Kind::DeviceContext);
}

PictureBox* pictureFromHDC(int32_t hDC)
{
    return static_cast<PictureBox*>(table().resolve(hDC, Kind::DeviceContext));
}

bool drawOnDC(int32_t hDC, const std::function<void(QPainter&, const QSize&)>& paint)
{
    PictureBox* box = pictureFromHDC(hDC);
    if (!box)
        return false;
    box->drawOnImage(paint);
    return true;
}

bool BitBlt(int32_t hdcDest, int x, int y, int w, int h, int32_t hdcSrc, int xSrc, int ySrc, uint32_t rop)
{
    PictureBox* source = pictureFromHDC(hdcSrc);
    if (!source || rop != SRCCOPY || !pictureFromHDC(hdcDest))
        return false;
    // The block is copied out before painting starts, so a blit within one picture box reads its
    // old pixels even where the two areas overlap.
    const QImage block = source->Image().copy(xSrc, ySrc, w, h);
    return drawOnDC(hdcDest, [&](QPainter& p, const QSize&) {
        // Source mode replaces the destination pixels, alpha included, instead of blending over
        // them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(x, y, block);
    });
}

namespace detail {
void retireHandles(const QObject* owner) { table().retire(owner); }
} // namespace detail

} // namespace forms
