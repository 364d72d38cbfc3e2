#include "ports/simulation.h"

#include <registry/key.h>
#include <system/dataroot.h>
#include <system/settings.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>

#include <mutex>

namespace ports {

namespace {
double configuredProbeDelayUs()
{
    const QSettings s(sys::settingsFile(), QSettings::IniFormat);
    bool ok = false;
    const double v = s.value(QStringLiteral("Simulation/ProbeDelay")).toDouble(&ok);
    return ok && v >= 0 && v <= Simulation::kMaxProbeDelayUs ? v : Simulation::kDefaultProbeDelayUs;
}

// The specimen settings.ini names: nullptr for the position-free block.
std::shared_ptr<const Specimen> configuredSpecimen()
{
    const QSettings s(sys::settingsFile(), QSettings::IniFormat);
    const QString name = s.value(QLatin1String(kSpecimenSetting)).toString().trimmed();
    if (name.compare(QLatin1String(kBlockSpecimen), Qt::CaseInsensitive) == 0)
        return nullptr;
    QString text = Specimen::defaultText();
    if (!name.isEmpty()) {
        QFile f(QDir(sys::dataRoot()).filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            qWarning("simulation: cannot read the specimen %s; the position-free block stands in",
                     qPrintable(f.fileName()));
            return nullptr;
        }
        text = QString::fromUtf8(f.readAll());
    }
    QString error;
    auto specimen = Specimen::parse(text, &error);
    if (!specimen) {
        qWarning("simulation: the specimen %s: %s; the position-free block stands in", qPrintable(name),
                 qPrintable(error));
        return nullptr;
    }
    return std::make_shared<const Specimen>(std::move(*specimen));
}

// What the stand-in handed over last, for the simulations made after it.
struct Handed {
    std::mutex m;
    ProbePose pose;
    QString module;
    std::vector<Simulation*> simulations;
};
Handed& handed()
{
    static Handed* h = new Handed; // outlives every simulation
    return *h;
}

// How each module's probe sends: a straight beam, an angle beam or a TOFD
// pair, and the key its settings are stored under.
struct ModuleProbe {
    const char* library;
    const char* key;
    enum { Straight, Angle, Tofd } kind;
};
constexpr ModuleProbe kModuleProbes[] = {
    {"Quolan06", "Quolan", ModuleProbe::Angle},   {"Marnix06", "Marnix", ModuleProbe::Angle},
    {"Halvern06", "Halvern", ModuleProbe::Angle}, {"Brisel06", "Brisel", ModuleProbe::Angle},
    {"Trask06", "Nozzle", ModuleProbe::Angle},    {"Golith06", "Planar", ModuleProbe::Angle},
    {"Calden06", "Expert", ModuleProbe::Angle},   {"Pesko06", "Tofd", ModuleProbe::Tofd},
};

double storedNumber(const QString& key, const char* name, double fallback)
{
    bool ok = false;
    const double v = reg::readString(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Sorvik2006\\") + key,
                                     QString::fromLatin1(name))
                         .value_or(QString())
                         .trimmed()
                         .toDouble(&ok);
    return ok ? v : fallback;
}
} // namespace

Simulation::Simulation()
{
    TestBlock::Parameters block = block_.parameters();
    block.probeDelayUs = configuredProbeDelayUs();
    block_.setParameters(block);
    block_.setSpecimen(configuredSpecimen());
    digitizer_.setEchoSource(&block_);
    digitizer_.setPulserReceiver(&pr_);
    attach(module_, ModuleBoard::kDefaultBase);
    attach(digitizer_, digitizer::kDefaultBase);
    attach(pr_, PulserReceiverBoard::kDefaultBase);
    attach(speaker_, PcSpeaker::kDefaultBase);
    Handed& h = handed();
    std::lock_guard lock(h.m);
    block_.setPose(h.pose);
    block_.setBeam(beamOfModule(h.module));
    h.simulations.push_back(this);
}

Simulation::~Simulation()
{
    Handed& h = handed();
    std::lock_guard lock(h.m);
    std::erase(h.simulations, this);
}

void Simulation::setProbePose(const ProbePose& pose) { block_.setPose(pose); }

void Simulation::setRunningModule(const QString& library) { block_.setBeam(beamOfModule(library)); }

Beam Simulation::beamOfModule(const QString& library)
{
    for (const ModuleProbe& m : kModuleProbes) {
        if (library.compare(QLatin1String(m.library), Qt::CaseInsensitive) != 0)
            continue;
        const QString key = QLatin1String(m.key);
        Beam b;
        b.angleDeg = std::clamp(storedNumber(key, "ProbeAngle", 45), 0.0, 85.0);
        if (m.kind == ModuleProbe::Tofd)
            b.tofdSeparationMm = std::max(1.0, storedNumber(key, "Base2", 260));
        return b;
    }
    return {};
}

Simulation* simulation() { return dynamic_cast<Simulation*>(&bus().backend()); }

void handProbePose(const ProbePose& pose)
{
    Handed& h = handed();
    std::lock_guard lock(h.m);
    h.pose = pose;
    for (Simulation* s : h.simulations)
        s->setProbePose(pose);
}

void handRunningModule(const QString& library)
{
    Handed& h = handed();
    std::lock_guard lock(h.m);
    h.module = library;
    for (Simulation* s : h.simulations)
        s->setRunningModule(library);
}

QString installDefaultSpecimen()
{
    QSettings s(sys::settingsFile(), QSettings::IniFormat);
    if (s.contains(QLatin1String(kSpecimenSetting)))
        return {};
    const QString file = QDir(sys::dataRoot()).filePath(QLatin1String(kDefaultSpecimenFile));
    if (!QFile::exists(file)) {
        QSaveFile out(file);
        const QByteArray text = Specimen::defaultText().toUtf8();
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
            return QStringLiteral("cannot write %1").arg(file);
    }
    s.setValue(QLatin1String(kSpecimenSetting), QLatin1String(kDefaultSpecimenFile));
    s.sync();
    return s.status() == QSettings::NoError ? QString() : QStringLiteral("cannot write %1").arg(sys::settingsFile());
}

QString standardPortName(uint16_t port, Direction direction)
{
    static const Simulation names;
    return names.portName(port, direction);
}

} // namespace ports
