/*
 * Checks the COM face of two classes: what a caller gets from direct C++ use, and what a host gets
 * that knows them by ProgID, event name or dispatch number. Objects are either made in-process or
 * created from the built library, which has to be registered first. Event handlers write into
 * locals that the expectations then read.
 */
#include "testsupport/buildfiles.h"
#include "dacdata.h"
#include "prnotify.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>

#include <gtest/gtest.h>

namespace dravik36 {
namespace {

TEST(PRNotifyClass, RaisesEachCodeAsANotificationAndIsCreatableByItsProgId)
{
    auto notify = com::make<PRNotify>();
    std::vector<int16_t> codes;
    QObject::connect(notify.get(), &PRNotify::Notification, [&](int16_t code) { codes.push_back(code); });
    for (int16_t code : {int16_t(100), int16_t(101), int16_t(1000), int16_t(1001), int16_t(1002)})
        notify->RaiseNotification(code);
    EXPECT_EQ(codes, (std::vector<int16_t>{100, 101, 1000, 1001, 1002}));

    // A host that knows the event only by name gets the code as its argument.
    com::EventSink sink;
    int16_t seen = 0;
    // The name is given in lower case while the signal is Notification, so the match must ignore
    // case.
    ASSERT_TRUE(sink.connect(notify.get(), u"notification",
                             [&](std::span<const vb::Variant> args) { seen = vb::CInt(args[0]); }));
    notify->RaiseNotification(101);
    EXPECT_EQ(seen, 101);
    EXPECT_EQ(com::dispidOf(&PRNotify::staticMetaObject, u"Notification"), 1);
}

TEST(PRNotifyClass, AHostCreatesItThroughTheRegisteredLibrary)
{
    // Creation by ProgID depends on this registration, so a failure here ends the test at once.
    ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Dravik36.so")), com::S_OK);
    auto notify = com::createInstance<com::IUnknown>(QString::fromLatin1(kPRNotifyProgId));
    ASSERT_TRUE(notify.as<_PRNotify>());
    com::EventSink sink;
    EXPECT_TRUE(sink.connect(com::qobjectOf(notify.get()), u"Notification", [](auto) {}));
    EXPECT_THROW(com::createInstance<com::IUnknown>(CLSID_DACData), com::Error) << "not creatable";
    EXPECT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Dravik36.so"), true), com::S_OK);
}

TEST(DACDataClass, AFreshListHasNoPointsAndAnswersMinusOneOutside)
{
    auto dac = com::make<DACData>();
    EXPECT_EQ(dac->DacPoints(), 0);
    // Indexes 0 and 39 answer like -1 and 40 because the list holds no points yet.
    for (int16_t i : {int16_t(-1), int16_t(0), int16_t(39), int16_t(40)}) {
        EXPECT_EQ(dac->DACTime(i), -1.0f) << i;
        EXPECT_EQ(dac->Gain(i), -1.0f) << i;
        EXPECT_EQ(dac->Y(i), -1) << i;
    }
    // The late-bound route must give the same -1; CInt brings the returned variant to an integer
    // for the comparison.
    EXPECT_EQ(vb::CInt(com::invoke(dac.get(), 4, com::CallKind::Method, std::array{vb::Variant(int16_t(0))})), -1);
}

} // namespace
} // namespace dravik36
