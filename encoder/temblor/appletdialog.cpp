/*
 * Common base of the applet's modal dialogs: it gives them one look and a blocking run whose
 * result stays Cancel until an end sets another.
 */
#include "appletdialog.h"

#include "encoderlistdlg.h"

#include <QTimer>
#include <QWidget>

namespace temblor {

forms::FontDesc dialogFont(float fontSize)
{
    forms::FontDesc font;
    font.Name = QStringLiteral("MS Sans Serif");
    font.Size = fontSize;
    return font;
}

forms::FontDesc designDialogFrame(forms::Form& dialog, const QString& caption, float fontSize)
{
    const forms::FontDesc font = dialogFont(fontSize);
    dialog.setFont(font);
    dialog.setCaption(caption);
    dialog.setBorderStyle(forms::vbFixedDialog);
    dialog.setShowInTaskbar(false);
    return font;
}

int AppletDialog::runModal(const std::function<void()>& whenShown)
{
    m_result = IDCANCEL;
    m_ending = false;
    Load();
    // Queued before the modal show blocks, so that the modal event loop can run it.
    QTimer::singleShot(0, window(), whenShown);
    Show(forms::vbModal);
    if (isLoaded())
        Unload();
    return m_result;
}

void AppletDialog::end(int result)
{
    if (!isLoaded() || m_ending)
        return;
    m_result = result;
    // Set before Unload, so that a query-unload handler can tell this from the close box.
    m_ending = true;
    Unload();
    m_ending = false;
}

} // namespace temblor
