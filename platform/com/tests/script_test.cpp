#include <com/create.h>
#include <com/scripthost.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace com::literals;

namespace {

class Panel : public QWidget, public com::Object<com::IUnknown> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int32_t Width READ Width)

public:
    Panel() { resize(40, 30); }
    QString Caption() const { return caption_; }
    void setCaption(const QString& c)
    {
        caption_ = c;
        emit CaptionChanged(c, int16_t(c.size()));
    }
    int32_t Width() const { return width(); }
    Q_INVOKABLE QString Twice(const QString& s) const { return s + s; }
    Q_INVOKABLE com::Ref<com::IUnknown> Child() const { return com::make<Panel>(); }
    Q_INVOKABLE void Later()
    {
        QTimer::singleShot(0, this, [this] { emit Ticked(); });
    }

signals:
    void CaptionChanged(const QString& caption, int16_t length);
    void Ticked();

private:
    QString caption_;
};

class Script : public ::testing::Test {
protected:
    Script()
        : registration_(com::ClassEntry{"00000000-0000-0000-0000-0000000000DD"_guid, "Test.Panel.1", "",
                                        com::Threading::Apartment, "Panel", &com::creator<Panel>, {}})
    {
        host_.setOutput([this](const QString& s) { out_ << s; });
        host_.setErrorOutput([this](const QString& s) { err_ << s; });
    }

    com::ClassRegistration registration_;
    com::ScriptHost host_;
    QStringList out_, err_;
};

TEST_F(Script, DrivesMembersAndReceivesEvents)
{
    const bool ok = host_.run(QStringLiteral(R"(
var p = CreateObject("Test.Panel.1");
p.CaptionChanged.connect(function (caption, length) { print("changed", caption, length); });
p.Caption = "abc";
print(p.caption, p.Twice("xy"), p.Width);
var child = p.Child();
child.Caption = "kid";
print(child.Caption, p.Caption);
var ticks = 0;
p.Ticked.connect(function () { ticks++; });
p.Later();
sleep(20);
print("ticks", ticks);
)"));
    EXPECT_TRUE(ok) << host_.errorText().toStdString();
    EXPECT_EQ(out_, (QStringList{"changed abc 3", "abc xyxy 40", "kid abc", "ticks 1"}));
}

TEST_F(Script, FailedCallsThrowWithTheirNumbers)
{
    ASSERT_TRUE(host_.run(QStringLiteral(R"(
var p = CreateObject("Test.Panel.1");
function number(f) { try { f(); return "none"; } catch (e) { return e.number; } }
print(number(function () { p.Missing(); }),
      number(function () { p.Width = 3; }),
      number(function () { p.Twice(); }),
      number(function () { CreateObject("No.Such.Class"); }));
)")))
        << host_.errorText().toStdString();
    EXPECT_EQ(out_, (QStringList{"438 383 450 429"}));

    // An uncaught failure ends the run with where and why.
    EXPECT_FALSE(host_.run(QStringLiteral("var p = CreateObject(\"Test.Panel.1\");\np.Missing();"),
                           QStringLiteral("t.js")));
    EXPECT_TRUE(host_.errorText().startsWith("t.js:2: ")) << host_.errorText().toStdString();
    EXPECT_TRUE(host_.errorText().contains("438")) << host_.errorText().toStdString();
}

TEST_F(Script, AFailingEventHandlerFailsTheRun)
{
    EXPECT_FALSE(host_.run(QStringLiteral(R"(
var p = CreateObject("Test.Panel.1");
p.CaptionChanged.connect(function () { throw new Error("handler broke"); });
p.Caption = "x";
print("after");
)")));
    EXPECT_EQ(out_, (QStringList{"after"}));
    EXPECT_TRUE(host_.errorText().contains("handler broke")) << host_.errorText().toStdString();
    EXPECT_EQ(err_.size(), 1);
}

TEST_F(Script, SavesAnImageOfAWidget)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("panel.png"));
    ASSERT_TRUE(host_.run(QStringLiteral("print(saveImage(CreateObject(\"Test.Panel.1\"), \"%1\"));").arg(path)))
        << host_.errorText().toStdString();
    EXPECT_EQ(out_, (QStringList{"true"}));
    EXPECT_EQ(QImage(path).size(), QSize(40, 30));
}

TEST_F(Script, PromptEvaluatesLineByLine)
{
    bool ok = false;
    EXPECT_EQ(host_.evaluate(QStringLiteral("var p = CreateObject('Test.Panel.1')"), &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(host_.evaluate(QStringLiteral("p.Twice('a')"), &ok), "aa");
    EXPECT_TRUE(host_.evaluate(QStringLiteral("p.Nope()"), &ok).contains("438"));
    EXPECT_FALSE(ok);
}

} // namespace

#include "script_test.moc"
