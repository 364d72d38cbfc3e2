#pragma once
// A short scan saved by each module's Inspector, created by ProgID as a host
// or a script creates it, in the module's own file layout: its blocks
// marked, or its map control's data.
#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/site.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <vb/array.h>

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <gtest/gtest.h>

namespace savedscan {

// What the module's Inspector saves the scan of: image and defect blocks
// (a TOFD scan's one block), the file a map control writes (then one
// length-prefixed block after the values), or a map control that appends
// its data itself after them.
enum class Tail { Blocks, MapFileBlock, Appended };

struct Layout {
    const char* library;
    Tail tail;
    const char* control = nullptr; // its ProgID, for the map controls
    bool opens = true;             // false: the marked block is no scan the module's window takes
};

inline const QByteArray kMark("A-BLOCK-MARKED-FOR-THE-HUGE-FILE");

// Every module that saves, with the layout of its files.
inline const Layout kLayouts[] = {
    {"Quolan06", Tail::Blocks},  {"Marnix06", Tail::Blocks}, {"Halvern06", Tail::Blocks},
    {"Brisel06", Tail::Blocks},  {"Trask06", Tail::Blocks},  {"Golith06", Tail::Blocks},
    {"Calden06", Tail::Blocks},  {"Pesko06", Tail::Blocks, nullptr, false},
    {"Nerrin06", Tail::MapFileBlock, "TOLVAR.TolvarCtrl.1"},
    {"Wexley06", Tail::Appended, "KILVANE.KilvaneCtrl.1"},
    {"Vendal06", Tail::Appended, "TARRANT.TarrantCtrl.1"},
    {"Ostrum06", Tail::Appended, "TARRANT.TarrantCtrl.1"},
};

inline const Layout* layoutOf(QStringView library)
{
    for (const Layout& l : kLayouts)
        if (QLatin1String(l.library) == library)
            return &l;
    return nullptr;
}

// The file the module's Inspector saves of a short scan.
inline QByteArray save(const Layout& m, const QString& file)
{
    auto inspector = com::createInstance<com::IUnknown>(QString::fromLatin1(m.library) + QStringLiteral(".Inspector"));
    EXPECT_TRUE(inspector);
    if (!inspector)
        return {};
    QObject* object = com::qobjectOf(inspector.get());
    com::invoke(object, u"Start", com::CallKind::Method);
    vb::Array<float> pr(0, 50);
    switch (m.tail) {
    case Tail::Blocks: {
        vb::Array<uint8_t> image(0, int32_t(kMark.size()) - 1);
        for (int i = 0; i < kMark.size(); ++i)
            image(i) = uint8_t(kMark[i]);
        const vb::Variant args[] = {file, image, int32_t(kMark.size()), vb::Array<uint8_t>(), int32_t(0), pr};
        com::invoke(object, u"SaveDataFile", com::CallKind::Method, args);
        break;
    }
    case Tail::MapFileBlock:
    case Tail::Appended: {
        // The map control on a window, as the on-line window holds it.
        forms::Form window;
        window.Show();
        auto control = forms::placeControl<com::IUnknown>(window, QString::fromLatin1(m.control),
                                                          QStringLiteral("Map1"));
        EXPECT_TRUE(control) << m.control;
        if (!control)
            return {};
        if (m.tail == Tail::MapFileBlock) {
            vb::Variant path[] = {file};
            EXPECT_TRUE(vb::CBool(com::invokeByRef(com::qobjectOf(control.get()), u"AppendDataToFile",
                                                   com::CallKind::Method, path)));
            const vb::Variant args[] = {file, pr};
            com::invoke(object, u"SaveDataFile", com::CallKind::Method, args);
        } else {
            const vb::Variant args[] = {file, vb::Variant(control.get()), pr};
            com::invoke(object, u"SaveDataFile", com::CallKind::Method, args);
        }
        window.Unload();
        break;
    }
    }
    forms::UnloadForms();
    return testsupport::readHostFile(sys::hostPath(file));
}

} // namespace savedscan
