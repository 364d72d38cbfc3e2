#pragma once
// The VB Screen object: the size of the primary screen in twips, twips per
// pixel, the application-wide mouse pointer and the active form and control.

namespace forms {

class Control;
class Form;

class ScreenObject {
public:
    double Width() const;
    double Height() const;
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    int MousePointer() const { return mousePointer_; }
    // vbDefault restores each window's own pointer; any other value holds
    // for the whole application (vbHourglass while a long job runs).
    void setMousePointer(int p);
    Form* ActiveForm() const;
    Control* ActiveControl() const;

private:
    int mousePointer_ = 0;
};

extern ScreenObject Screen;

} // namespace forms
