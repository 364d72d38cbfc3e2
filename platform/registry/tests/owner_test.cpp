// The registered owner that the data-root set-up writes when it is missing.
#include "fixture.h"

#include <registry/owner.h>
#include <system/settings.h>

#include <QFile>
#include <QSettings>

namespace {

class RegisteredOwner : public RegistryTest {
protected:
    static QByteArray owner(const char* key)
    {
        reg::Key k = reg::Key::open(reg::HKEY_LOCAL_MACHINE, QString::fromLatin1(key));
        QByteArray data(256, '\0');
        reg::DWORD size = reg::DWORD(data.size()), type = 0;
        if (reg::RegQueryValueEx(k.handle(), u"RegisteredOwner", &type, reinterpret_cast<reg::BYTE*>(data.data()),
                                 &size) != reg::ERROR_SUCCESS || type != reg::REG_SZ)
            return "<none>";
        return data.left(int(size));
    }
    // The settings file is not part of the store that the base class closes, so it is removed here
    // too, even after a failed assertion.
    void TearDown() override
    {
        QFile::remove(sys::settingsFile());
        RegistryTest::TearDown();
    }
};

TEST_F(RegisteredOwner, TheSettingElseTheLoginNameIsWrittenWhereMissing)
{
    {
        QSettings s(sys::settingsFile(), QSettings::IniFormat);
        s.setValue(QStringLiteral("System/RegisteredOwner"), QStringLiteral("Inspection Dept."));
    }
    // One of the two keys already has an owner: it must stay "Kept" while the other is filled from
    // the setting.
    put(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion"), QStringLiteral("RegisteredOwner"),
        reg::REG_SZ, sz("Kept"));
    EXPECT_EQ(reg::ensureRegisteredOwner(), QString());
    EXPECT_EQ(owner("Software\\Microsoft\\Windows NT\\CurrentVersion"), sz("Inspection Dept."));
    EXPECT_EQ(owner("Software\\Microsoft\\Windows\\CurrentVersion"), sz("Kept"));

    // With no setting and both values deleted, the login name is the source for both keys.
    QFile::remove(sys::settingsFile());
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Microsoft");
    EXPECT_EQ(reg::ensureRegisteredOwner(), QString());
    const QByteArray login = owner("Software\\Microsoft\\Windows NT\\CurrentVersion");
    // A size of 1 would be a bare NUL, an empty name.
    EXPECT_GT(login.size(), 1);
    EXPECT_TRUE(login.endsWith('\0'));
    EXPECT_EQ(owner("Software\\Microsoft\\Windows\\CurrentVersion"), login);
}

} // namespace
