#pragma once
// What the tests of saving a scan from a module's window share: the files of
// the module's results folder on the host, and the save dialog's name box and
// buttons.
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <utility>

namespace tmpl::test {

class SavedScans {
protected:
    // The folder as the module names it, with its closing backslash.
    explicit SavedScans(QString folder) : m_folder(std::move(folder)) {}

    QString hostOf(const QString& name) const { return sys::hostPath(m_folder + name); }
    QByteArray bytesOf(const QString& name) const { return testsupport::readHostFile(hostOf(name)); }

    static forms::TextBox& nameBox(forms::Form& dialog)
    {
        return *qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")));
    }
    static void press(forms::Form& dialog, const char* button)
    {
        forms::test::click(*dialog.controlNamed(QString::fromLatin1(button)));
    }
    // One of the 51 pulser values that close a saved file.
    static float prValue(const QByteArray& file, int index)
    {
        return qFromLittleEndian<float>(file.constData() + file.size() - 204 + index * 4);
    }

private:
    QString m_folder;
};

} // namespace tmpl::test
