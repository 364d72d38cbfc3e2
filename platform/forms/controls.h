#pragma once
// The intrinsic controls with their VB behaviour: setting Value or ListIndex
// raises Click as a click does; Default and Cancel buttons answer Enter and
// Esc; lists keep item data and may be sorted.
#include <forms/control.h>

#include <QImage>
#include <QStringList>
#include <vector>

namespace forms {

class CommandButton : public Control {
    Q_OBJECT
public:
    CommandButton(Form& form, const QString& name, Control* container);

    QString Caption() const;
    void setCaption(const QString& c);
    bool Default() const { return default_; }
    void setDefault(bool b);
    bool Cancel() const { return cancel_; }
    void setCancel(bool b);
    // 0 standard, 1 graphical (shows Picture and BackColor).
    int Style() const { return style_; }
    void setStyle(int s);
    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& p);
    // Setting Value to true presses the button in code: it raises Click.
    bool Value() const { return false; }
    void setValue(bool v);
    // Raises Click as a press of the button would.
    void click();
    void copyPropertiesFrom(const Control& other) override;

protected:
    void applyColors() override;

private:
    bool default_ = false;
    bool cancel_ = false;
    int style_ = 0;
    QImage picture_;
};

class Label : public Control {
    Q_OBJECT
public:
    Label(Form& form, const QString& name, Control* container);

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    int Alignment() const { return alignment_; }
    void setAlignment(int a);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool b);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool b);
    // 0 transparent, 1 opaque.
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int s);
    // 0 none, 1 fixed single.
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);
    void setFont(const FontDesc& f) override;
    void copyPropertiesFrom(const Control& other) override;

protected:
    bool clicksOnMouseUp() const override { return true; }
    void applyColors() override;

private:
    void fit();
    void applyWrap();
    QString caption_;
    int alignment_ = vbLeftJustify;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    int backStyle_ = 1;
    int borderStyle_ = 0;
};

class TextBox : public Control {
    Q_OBJECT
public:
    TextBox(Form& form, const QString& name, Control* container);

    QString Text() const;
    void setText(const QString& t);
    int SelStart() const;
    void setSelStart(int s);
    int SelLength() const;
    void setSelLength(int n);
    QString SelText() const;
    void setSelText(const QString& t);
    int MaxLength() const;
    void setMaxLength(int n);
    bool Locked() const;
    void setLocked(bool b);
    QString PasswordChar() const { return passwordChar_; }
    void setPasswordChar(const QString& c);
    int Alignment() const { return alignment_; }
    void setAlignment(int a);
    void copyPropertiesFrom(const Control& other) override;

signals:
    void Change();

private:
    QString passwordChar_;
    int alignment_ = vbLeftJustify;
};

// A frame groups and holds controls; its children are placed in twips.
class Frame : public Control {
    Q_OBJECT
public:
    Frame(Form& form, const QString& name, Control* container);

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);

    double scaleToPixelsX(double v) const override { return v / kTwipsPerPixel; }
    double scaleToPixelsY(double v) const override { return v / kTwipsPerPixel; }
    double pixelsToScaleX(double px) const override { return px * kTwipsPerPixel; }
    double pixelsToScaleY(double px) const override { return px * kTwipsPerPixel; }

protected:
    bool clicksOnMouseUp() const override { return true; }

private:
    QString caption_;
    int borderStyle_ = 1;
};

// Option buttons of one container exclude each other.
class OptionButton : public Control {
    Q_OBJECT
public:
    OptionButton(Form& form, const QString& name, Control* container);

    QString Caption() const;
    void setCaption(const QString& c);
    bool Value() const;
    // Setting true clears the other options of the container and raises Click.
    void setValue(bool v);
    // 0 standard, 1 graphical (a button showing Picture, pressed while Value is true).
    int Style() const { return style_; }
    void setStyle(int s);
    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& p);
    void copyPropertiesFrom(const Control& other) override;

protected:
    void applyColors() override;

private:
    int style_ = 0;
    QImage picture_;
};

class CheckBox : public Control {
    Q_OBJECT
public:
    CheckBox(Form& form, const QString& name, Control* container);

    QString Caption() const;
    void setCaption(const QString& c);
    // vbUnchecked, vbChecked, vbGrayed. A change raises Click.
    int Value() const;
    void setValue(int v);
    void copyPropertiesFrom(const Control& other) override;
};

