#pragma once
// The colour-scale panel: three buttons over the scale strip with its
// rulers. The operator sets the number of colours in a small dialog and the
// origin and interval by dragging on the strip, the cursor held to it and the
// host's windows disabled meanwhile.
#include "palette.h"

#include <gdi/indexedimage.h>

#include <QFont>
#include <QFrame>
#include <QImage>
#include <memory>

class QPushButton;

namespace lornet {

class CLornetCtrl;
class CColorCountDialog;
struct RulerSettings;

// A printf-style number format "%0<width>.<precision>f", and what follows it.
struct NumberFormat {
    int width = 1;
    int precision = 0;
    QString suffix;
    QString format(double value) const;
};

class CScalePanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 25;
    static constexpr int kStripHeight = 25;
    static constexpr int kCountCommand = 0x1000, kOriginCommand = 0x1001, kIntervalCommand = 0x1002;

    // Creates the window at `place` (pixels of the parent's client area).
    CScalePanel(CLornetCtrl& owner, QWidget* parent, const QRect& place, bool border);
    ~CScalePanel() override;

    void RefreshScale();
    void RedrawPanel();
    void SetLanguage(int32_t langDll);
    // The dialog's message: the number of colours while it spins.
    int OnSetCount(int count);
    void OnCommand(int id);

    // What the panel shows, for its users and tests.
    bool wide() const { return m_wide; }
    QRect scaleRect() const { return m_scaleRect; } // area coordinates
    QRect dragRect() const { return m_dragRect; }   // client coordinates
    QPoint clientOrigin() const { return contentsRect().topLeft(); }
    bool originDrag() const { return m_originDrag; }
    bool intervalDrag() const { return m_intervalDrag; }
    const QImage& areaSurface() const { return m_areaSurface; }
    const QImage& scaleSurface() const { return m_scaleSurface; }
    const gdi::IndexedImage& bits() const { return m_bits; }
    QPushButton* countButton() const { return m_countButton; }
    QPushButton* originButton() const { return m_originButton; }
    QPushButton* intervalButton() const { return m_intervalButton; }
    CColorCountDialog& dialog() const { return *m_dialog; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void FillColorEntries();
    void FillPixels();
    void DrawScale();
    void DrawRulers();
    void UpdateCaptions();
    void drawRuler(const RulerSettings& ruler, bool top);
    NumberFormat stepFormat(const RulerSettings& ruler) const;

    int k() const { return m_wide ? 2 : 1; }
    bool shadow() const;
    bool dragging() const { return m_originDrag || m_intervalDrag; }
    void startDrag(bool origin);
    void dragMoveTo(QPoint client);
    void cursorMovedTo(QPoint screen);
    void acceptDrag();
    void cancelDrag();
    void disableHost();
    void restoreHost();
    void focusParent();

    int32_t m_langDll = 0;
    bool m_border = false;
    const ColorTable* m_colors;
    CLornetCtrl* m_owner;
    QRect m_dragRect;
    int32_t m_savedValue = 0;
    std::unique_ptr<CColorCountDialog> m_dialog;
    uint32_t m_faceColor = 0;
    QRect m_areaRect;
    QRect m_scaleRect;
    bool m_wide = false;
    QPushButton* m_originButton = nullptr;
    QPushButton* m_countButton = nullptr;
    QPushButton* m_intervalButton = nullptr;
    QFont m_buttonFont;
    QString m_originLabel, m_intervalLabel, m_countLabel;
    NumberFormat m_topStepFormat, m_bottomStepFormat;
    bool m_originDrag = false;
    bool m_intervalDrag = false;
    gdi::IndexedImage m_bits;
    QImage m_areaSurface;
    QImage m_workSurface;
    QImage m_scaleSurface;
};

} // namespace lornet
