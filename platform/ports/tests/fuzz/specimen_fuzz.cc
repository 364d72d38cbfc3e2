// Fuzz target of the simulated specimen's file: whatever the text, it is
// refused with the line it fails on, or taken, and then a shot of each beam
// at a few poses (on it, at its far corner, far off it) fills its samples
// with converter values.
#include "ports/specimen.h"
#include "ports/test_block.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto specimen = ports::Specimen::parse(text, &error);
    if (!specimen) {
        if (!error.startsWith(QLatin1String("line ")))
            std::abort();
        return 0;
    }
    ports::TestBlock block;
    block.setSpecimen(std::make_shared<const ports::Specimen>(*specimen));
    ports::ShotConditions c;
    c.receiver = ports::TestBlock::nominalSettings();
    std::vector<uint16_t> shot(2000);
    const ports::Beam beams[] = {{}, {45, 0}, {70, 0}, {60, 100}};
    const ports::ProbePose poses[] = {{}, {110, 150, 0}, {10000, 10000, 225}, {-1e300, 1e300, 1e300}};
    for (const ports::Beam& beam : beams)
        for (const ports::ProbePose& pose : poses) {
            block.setBeam(beam);
            block.setPose(pose);
            block.fillShot(shot, c);
            for (uint16_t v : shot)
                if (v > 1023)
                    std::abort();
        }
    return 0;
}
