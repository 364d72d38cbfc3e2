#pragma once
// What the tests of saving a scan from a module's window share: the files of
// the module's results folder on the host, the save dialog's name box and
// buttons, and the window's own save killed at random points.
#include "killsave.h"
#include "recordinginstrument.h"

#include <moduleclass.h>
#include <moduledecl.h>

#include <com/create.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <system/paths.h>
#include <testsupport/diskwrites.h>
#include <testsupport/hostfiles.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace tmpl::test {

// A scan saved as the operator saves it: `ask` asks for the save (its hot
// key) and the dialog's offered name is taken. The file's path as the module
// names it; empty unless the folder then holds that one scan.
inline QString savedWithTheOfferedName(forms::test::Harness& harness, const std::function<void()>& ask,
                                       const QString& folder)
{
    harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK"))); });
    ask();
    EXPECT_EQ(harness.modalPending(), 0u);
    const QStringList files = QDir(sys::hostPath(folder)).entryList({QStringLiteral("*.t06")}, QDir::Files);
    if (files.size() != 1)
        return {};
    return folder.endsWith(u'\\') ? folder + files[0] : folder + u'\\' + files[0];
}

// The operator's save through the window killed at random points
// (killsave.h): `version` makes the window's next save write version n % 2 of
// the file, `ask` asks for the save (its key or button), the name is typed
// into the dialog and the old file of that name replaced, over and over.
// After each kill the file of that name is one of the two versions and opens
// with readable(); after the next save the folder holds that file and nothing
// else. The window must hold a scan; the folder must be empty.
inline void killDuringWindowSaves(forms::test::Harness &harness,
                                  const QString &folder, const QString &name,
                                  const std::function<void()> &ask,
                                  const std::function<bool()> &readable,
                                  const std::function<void(int)> &version) {
  const QString file =
      folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
  auto saveAs =
      [&](int n, bool replacing) {
        version(n);
        harness.whenModal([&](forms::Form& dialog) {
            qobject_cast<forms::TextBox*>(dialog.controlNamed(QStringLiteral("edt1152")))->setText(name);
            forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
        });
        if (replacing)
          harness.boxes().answer(forms::vbYes);
        ask();
      };
  // The run the kills end finds the file a killed run left (or none).
  saveAs(0, inKilledRun() && QFile::exists(sys::hostPath(file)));
  ASSERT_EQ(harness.modalPending(), 0u) << "the save dialog did not show";
  ASSERT_EQ(harness.boxes().pending(), 0u);
  killDuringSaves(
      file, [&](int n) { saveAs(n, true); }, readable, killCount(20));
  EXPECT_EQ(harness.boxes().pending(), 0u)
      << "the old file was not offered to be replaced";
}

// The window's saves as two versions: the instrument's first pulser value
// (the file's values) is n % 2.
inline std::function<void(int)>
pulserVersions(RecordingInstrument &instrument) {
  return [&instrument](int n) { instrument.prValues[0] = float(n % 2); };
}

