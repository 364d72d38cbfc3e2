#pragma once
// What the tests of a module's data file start from: the module on clean
// settings with no wizard and the post-processing window recorded by the file
// title it opens, its Inspector started with the date 5-Mar-2024, scripted
// message boxes, and the two files the tests write removed first.
#include <inspector.h>
#include <moduleclass.h>
#include <reader.h>

#include <com/create.h>
#include <forms/msgbox.h>
#include <forms/testing.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>
#include <vb/array.h>
#include <vb/block.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <memory>

namespace tmpl::test {

// InspectorT is the module's Inspector class, built without arguments.
template <class InspectorT>
class DataFileTest : public ::testing::Test {
protected:
    DataFileTest(Module& module, QString file, QString other) : module_(module), file_(std::move(file))
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        module_.resetContext();
        module_.showWizard = nullptr;
        module_.showPostProcessing = [this](Reader& r) {
            windows << r.fileTitle();
            return true;
        };
        inspector = com::make<InspectorT>();
        inspector->Start();
        inspector->Date()->setValue(QStringLiteral("5-Mar-2024"));
        pr.redim(0, 50);
        QFile::remove(sys::hostPath(file_));
        QFile::remove(sys::hostPath(other));
    }
    ~DataFileTest() override
    {
        forms::setMessageResponder(previousBoxes);
        module_.resetContext();
    }

    // The bytes of the file the Inspector saved as name (each also a seed of
    // the Reader's fuzz target, as is every file a test writes).
    QByteArray saveAs(const QString& name, const vb::Array<uint8_t>& image, const vb::Array<uint8_t>& defects)
    {
        inspector->SaveDataFile(name, image, image.isAllocated() ? image.count() : 0, defects,
                                defects.isAllocated() ? defects.count() : 0, pr);
        const QByteArray bytes = testsupport::readHostFile(sys::hostPath(name));
        testsupport::keepFuzzSeed(bytes);
        return bytes;
    }
    static void writeFile(const QByteArray& bytes, const QString& name)
    {
        testsupport::keepFuzzSeed(bytes);
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(name), bytes));
    }
    void writeFile(const QByteArray& bytes) const { writeFile(bytes, file_); }
    static bool load(Reader& reader, QString name) { return bool(reader.LoadFromFile(name)); }
    bool load(Reader& reader) const { return load(reader, file_); }

    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    std::shared_ptr<forms::test::MessageBoxes> boxes = std::make_shared<forms::test::MessageBoxes>();
    std::shared_ptr<forms::MessageResponder> previousBoxes = forms::setMessageResponder(boxes);
    com::Ref<InspectorT> inspector;
    vb::Array<float> pr;
    QStringList windows;

private:
    Module& module_;
    QString file_;
};

} // namespace tmpl::test
