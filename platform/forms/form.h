#pragma once
// A VB form: an object whose fields outlive its window. Load builds the
// window and its controls (design() is the form as designed, then
// Form_Load); Unload asks QueryUnload and Unload, then destroys the window
// and every control but keeps the object, so that a later Load starts from
// the design again while the form's own variables stay as they were.
// Touching a property of an unloaded form loads it, as VB does; the control
// pointers a form keeps are set by design(), so code that reaches a control
// of a form that may be unloaded calls Load() first.
#include <forms/controlarray.h>
#include <forms/propertybag.h>
#include <forms/vbconst.h>

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QWidget;
class QEventLoop;
class QMenuBar;

namespace forms {

class CommandButton;
class Menu;

class Form : public QObject {
    Q_OBJECT
    // The window handle (forms/handles.h); reading it loads the form.
    Q_PROPERTY(int hWnd READ hWnd)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit Form(QObject* parent = nullptr);
    ~Form() override;

    void Load();
    // Returns false when QueryUnload or Unload cancelled.
    bool Unload(int unloadMode = vbFormCode);
    bool isLoaded() const { return loaded_ != nullptr; }
    // Loads when needed and shows; vbModal returns once the form is hidden or
    // unloaded. owner keeps the form above that form.
    void Show(int modal = vbModeless, Form* owner = nullptr);
    void Hide();
    bool isModal() const { return modalLoop_ != nullptr; }

    // The top-level window and the client area (below any menu bar).
    QWidget* window();
    QWidget* client();
    // The window handle (forms/handles.h): loads the form; a new handle after
    // each Unload and Load.
    int32_t hWnd();

    QString Caption();
    void setCaption(const QString& c);
    OleColor BackColor();
    void setBackColor(OleColor c);
    int BorderStyle();
    void setBorderStyle(int style);
    bool ControlBox();
    void setControlBox(bool b);
    bool ShowInTaskbar();
    void setShowInTaskbar(bool b);
    bool Moveable();
    void setMoveable(bool b);
    // Above every other window.
    bool TopMost();
    void setTopMost(bool b);
    // Below every other window, never activated (a background window).
    bool KeptAtBottom();
    void setKeptAtBottom(bool b);
    // Not the program's window but the instrument's hardware (the simulated
    // boards' windows): usable while one of the program's windows is modal.
    bool OutsideModality();
    void setOutsideModality(bool b);
    // False: no title bar (a fixed dialog drawn without caption and control
    // box); the window manager then draws no frame around it either.
    bool TitleBar();
    void setTitleBar(bool b);
    bool Enabled();
    void setEnabled(bool b);
    bool Visible();
    void setVisible(bool b);
    int WindowState();
    void setWindowState(int state);
    bool KeyPreview();
    void setKeyPreview(bool b);
    const FontDesc& Font();
    void setFont(const FontDesc& f);
    int MousePointer();
    void setMousePointer(int p);
    // The form is open in a designer: its controls see user mode off (the
    // ambient UserMode of their container) and refuse run-time members.
    bool DesignMode() const { return designMode_; }
    void setDesignMode(bool b) { designMode_ = b; }

    // Window placement on the screen, in twips: the window with the frame the
    // window manager draws, from the window's show on (until the manager's
    // frame has come, by the frame extents it announces). Before a window is
    // first shown its frame is not known yet: a size given then is its client
    // area's, and the frame comes outside it.
    double Left();
    double Top();
    double Width();
    double Height();
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    void Move(double left, double top = Control::kKeep, double width = Control::kKeep,
              double height = Control::kKeep);

    // The client area in the form's scale: twips (vbTwips) or pixels (vbPixels).
    int ScaleMode();
    void setScaleMode(int mode);
    double ScaleWidth();
    double ScaleHeight();
    double scaleToPixelsX(double v);
    double scaleToPixelsY(double v);
    double pixelsToScaleX(double px);
    double pixelsToScaleY(double px);

    // The control with the keyboard focus, or nullptr.
    Control* ActiveControl();
    // Every control and menu, in the order of creation.
    const QList<Control*>& Controls();
    // The first control of that name, or nullptr.
    Control* controlNamed(const QString& name);
    CommandButton* defaultButton();
    CommandButton* cancelButton();

    void SetFocus();
    void Refresh();
    void ZOrder(int position = 0);