// The list behaviour ComboBox and ListBox share.
class ListControl : public Control {
    Q_OBJECT
public:
    // index -1 appends (or, when Sorted, inserts in order).
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return int(items_.size()); }
    QString List(int index) const;
    void setList(int index, const QString& text);
    int32_t ItemData(int index) const;
    void setItemData(int index, int32_t data);
    // The index of the item added last.
    int NewIndex() const { return newIndex_; }
    int ListIndex() const;
    // Selects an item (-1 none); a change raises Click.
    void setListIndex(int index);
    bool Sorted() const { return sorted_; }
    void setSorted(bool b);
    void copyPropertiesFrom(const Control& other) override;

protected:
    ListControl(Form& form, const QString& name, Control* container);
    virtual void insertRow(int index, const QString& text) = 0;
    virtual void removeRow(int index) = 0;
    virtual void clearRows() = 0;
    virtual void setRowText(int index, const QString& text) = 0;
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int index) = 0;
    // A selection made by the user.
    void userSelected();
    void checkIndex(int index) const;

    struct Item {
        QString text;
        int32_t data = 0;
    };
    std::vector<Item> items_;
    int newIndex_ = -1;
    bool sorted_ = false;
    bool settingInCode_ = false;
};

class ComboBox : public ListControl {
    Q_OBJECT
public:
    ComboBox(Form& form, const QString& name, Control* container);

    // 0 drop-down combo (editable), 1 simple combo, 2 drop-down list.
    int Style() const { return style_; }
    void setStyle(int s);
    QString Text() const;
    void setText(const QString& t);
    void copyPropertiesFrom(const Control& other) override;

signals:
    void Change();

protected:
    void insertRow(int index, const QString& text) override;
    void removeRow(int index) override;
    void clearRows() override;
    void setRowText(int index, const QString& text) override;
    int currentRow() const override;
    void setCurrentRow(int index) override;

private:
    int style_ = 0;
    QPointer<QWidget> connectedEdit_;
};

class ListBox : public ListControl {
    Q_OBJECT
public:
    ListBox(Form& form, const QString& name, Control* container);

    QString Text() const;
    bool Selected(int index) const;
    void setSelected(int index, bool b);
    int TopIndex() const;
    void setTopIndex(int index);

protected:
    void insertRow(int index, const QString& text) override;
    void removeRow(int index) override;
    void clearRows() override;
    void setRowText(int index, const QString& text) override;
    int currentRow() const override;
    void setCurrentRow(int index) override;
};

// Shows a picture, at its own size or stretched over the control.
class Image : public Control {
    Q_OBJECT
public:
    Image(Form& form, const QString& name, Control* container);

    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& p);
    bool Stretch() const { return stretch_; }
    void setStretch(bool b);
    void copyPropertiesFrom(const Control& other) override;

protected:
    bool clicksOnMouseUp() const override { return true; }

private:
    friend class ImageWidget;
    QImage picture_;
    bool stretch_ = false;
};

// A line drawn on its container (windowless in VB: below the windowed
// controls, never takes the mouse). Coordinates in the container's scale.
class Line : public Control {
    Q_OBJECT
public:
    Line(Form& form, const QString& name, Control* container);

    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void setX1(double v);
    void setY1(double v);
    void setX2(double v);
    void setY2(double v);
    OleColor BorderColor() const { return borderColor_; }
    void setBorderColor(OleColor c);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);
    // 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot.
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);
    void copyPropertiesFrom(const Control& other) override;

private:
    friend class LineWidget;
    void place();
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    OleColor borderColor_ = 0x80000008;
    int borderWidth_ = 1;
    int borderStyle_ = 1;
};

class Shape : public Control {
    Q_OBJECT
public:
    Shape(Form& form, const QString& name, Control* container);

    // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square.
    int ShapeKind() const { return shape_; }
    void setShapeKind(int s);
    // 0 solid, 1 transparent (the other hatch styles draw as solid).
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int s);
    OleColor FillColor() const { return fillColor_; }
    void setFillColor(OleColor c);
    // 0 transparent, 1 opaque (BackColor behind the fill).
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int s);
    OleColor BorderColor() const { return borderColor_; }
    void setBorderColor(OleColor c);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);
    void copyPropertiesFrom(const Control& other) override;

private:
    friend class ShapeWidget;
    int shape_ = 0;
    int fillStyle_ = 1;
    OleColor fillColor_ = 0;
    int backStyle_ = 0;
    OleColor borderColor_ = 0x80000008;
    int borderWidth_ = 1;
    int borderStyle_ = 1;
};

// Text with "&" marks as the VB controls show it: the marks removed, "&&" as "&".
QString withoutMnemonics(const QString& caption);

} // namespace forms
