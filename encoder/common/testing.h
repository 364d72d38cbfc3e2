#pragma once
// Test set-up for the encoder software: the registered owner the records'
// password is made from, written where ReadOwnerText finds it.
#include <registry/registry.h>

#include <QString>

namespace encoder::test {

inline void setRegisteredOwner(const QString& owner)
{
    QByteArray text = owner.toLatin1();
    text.append('\0');
    reg::HKEY key{};
    reg::RegCreateKey(reg::HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows NT\\CurrentVersion", &key);
    reg::RegSetValueEx(key, u"RegisteredOwner", reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(text.data()),
                       reg::DWORD(text.size()));
    reg::RegCloseKey(key);
}

} // namespace encoder::test
