#pragma once
// The common controls the forms use: a status bar along the bottom of its
// form with text panels, and an image list that holds pictures by index
// (from 1) or key.
#include <forms/control.h>

#include <QImage>
#include <vector>

class QLabel;

namespace forms {

class StatusBar : public Control {
    Q_OBJECT
public:
    StatusBar(Form& form, const QString& name, Control* container);

    // Panels count from 1; the bar starts with one.
    int PanelCount() const { return int(panels_.size()); }
    void AddPanel(const QString& text = {});
    QString PanelText(int index) const;
    void setPanelText(int index, const QString& text);
    double PanelWidth(int index) const;
    void setPanelWidth(int index, double width);
    // Style 1 shows SimpleText across the whole bar instead of the panels.
    int Style() const { return style_; }
    void setStyle(int s);
    QString SimpleText() const { return simpleText_; }
    void setSimpleText(const QString& t);

protected:
    void clientResized() override;

private:
    friend class StatusBarWidget;
    void checkPanel(int index) const;
    void arrange();
    struct Panel {
        QLabel* label;
        int widthPx;
    };
    std::vector<Panel> panels_;
    QLabel* simple_;
    int style_ = 0;
    QString simpleText_;
};

class ImageList : public Control {
    Q_OBJECT
public:
    ImageList(Form& form, const QString& name, Control* container);

    int Count() const { return int(images_.size()); }
    // Adds a picture at index (1-based; 0 appends) with an optional key.
    void Add(const QImage& picture, const QString& key = {}, int index = 0);
    void Remove(int index);
    void Clear();
    // The picture by index from 1 (error 35600 when out of range) or by key (35601).
    const QImage& Picture(int index) const;
    const QImage& Picture(const QString& key) const;
    QString Key(int index) const;
    int ImageWidth() const { return width_; }
    int ImageHeight() const { return height_; }
    void setImageWidth(int w) { width_ = w; }
    void setImageHeight(int h) { height_ = h; }

private:
    struct Entry {
        QImage picture;
        QString key;
    };
    std::vector<Entry> images_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace forms