// The operator's save (ask: its key or button) killed at random points
// (killDuringWindowSaves), the file KILLED.t06 in the folder (made empty
// first) opened after each kill by the module's Reader (ReaderT), with no
// window; `version` as there (pulserVersions for a window that saves the
// instrument's values).
template <class ReaderT>
void expectKilledSavesLeaveAWholeFile(forms::test::Harness &harness,
                                      const QString &folder,
                                      const std::function<void()> &ask,
                                      const std::function<void(int)> &version) {
  if (!inKilledRun()) {
    QDir(sys::hostPath(folder)).removeRecursively();
    QDir().mkpath(sys::hostPath(folder));
  }
  const QString name = QStringLiteral("KILLED.t06");
  const QString file =
      folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
  Module &module = thisModule();
  const auto shown = std::exchange(module.showPostProcessing, nullptr);
  killDuringWindowSaves(
      harness, folder, name, ask,
      [&] {
        auto reader = com::make<ReaderT>();
        QString opened = file;
        return bool(reader->LoadFromFile(opened));
      },
      version);
  module.showPostProcessing = shown;
}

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

    // expectKilledSavesLeaveAWholeFile in this folder.
    template <class ReaderT>
    void expectKilledSavesLeaveAWholeFile(
        forms::test::Harness &harness, const std::function<void()> &ask,
        const std::function<void(int)> &version) const {
      test::expectKilledSavesLeaveAWholeFile<ReaderT>(harness, m_folder, ask,
                                                      version);
    }

    // The files in the results folder on the host (none while it is missing).
    qsizetype filesSaved() const { return QDir(sys::hostPath(m_folder)).entryList(QDir::Files).size(); }

    // The save asked for through the dialog: it offers `name`; while it shows,
    // whileShown checks the window and a second request is dropped (no second
    // dialog); OK writes the file. The file's bytes.
    QByteArray saveThroughTheDialog(forms::test::Harness& harness, const QString& name,
                                    const std::function<void()>& save,
                                    const std::function<void()>& whileShown) const
    {
        harness.whenModal([&](forms::Form& dialog) {
            EXPECT_EQ(nameBox(dialog).Text(), name);
            whileShown();
            save();
            press(dialog, "cmdOK");
        });
        save();
        EXPECT_EQ(harness.modalPending(), 0u);
        return bytesOf(name);
    }

    // The save dialog cancelled: save asks for the save; no file is written.
    void expectCancelWritesNothing(forms::test::Harness& harness, const std::function<void()>& save) const
    {
        const qsizetype before = filesSaved();
        harness.whenModal([](forms::Form& dialog) { press(dialog, "cmdCancel"); });
        save();
        EXPECT_EQ(filesSaved(), before) << "cancel writes nothing";
    }

    // The save asked for again and the offered name taken: the file `name` is written.
    void expectSavedAgainAs(forms::test::Harness& harness, const QString& name,
                            const std::function<void()>& save) const
    {
        harness.whenModal([](forms::Form& dialog) { press(dialog, "cmdOK"); });
        save();
        EXPECT_TRUE(QFile::exists(hostOf(name))) << "saved again";
    }

    // A save over an old file of that name onto a disk that fills once room
    // more bytes are written in the folder: prepare opens the window (and
    // records), save asks for the save; the operator names the file and
    // replaces it. The warning, under title, names the file and says the
    // disk is full, and the old file keeps its bytes.
    void saveOverTheOldFileOntoAFullDisk(forms::test::Harness& harness, const QString& name,
                                         const std::function<void()>& prepare, const std::function<void()>& save,
                                         const QString& title = QStringLiteral("Sorvik 2006"),
                                         int64_t room = 0) const
    {
        ASSERT_TRUE(testsupport::writeHostFile(hostOf(name), "the old scan"));
        prepare();
        std::optional<testsupport::FullDisk> full;
        harness.whenModal([&](forms::Form& dialog) {
            nameBox(dialog).setText(name);
            press(dialog, "cmdOK");
            full.emplace(sys::hostPath(m_folder), room);
        });
        harness.boxes().answer(forms::vbYes); // replace it
        harness.boxes().answer(forms::vbOK);  // the warning
        const size_t before = harness.boxes().shown().size();
        save();
        full.reset();
        ASSERT_EQ(harness.boxes().shown().size(), before + 2);
        const forms::MessageBoxRequest& warning = harness.boxes().shown()[before + 1];
        EXPECT_EQ(warning.title, title);
        EXPECT_TRUE(warning.prompt.contains(m_folder + name)) << warning.prompt.toStdString();
        EXPECT_TRUE(warning.prompt.contains(QStringLiteral("Disk full"))) << warning.prompt.toStdString();
        EXPECT_EQ(bytesOf(name), QByteArray("the old scan"));
    }

private:
    QString m_folder;
};

} // namespace tmpl::test
