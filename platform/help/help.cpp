#include "help/help.h"

#include <lang/table.h>

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace help {
namespace {

class Popup : public QLabel {
public:
    explicit Popup(const QString& text) : QLabel(text, nullptr, Qt::Popup | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("helpPopup"));
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setMargin(8);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMaximumWidth(420);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::ToolTipBase);
        setForegroundRole(QPalette::ToolTipText);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }
    void keyPressEvent(QKeyEvent*) override { close(); }
};

QPointer<Popup> g_popup;

} // namespace

bool showContextPopup(const QString& helpFile, int topic, std::optional<QPoint> at)
{
    closePopup();
    const std::optional<lang::TextTable> table = lang::readTable(helpFile);
    if (!table)
        return false;
    const QString text = table->value(topic);
    if (text.isEmpty())
        return false;
    g_popup = new Popup(text);
    g_popup->adjustSize();
    QPoint pos = at.value_or(QCursor::pos());
    // Keep the popup on the screen it opens on.
    if (const QScreen* screen = QGuiApplication::screenAt(pos) ? QGuiApplication::screenAt(pos)
                                                                : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() - g_popup->width())));
        pos.setY(std::clamp(pos.y(), area.top(), std::max(area.top(), area.bottom() - g_popup->height())));
    }
    g_popup->move(pos);
    g_popup->show();
    return true;
}

QWidget* currentPopup() { return g_popup.data(); }

void closePopup()
{
    if (g_popup)
        g_popup->close();
    g_popup = nullptr;
}

} // namespace help
