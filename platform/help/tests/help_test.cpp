#include "help/help.h"

#include <system/folders.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString writeHelp(const QString& windowsPath, const QByteArray& content)
{
    EXPECT_TRUE(testsupport::writeHostFile(sys::hostPath(windowsPath), content));
    return windowsPath;
}

QString popupText()
{
    auto* label = qobject_cast<QLabel*>(help::currentPopup());
    return label ? label->text() : QString();
}

} // namespace

TEST(Help, TopicTextInAPopupThatClosesOnAClick)
{
    const QString file = writeHelp(sys::systemFolder() + QStringLiteral("\\Release.eng"),
                                   "1010\tSets the receiver gain.\\nIn steps of the chosen size.\n1011\t\n");
    ASSERT_TRUE(help::showContextPopup(QStringLiteral("c:\\windows\\system32\\release.ENG"), 1010, QPoint(20, 30)));
    QWidget* popup = help::currentPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popupText(), QStringLiteral("Sets the receiver gain.\nIn steps of the chosen size."));

    // A second request replaces the first popup.
    writeHelp(sys::systemFolder() + QStringLiteral("\\Release.eng"), "1010\tA\n1012\tB\n");
    ASSERT_TRUE(help::showContextPopup(file, 1012, QPoint(20, 30)));
    EXPECT_EQ(popupText(), QStringLiteral("B"));

    QTest::mouseClick(help::currentPopup(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(help::currentPopup(), nullptr);
}

TEST(Help, NothingWithoutFileOrTopic)
{
    const QString file = writeHelp(sys::systemFolder() + QStringLiteral("\\Release.ger"), "5\tfive\n6\t\n");
    EXPECT_FALSE(help::showContextPopup(sys::systemFolder() + QStringLiteral("\\Release.rus"), 5));
    EXPECT_FALSE(help::showContextPopup(file, 7));
    EXPECT_FALSE(help::showContextPopup(file, 6));
    EXPECT_EQ(help::currentPopup(), nullptr);
}
