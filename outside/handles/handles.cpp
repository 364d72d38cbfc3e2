/*
 * Maps a control to its widget's window id and back, through the widget's forms.control property.
 */
#include "handles.h"

#include <forms/control.h>

#include <QVariant>
#include <QWidget>

namespace outside {

int32_t handleOf(const forms::Control* control)
{
    QWidget* w = control ? control->widget() : nullptr;
    return w ? int32_t(w->winId()) : 0;
}

forms::Control* controlOfHandle(int32_t handle)
{
    if (handle == 0)
        return nullptr;
    // Going through uint32_t avoids sign extension: -2 looks up 0xFFFFFFFE. Climbing the parents
    // lets an inner widget resolve to its enclosing control.
    for (QWidget* w = QWidget::find(WId(uint32_t(handle))); w; w = w->parentWidget()) {
        const QVariant v = w->property("forms.control");
        if (v.isValid())
            return qobject_cast<forms::Control*>(v.value<QObject*>());
        if (w->isWindow())
            break;
    }
    return nullptr;
}

} // namespace outside
