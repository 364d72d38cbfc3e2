// The hot-key manager handed to the instrument as its HotKeyManager: the large panel hears its keys.
#include "hotkeysource.h"

#include <instrument/interface/dravik36.h>
#include <tests/integration/instrument/e2e.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <forms/testing.h>
#include <ports/bus.h>

#include <gtest/gtest.h>
#include <vector>

using namespace chimet;

namespace {

// Runs the path from a hot key to a notification without any key event: Press raises
// HotKeyPressed, the instrument answers it, and the notify object's event reaches the sink.
TEST(ChimetInstrument, PressEightOnTheLargePanelPressesItsSpecialButton)
{
    ASSERT_TRUE(e2e::registerInstrumentLibraries());
    forms::test::Harness harness;
    auto instrument = com::createInstance<dravik36::_Instrument>(QString::fromLatin1(dravik36::kInstrumentProgId));
    instrument->Initialize(QStringLiteral("ChimetTest"), vb::Variant::missing(), vb::Variant::missing(),
                           vb::Variant::missing());
    auto notify = com::createInstance<dravik36::_PRNotify>(QString::fromLatin1(dravik36::kPRNotifyProgId));
    // Declared before the sink, whose handler appends to it, so that it is destroyed after the
    // subscription.
    std::vector<int> notes;
    com::EventSink sink;
    ASSERT_TRUE(sink.connect(com::qobjectOf(notify.get()), u"Notification",
                             [&](std::span<const vb::Variant> a) { notes.push_back(vb::CInt(a[0])); }));
    instrument->setNotifyObject(notify);
    auto source = com::make<HotKeySource>();
    // The cast goes through the interface, since HotKeySource derives from QObject as well and
    // IUnknown is reached by its other base.
    instrument->setHotKeyManager(com::Ref<com::IUnknown>(static_cast<_HotKeySource*>(source.get())));
    instrument->setSpecialCaption(QStringLiteral("Next >"));
    instrument->ShowLargeWindow();
    forms::test::advance(100);

    source->Press(8);
    forms::test::advance(200);
    // Comparing the whole vector demands exactly one notification: a repeated 101 fails as another
    // code would.
    EXPECT_EQ(notes, std::vector<int>{101});
    instrument->HidePRWindow();
}

} // namespace
