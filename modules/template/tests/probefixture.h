#pragma once
// The world of a probe page's test: the page world (PageFixture) with a
// probe folder of its own, emptied at the start, probe files as the page
// writes them, and the cases of a spinner's step.
#include "pagefixture.h"
#include "probeform.h"

#include <forms/controls.h>
#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QtEndian>
#include <cstring>

namespace tmpl::test {

inline const QString kProbeFolder = QStringLiteral("C:\\Probes");

// The host path of a file in the probe folder.
inline QString probeHostPath(const QString& name)
{
    return sys::hostPath(kProbeFolder + u'\\' + name);
}

// A probe file as the page writes it; filler fills bytes 4 to 15 of each record.
inline QByteArray probeBytes(float delay, float xValue, float angle, char filler = 0)
{
    QByteArray bytes;
    auto record = [&](float v) {
        char b[16];
        std::memset(b, filler, sizeof b);
        qToLittleEndian(v, b);
        bytes.append(b, sizeof b);
    };
    for (int r = 1; r <= 13; ++r)
        record(9999.0f);
    record(delay);
    record(xValue);
    record(angle);
    return bytes;
}

// Form is the template's probe page or a module's.
template <class Form>
class ProbeFixture : public PageFixture {
protected:
    ProbeFixture()
    {
        QDir(sys::hostPath(kProbeFolder)).removeRecursively();
        setProbeFolder(kProbeFolder);
    }
    ~ProbeFixture() override { setProbeFolder(QString()); }

    void storeProbe(const char* name, float delay, float xValue, float angle, char filler = 0)
    {
        ASSERT_TRUE(testsupport::writeHostFile(probeHostPath(QString::fromLatin1(name) + QStringLiteral(".pr1")),
                                               probeBytes(delay, xValue, angle, filler)));
        testsupport::keepFuzzSeed(probeBytes(delay, xValue, angle, filler));
    }
    void reopen() { PageFixture::reopen(form); }

    // A spinner's step: the parameter's stored value, the step size chosen,
    // the handler and the page's value after it.
    struct SpinCase {
        const char* param;
        float start;
        int option; // 0 coarse, 1 medium, 2 fine
        void (ProbeForm::*spin)();
        float expected;
        float (*value)(const ProbeForm&);
    };
    static float delayOf(const ProbeForm& f) { return f.delay(); }
    static float angleOf(const ProbeForm& f) { return float(f.angle()); }
    static float xValueOf(const ProbeForm& f) { return f.xValue(); }
    // The case's step size chosen and its handler run on the open page.
    void step(const SpinCase& c)
    {
        forms::OptionButton* options[] = {form.Option1, form.Option2, form.Option3};
        options[c.option]->setValue(true);
        (form.*c.spin)();
    }

    Form form;
};

} // namespace tmpl::test
