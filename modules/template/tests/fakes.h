#pragma once
// Stand-ins the template's tests share: an edit box with Text and Font (its
// Text is system-code-page text of the bytes shown in the font's charset).
#include <com/picture.h>
#include <system/codepage.h>

#include <QObject>
#include <QString>
#include <QStringList>

namespace tmpl::test {

class FakeEditBox : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QObject* Font READ Font)

public:
    FakeEditBox() : font_(com::make<com::Font>()) {}
    QString Text() const { return text_; }
    void setText(const QString& t) { text_ = t; }
    QObject* Font() const { return font_.get(); }
    com::Font& font() { return *font_; }
    // Types a text as the operator does with that charset.
    void type(const QString& text, int16_t charset)
    {
        font_->setCharset(charset);
        text_ = sys::fromSystem(sys::toAnsi(text, charset));
    }
    QString shown() const { return sys::fromAnsi(sys::toSystem(text_), font_->Charset()); }

private:
    QString text_;
    com::Ref<com::Font> font_;
};

} // namespace tmpl::test

namespace tmpl::test {

// The host's notifier: counts ModuleEnded.
class FakeNotifier : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void ModuleEnded() { ++ended; }
    int ended = 0;
};

} // namespace tmpl::test
