#pragma once
// The arrow overlay of an on-line window with an arrow-key scan stopper: a
// small disabled window under the instrument's small A-scan window showing
// which arrows tune the gate while the stopper is on. It has no code but its
// place, taken from the on-line window's top when it is loaded.
#include <forms/form.h>

#include <QPointer>

namespace forms {
class PictureBox;
}

namespace tmpl {

class ArrowsForm : public forms::Form {
    Q_OBJECT

public:
    ArrowsForm();
    ~ArrowsForm() override;

    // Where the overlay stands: under the small A-scan window, a fixed
    // distance below the top of the on-line window (twips). Read at load.
    void setWindowTop(double top) { m_windowTop = top; }

    // The window whose stopper takes the arrow keys: the overlay hands the
    // activation back to it. Without one it keeps what it is given.
    void setKeysWindow(forms::Form* window) { m_keysWindow = window; }

    // Shown and hidden, loaded first when it is not.
    void showOverlay();
    void hideOverlay();

    forms::PictureBox* Picture1 = nullptr;

    // The stored picture: the four arrows and what they tune.
    static QImage storedPicture();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    double m_windowTop = 0;
    QPointer<forms::Form> m_keysWindow;
};

} // namespace tmpl
