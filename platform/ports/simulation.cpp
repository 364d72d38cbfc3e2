/*
 * Assembles the simulated boards into one bus backend and keeps the probe's pose and beam the same
 * across all simulations of the process. The constructor reads the probe delay and specimen from
 * the settings, wires the boards together and registers the object in a shared list. The hand
 * functions store the latest value and pass it to each listed simulation, under the same mutex
 * that guards joining and leaving the list.
 */
#include "ports/simulation.h"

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
    // A missing or non-numeric entry leaves ok false, and a NaN fails the comparisons, so these
    // take the default too.
    return ok && v >= 0 && v <= Simulation::kMaxProbeDelayUs ? v : Simulation::kDefaultProbeDelayUs;
}

// The specimen settings.ini names: nullptr for the position-free block,
// with `note` saying why where one was named and could not be taken.
std::shared_ptr<const Specimen> configuredSpecimen(QString& note)
{
    const QSettings s(sys::settingsFile(), QSettings::IniFormat);
    const QString name = s.value(QLatin1String(kSpecimenSetting)).toString().trimmed();
    if (name.compare(QLatin1String(kBlockSpecimen), Qt::CaseInsensitive) == 0)
        return nullptr;
    const auto refused = [&](const QString& why) -> std::shared_ptr<const Specimen> {
        note = QStringLiteral("The specimen %1 %2; the position-free block stands in.").arg(name, why);
        qWarning("simulation: %s", qPrintable(note));
        return nullptr;
    };
    // With no name given, this built-in text is parsed and bytes stays empty, so the size check at
    // the end passes.
    QString text = Specimen::defaultText();
    QByteArray bytes;
    if (!name.isEmpty()) {
        QFile f(QDir(sys::dataRoot()).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return refused(QStringLiteral("cannot be read"));
        // Read no further than a specimen may reach: what lies beyond is refused.
        bytes = f.read(Specimen::kMaxFileBytes + 1);
        text = QString::fromUtf8(bytes);
    }
    QString error;
    auto specimen = Specimen::parse(text, &error);
    if (!specimen)
        return refused(QStringLiteral("is refused (%1)").arg(error));
    // The parser counts characters, fewer than the bytes of a file with any
    // non-ASCII text: a file cut at its bound may still parse.
    if (bytes.size() > Specimen::kMaxFileBytes)
        return refused(QStringLiteral("is refused (the file goes on past %1 bytes)").arg(Specimen::kMaxFileBytes));
    return std::make_shared<const Specimen>(std::move(*specimen));
}

// What the stand-in handed over last, for the simulations made after it.
struct Handed {
    // Guards all the fields below, and is held through a whole handover.
    std::mutex m;
    ProbePose pose;
    Beam beam;
    // Not owned: each simulation enters itself when constructed and removes itself when destroyed.
    std::vector<Simulation*> simulations;
};
// The object is not deleted, because the static simulation in standardPortName() is destroyed at
// program exit and its destructor still needs this mutex and list.
Handed& handed()
{
    static Handed* h = new Handed; // outlives every simulation
    return *h;
}
} // namespace

Simulation::Simulation()
{
    TestBlock::Parameters block = block_.parameters();
    block.probeDelayUs = configuredProbeDelayUs();
    block_.setParameters(block);
    block_.setSpecimen(configuredSpecimen(specimenNote_));
    digitizer_.setEchoSource(&block_);
    digitizer_.setPulserReceiver(&pr_);
    attach(module_, ModuleBoard::kDefaultBase);
    attach(digitizer_, digitizer::kDefaultBase);
    attach(pr_, PulserReceiverBoard::kDefaultBase);
    attach(speaker_, PcSpeaker::kDefaultBase);
    Handed& h = handed();
    // Taking the last pose and beam and joining the list happen under one lock; otherwise a
    // handover between the two would be missed.
    std::lock_guard lock(h.m);
    block_.setPose(h.pose);
    block_.setBeam(h.beam);
    h.simulations.push_back(this);
}

Simulation::~Simulation()
{
    Handed& h = handed();
    // Waits for a running handover to finish, so none reaches block_ once the members are being
    // destroyed.
    std::lock_guard lock(h.m);
    std::erase(h.simulations, this);
}

void Simulation::setProbePose(const ProbePose& pose) { block_.setPose(pose); }

void Simulation::setProbeBeam(const Beam& beam) { block_.setBeam(beam); }

Simulation* simulation() { return dynamic_cast<Simulation*>(&bus().backend()); }

void handProbePose(const ProbePose& pose)
{
    Handed& h = handed();
    std::lock_guard lock(h.m);
    h.pose = pose;
    for (Simulation* s : h.simulations)
        s->setProbePose(pose);
}

void handProbeBeam(const Beam& beam)
{
    Handed& h = handed();
    std::lock_guard lock(h.m);
    h.beam = beam;
    for (Simulation* s : h.simulations)
        s->setProbeBeam(beam);
}

QString installDefaultSpecimen()
{
    QSettings s(sys::settingsFile(), QSettings::IniFormat);
    // Any existing entry counts, even an empty one or the block's name, and leaves both settings
    // and file untouched.
    if (s.contains(QLatin1String(kSpecimenSetting)))
        return {};
    const QString file = QDir(sys::dataRoot()).filePath(QLatin1String(kDefaultSpecimenFile));
    // A file already there is kept and only gets named in the settings.
    if (!QFile::exists(file)) {
        // QSaveFile replaces the target only on commit(), so a failed write leaves no partial
        // specimen.
        QSaveFile out(file);
        const QByteArray text = Specimen::defaultText().toUtf8();
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
            return QStringLiteral("cannot write %1").arg(file);
    }
    // Named only once the file exists, so a failed write leaves the settings without the entry.
    s.setValue(QLatin1String(kSpecimenSetting), QLatin1String(kDefaultSpecimenFile));
    // Writes the entry out now, so that status() below reports a failure to store it.
    s.sync();
    return s.status() == QSettings::NoError ? QString() : QStringLiteral("cannot write %1").arg(sys::settingsFile());
}

QString standardPortName(uint16_t port, Direction direction)
{
    // A full simulation, built on the first call and kept; only its port table is used here, so
    // names do not depend on the backend the bus runs on.
    static const Simulation names;
    return names.portName(port, direction);
}

} // namespace ports
