/*
 * Simulates the module board, whose state is mostly the last value written to each register; the
 * coupling input is worked out from it on each read.
 */
#include "ports/module_board.h"

namespace ports {

uint8_t ModuleBoard::noiseLevel() const { return lastWrite(NoiseCoupling); }
uint8_t ModuleBoard::controlRegister() const { return lastWrite(Control); }
// The control bits disable: 0 enables both inputs, 2 turns off only the angle input and 4 only the
// coordinate input.
bool ModuleBoard::angleEnabled() const { return !(controlRegister() & 2); }
bool ModuleBoard::coordinateEnabled() const { return !(controlRegister() & 4); }

void ModuleBoard::setCoupled(bool coupled)
{
    std::lock_guard lock(mutex());
    coupled_ = coupled;
}

void ModuleBoard::setCouplingSource(std::function<bool()> source)
{
    std::lock_guard lock(mutex());
    source_ = std::move(source);
}

uint8_t ModuleBoard::read8(uint16_t offset)
{
    if (offset != NoiseCoupling)
        return 0xFF;
    // A source function overrides the whole rule, noise level included. written() is used because
    // the lock is already held here.
    const bool input = source_ ? source_() : coupled_ && written(NoiseCoupling) != 0;
    return input ? 1 : 0;
}

// The bus keeps every write (lastWrite); nothing else happens on one.
void ModuleBoard::write8(uint16_t, uint8_t) {}

QString ModuleBoard::registerName(uint16_t offset, Direction direction) const
{
    if (offset == NoiseCoupling)
        return direction == Direction::Out ? QStringLiteral("noise-level") : QStringLiteral("coupling");
    if (offset == Control && direction == Direction::Out)
        return QStringLiteral("control");
    return {};
}

} // namespace ports
