// The menu painter on a form with a menu bar: Refresh repaints the bar and is counted.
#include "classes.h"
#include "menupainter.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/testing.h>

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace gastrow;

namespace {

class Window : public forms::Form {
public:
    com::Ref<_Gastrow> Gastrow1;

protected:
    void design() override
    {
        addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
        Gastrow1 = forms::placeControl<_Gastrow>(*this, QString::fromLatin1(kGastrowProgId), QStringLiteral("Gastrow1"));
    }
};

TEST(Gastrow, RefreshIsCountedByInterfaceAndByDispid)
{
    // Must come before the form is shown, because design() places the control by its program id.
    com::ClassRegistration registration(kClasses[0]);
    forms::test::Harness harness;
    Window w;
    w.Show();
    forms::DoEvents();
    EXPECT_EQ(w.Gastrow1->RefreshCount(), 0);
    w.Gastrow1->Refresh();
    // The second call goes by dispid through the QObject. Both routes reach the same counter, so
    // one call each gives 2.
    com::invoke(com::qobjectOf(w.Gastrow1.get()), dispid::Refresh, com::CallKind::Method);
    EXPECT_EQ(w.Gastrow1->RefreshCount(), 2);
    EXPECT_EQ(com::invoke(com::qobjectOf(w.Gastrow1.get()), dispid::RefreshCount, com::CallKind::Get).toLong(), 2);
    w.Unload();
    // Carries out pending deleteLater() calls now. The form's Ref still holds the COM object, so
    // the next call must throw com::Error instead of reaching a control that is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_THROW(w.Gastrow1->Refresh(), com::Error);
}

} // namespace
