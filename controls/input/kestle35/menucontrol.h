/*
 * Declares the page strip in two halves: the COM object that holders keep, which forwards each
 * call, and the control on the form, which does the work. The control holds the selection, the
 * texts with the library they came from, and an image of the strip that is redrawn on changes and
 * copied to the screen. The dispid strings repeat the numbers in the interface header and have to
 * agree with them.
 */
#pragma once
// The menu page control (see interface/kestle35.h).
#include <controls/input/kestle35/interface/kestle35.h>
#include <forms/activex.h>
#include <forms/controlbase.h>
#include <gdi/canvas.h>
#include <gdi/target.h>
#include <lang/library.h>

#include <QImage>
#include <QRect>
#include <QStringList>
#include <array>

namespace kestle35 {

// The two classes name each other as template arguments, so one has to be declared ahead.
class CMenuControlCtrl;

// What holders of the control keep (see forms::ControlObject).
class CMenuControl : public forms::ControlObject<CMenuControlCtrl, _MenuControl> {
public:
    int16_t MenuNo() const override;
    void setMenuNo(int16_t v) override;
    int32_t MultilinID() const override;
    void setMultilinID(int32_t languageLibrary) override;
    vb::Bool Enabled() const override;
    void setEnabled(vb::Bool v) override;
};

class CMenuControlCtrl : public forms::ControlBase, public forms::ControlWithObject<CMenuControl> {
    Q_OBJECT
    Q_PROPERTY(short MenuNo READ MenuNo WRITE setMenuNo)
    Q_PROPERTY(int MultilinID READ MultilinID WRITE setMultilinID)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_CLASSINFO("dispid:MenuNo", "1")
    Q_CLASSINFO("dispid:MultilinID", "2")
    Q_CLASSINFO("dispid:Enabled", "3")

public:
    static constexpr int kWidth = 400, kHeight = 29; // pixels, whatever the host asks
    static constexpr int kItems = 8;

    CMenuControlCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~CMenuControlCtrl() override;

    int16_t MenuNo() const { return m_menuNo; }
    void setMenuNo(int16_t v);
    int32_t MultilinID() const { return m_multilinID; }
    void setMultilinID(int32_t languageLibrary);

    // What is shown: item texts 0..7, the title and its access key (lower
    // case; empty for none).
    const std::array<QString, kItems>& itemTexts() const { return m_items; }
    const QString& title() const { return m_title; }
    const QString& accessKey() const { return m_accessKey; }
    // The title cell (pixels) and the painted face.
    QRect titleRect() const { return m_titleRect; }
    const QImage& face() const { return m_face; }

signals:
    // Emitted after the page is stored and before the face is repainted.
    void MenuChanged();

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnMouseRelease(QMouseEvent* e) override;
    void OnSize() override;
    void OnMnemonic(QChar key) override;

private:
    void onKeyDown(int& keyCode, int shift);
    void loadTexts();
    void changed();
    void repaintFace();
    void freeLibrary();

    // The let stores any value, so this must not index m_items without a check; repaintFace just
    // compares it.
    int16_t m_menuNo = 0;
    // Owned: setMultilinID loads it, freeLibrary releases it. 0 means the built-in texts.
    lang::Handle m_multilinID = 0;
    std::array<QString, kItems> m_items;
    QString m_title;
    QString m_accessKey;
    QRect m_titleRect;
    bool m_focused = false;
    // The target points to the image and the canvas to the target. Members go in reverse order, so
    // neither outlives what it points to.
    QImage m_face;
    gdi::ImageTarget m_target{&m_face};
    gdi::Canvas m_canvas{&m_target};
};

} // namespace kestle35
