/*
 * Keeps one optional confinement rectangle that code moves and mouse moves both obey. Setting it
 * pulls the cursor in at once, and an application-wide event filter then corrects later mouse
 * moves.
 */
#include "cursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <algorithm>

namespace forms {

namespace {

std::optional<QRect> g_clip;

QPoint clamped(QPoint p)
{
    if (!g_clip)
        return p;
    // QRect's right and bottom are the last pixels inside, so left 100 with width 50 clamps x to
    // 100 through 149.
    return {std::clamp(p.x(), g_clip->left(), g_clip->right()), std::clamp(p.y(), g_clip->top(), g_clip->bottom())};
}

// Puts a mouse that left the confinement back inside; the event itself goes on.
class ClipFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (g_clip && e->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            if (!g_clip->contains(at))
                QCursor::setPos(clamped(at));
        }
        return QObject::eventFilter(watched, e);
    }
};

ClipFilter* g_filter = nullptr;

} // namespace

QPoint GetCursorPos() { return QCursor::pos(); }

void SetCursorPos(QPoint screen) { QCursor::setPos(clamped(screen)); }

void ClipCursor(std::optional<QRect> screen)
{
    // An empty rectangle has its right below its left or its bottom below its top, bounds
    // std::clamp must not get.
    if (screen && screen->isEmpty())
        screen.reset();
    g_clip = screen;
    if (g_clip) {
        // Installed once and kept, idle while no clip is set; without an application object yet, a
        // later call installs it.
        if (!g_filter && QCoreApplication::instance()) {
            g_filter = new ClipFilter;
            g_filter->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(g_filter);
        }
        const QPoint now = QCursor::pos();
        if (!g_clip->contains(now))
            QCursor::setPos(clamped(now));
    }
}

std::optional<QRect> CursorClip() { return g_clip; }

} // namespace forms
