#pragma once
// The base of the system's own controls (the ActiveX-style ones): a window
// the control paints itself, mouse and timer hooks, the stock properties
// Caption, Enabled, Font, ForeColor and BackColor with change hooks, the
// ambient properties of its container, property defaults, access keys
// (Alt+letter) and the framework's errors for properties that cannot be set
// (383), cannot be set at run time (382) or read (394).
#include <forms/control.h>

#include <QChar>
#include <QRegion>
#include <QSize>
#include <map>
#include <memory>

class QMouseEvent;
class QPainter;
class QShortcut;

namespace forms {

class ClockTimer;

class ControlBase : public Control {
    Q_OBJECT
public:
    ~ControlBase() override;

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    void setEnabled(bool b) override;
    void setFont(const FontDesc& f) override;
    void setForeColor(OleColor c) override;
    void setBackColor(OleColor c) override;

    // Ambient properties: what the container says about where the control sits.
    bool AmbientUserMode() const;
    // The name the container knows the control by.
    QString AmbientDisplayName() const;
    FontDesc AmbientFont() const;
    OleColor AmbientBackColor() const;
    OleColor AmbientForeColor() const;

    // The key of a caption: the character after the last single "&" ("A&B&C"
    // gives C; "&&A" and a trailing "&" give none).
    static QChar mnemonicOf(const QString& caption);
    // The keys (Alt+key) that reach OnMnemonic; empty for none.
    void setAccessKeys(const QString& keys);
    const QString& AccessKeys() const { return accessKeys_; }

    // Mouse capture as the control framework has it: a modal window or a
    // message box takes it away (OnCaptureLost).
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const;

    // Timers of the platform clock, by the control's own ids.
    void SetTimer(int id, int intervalMs);
    void KillTimer(int id);

    void InvalidateControl();
    // The control never gets smaller than this (pixels).
    void setMinimumExtent(QSize px);

    // The text its paint (OnDraw) draws, each run in the box of the clip it
    // was drawn under, or else of the control's window.
    std::vector<DrawnText> drawnTexts() override;
    // The same of a drawing of the size given (a control that keeps its
    // picture draws it again).
    static std::vector<DrawnText> textsDrawnBy(QSize size, const std::function<void(QPainter&)>& draw);

signals:
    // The window was resized (pixels).
    void Resize();

protected:
    ControlBase(Form& form, const QString& name, Control* container);

    // Raise the framework's errors.
    [[noreturn]] static void SetNotSupported();
    [[noreturn]] static void GetNotSupported();
    [[noreturn]] static void SetNotSupportedAtRunTime();

    // Once the control exists (before it shows), after its persisted
    // properties were loaded or defaulted (DoPropExchange): the defaults of
    // what is not persisted and what follows from the properties.
    virtual void InitProperties() {}
    virtual void OnDraw(QPainter& p, const QRect& bounds) {}
    // During OnDraw, the part of the window the paint repaints (the painter
    // draws nothing outside it); the whole window otherwise.
    QRegion paintRegion() const;
    virtual void OnMousePress(QMouseEvent* e) {}
    virtual void OnMouseRelease(QMouseEvent* e) {}
    virtual void OnMouseMove(QMouseEvent* e) {}
    virtual void OnCaptureLost() {}
    virtual void OnTimer(int id) {}
    virtual void OnSize() {}
    virtual void OnTextChanged() {}
    virtual void OnEnabledChanged() {}
    virtual void OnFontChanged() {}
    virtual void OnForeColorChanged() {}
    virtual void OnBackColorChanged() {}
    virtual void OnMnemonic(QChar key) {}

    void afterCreate() override;
    void geometryChanged() override;

private:
    friend class ControlSurface;
    friend void releaseMouseCapture();
    QString caption_;
    QString accessKeys_;
    std::vector<QShortcut*> shortcuts_;
    std::map<int, std::unique_ptr<ClockTimer>> timers_;
    void sizeChanged();
    QSize minimum_;
    QSize lastSize_;
    const QRegion* painting_ = nullptr;
};

} // namespace forms