    // Building the design (inside design() or later).
    template <class T>
    T* add(const QString& name, Control* container = nullptr)
    {
        Load();
        auto* c = new T(*this, name, container);
        created(c);
        return c;
    }
    template <class T>
    ControlArray<T>& addArray(const QString& name, Control* container = nullptr)
    {
        Load();
        auto a = std::make_unique<ControlArray<T>>(*this, name, container);
        auto& ref = *a;
        keepArray(std::move(a));
        return ref;
    }
    // Saved properties of the form's controls (forms/propertybag.h): one bag
    // per control under its propertyKey. They belong to the form object, so
    // they outlive Unload; a control placed under a key with a bag loads it.
    // nullptr when none was saved under key.
    const PropertyBag* savedProperties(const QString& key) const;
    void setSavedProperties(const QString& key, const PropertyBag& bag);
    void clearSavedProperties() { savedProperties_.clear(); }
    // Saves the persisted properties of every control on the form into its
    // bags (controls that persist nothing leave none).
    void SaveProperties();

    // Controls.Remove: takes a control that code added at run time off the
    // form; it goes away once control returns to the event loop.
    void removeControl(Control* c) { releaseControl(c); }

    // A menu of the menu bar (parent nullptr) or an item of a menu.
    Menu* addMenu(const QString& name, const QString& caption, Menu* parent = nullptr);
    ControlArray<Menu>& addMenuArray(const QString& name, Menu* parent = nullptr);

    // The pictures the form paints on its client area itself (in its Paint),
    // each over a rectangle of client pixels, so that their lettering
    // (gdi::lettered) can be found. None by default.
    struct ShownPicture {
        QImage image;
        QRect at;
    };
    virtual std::vector<ShownPicture> shownPictures() const { return {}; }

protected:
    // The form as designed: properties and controls.
    virtual void design() {}
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {}
    virtual void Form_Unload(int& Cancel) {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}
    // Inside Form_Paint: whether this paint reaches the form's own surface.
    // False when it covers only the area of controls, as when a control
    // repaints itself (a focus or state change): a form window of the
    // original system was not painted then.
    bool paintReachesForm() const { return paintReachesForm_; }
    virtual void Form_KeyDown(int& KeyCode, int Shift) {}
    virtual void Form_KeyUp(int& KeyCode, int Shift) {}
    virtual void Form_KeyPress(int& KeyAscii) {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int Button, int Shift, double X, double Y) {}
    virtual void Form_MouseUp(int Button, int Shift, double X, double Y) {}
    virtual void Form_MouseMove(int Button, int Shift, double X, double Y) {}
    // The window manager's close (its button, Alt+F4, a close request): the
    // form unloads with vbFormControlMenu; a form without a control box stays
    // as it is. A form that closes another way (a page through its own Exit)
    // gives its own.
    virtual void windowClosing();
    // Shown modally while nobody is there to answer (the program ends on a
    // signal, forms::AnswerModalLoops): the form leaves as nobody can. The
    // window manager's close unless the form has a better answer (a save
    // dialog takes the name it proposed).
    virtual void AnswerUnasked();

private:
    friend class Control;
    friend class ControlArrayBase;
    friend class CommandButton;
    friend class Menu;
    friend class FormWindow;
    friend class FormClient;
    friend class EventRouter;
    struct Loaded;

    void keepArray(std::unique_ptr<ControlArrayBase> a);
    void registerControl(Control* c);
    static void created(Control* c);
    void releaseControl(Control* c);
    void setDefaultButton(CommandButton* b, bool on);
    void setCancelButton(CommandButton* b, bool on);
    void applyWindowFlags();
    void endModal();
    // Tears down a load that failed, without events.
    void discardLoaded();
    // Unloads every form left when the application ends.
    static void applicationEnding();
    void activationChanged(bool active);
    void resized();
    void painted(bool reachesForm = true);
    QMenuBar* menuBar();

    std::unique_ptr<Loaded> loaded_;
    std::map<QString, PropertyBag> savedProperties_; // by lower-case key
    bool loading_ = false;
    bool designMode_ = false;
    bool paintReachesForm_ = true;
    QEventLoop* modalLoop_ = nullptr;
};

// The forms that are loaded, in the order of loading (VB Forms).
QList<Form*> Forms();
// The shown forms as they lie on the screen, from the bottom up: those kept
// at the bottom first, those kept on top last, the others in the order they
// were last brought up (shown, SetFocus, ZOrder), each shown with an owner
// above that owner. It is the order the forms ask of the window manager, so
// it holds with and without one; a window the manager gives the focus on
// its own (another one closed) stays where it lies, as it does there.
QList<Form*> StackedForms();
// Unloads every loaded form, in that order; a form that an earlier one's
// unload deleted or unloaded is passed over.
void UnloadForms();

// The form whose window `window` is, or nullptr for another widget.
Form* formOfWindow(const QWidget* window);

// Lets every pending window event run, then the timers that are due (VB
// DoEvents). Returns the number of loaded forms.
int DoEvents();

// Called when a modal form has started its loop (tests answer modal forms
// this way). Without one, a modal form on a platform without a screen is
// hidden at once rather than waiting for nobody. Returns the previous one.
using ModalHandler = std::function<void(Form&)>;
ModalHandler setModalHandler(ModalHandler handler);

} // namespace forms
