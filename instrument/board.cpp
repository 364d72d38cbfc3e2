/*
 * Gives the board's two halves their common plumbing for parameters, ports and registry keys. A
 * parameter gets its event connections on creation and loses them on release, so one still
 * referenced elsewhere no longer calls the board.
 */
#include "board.h"

#include <com/events.h>
#include <ports/bus.h>

namespace dravik36 {

com::Ref<PRProperty> connectedParameter(QObject* board, QStringView member)
{
    auto p = com::make<PRProperty>();
    com::connectEvents(p.get(), board, member);
    return p;
}

void releaseParameters(QObject* board, std::initializer_list<com::Ref<PRProperty>*> parameters)
{
    for (com::Ref<PRProperty>* p : parameters) {
        if (*p)
            QObject::disconnect(p->get(), nullptr, board, nullptr);
        p->reset();
    }
}

vb::Array<QString> textList(std::initializer_list<const char16_t*> items)
{
    std::vector<QString> v;
    for (const char16_t* t : items)
        v.push_back(QString::fromUtf16(t));
    return vb::Array<QString>::fromVector(std::move(v));
}

void writePort(int16_t base, int offset, int value)
{
    // The casts keep the low 16 bits of the address and the low 8 of the value, so 0x1FF is sent
    // as 0xFF.
    ports::Outp(uint16_t(base + offset), uint8_t(value));
}

reg::HKEY openBoardKey(reg::HKEY instrumentKey, QStringView name)
{
    reg::HKEY key = reg::HKEY_NULL;
    if (reg::RegCreateKeyEx(instrumentKey, name, reg::REG_OPTION_NON_VOLATILE, reg::KEY_ALL_ACCESS, &key)
        != reg::ERROR_SUCCESS)
        return reg::HKEY_NULL;
    return key;
}

} // namespace dravik36
