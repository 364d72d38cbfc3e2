#pragma once
// What the pulser and receiver halves of the board share: their parameters,
// each connected to the board's handlers before it is configured, their port
// writes and their registry sub-keys.
#include "prproperty.h"

#include <initializer_list>

namespace dravik36 {

// A new parameter whose events reach the board's slots <member>_ValueChanged ….
com::Ref<PRProperty> connectedParameter(QObject* board, QStringView member);
// Disconnects and releases the parameters, in the order given.
void releaseParameters(QObject* board, std::initializer_list<com::Ref<PRProperty>*> parameters);
vb::Array<QString> textList(std::initializer_list<const char16_t*> items);
// One byte to base + offset.
void writePort(int16_t base, int offset, int value);
// The board's sub-key of the open instrument key, created when missing; HKEY_NULL when it cannot be had.
reg::HKEY openBoardKey(reg::HKEY instrumentKey, QStringView name);

} // namespace dravik36
