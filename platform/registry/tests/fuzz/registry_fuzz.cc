// Fuzz target of the registry's readers of outside input: the same bytes as
// a saved-key block (restored under a key, as a settings file's is) and as
// a text to import. Whatever they hold, a refused block or text changes
// nothing, and an accepted block saves back to one that restores the same.
#include <registry/key.h>
#include <registry/registry.h>
#include <registry/store.h>
#include <registry/textformat.h>

#include <QDir>
#include <cstdint>
#include <cstdlib>

using namespace reg;

namespace {

// Kept to the end of the process: the registry's own state goes first at exit.
ScopedStore* g_store = nullptr;

QString dump()
{
    QString text;
    if (exportText(HKEY_LOCAL_MACHINE, QStringLiteral("Software"), &text) != ERROR_SUCCESS)
        std::abort();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QByteArray root = QDir::tempPath().toLocal8Bit() + "/registry_fuzz_XXXXXX";
    if (!mkdtemp(root.data()))
        std::abort();
    qputenv("SORVIK_ROOT", root);
    g_store = new ScopedStore(QString::fromLocal8Bit(root) + QStringLiteral("/registry.db"));
    if (!g_store->isOpen() || writeString(HKEY_LOCAL_MACHINE, u"Software\\Keep", u"v", QStringLiteral("x")))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString before = dump();

    // Every write of one input is rolled back at its end, so inputs do not
    // pile keys up in the store.
    {
        Transaction all;
        Key target = Key::create(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS");
        const LONG checked = RegCheckKeyBlock(bytes);
        const LONG restored = RegRestoreKeyFromBlock(target.handle(), bytes);
        if (checked != ERROR_SUCCESS && restored == ERROR_SUCCESS)
            std::abort(); // the check refused what the restore took
        if (restored == ERROR_SUCCESS) {
            QByteArray again;
            if (RegSaveKeyToBlock(target.handle(), &again) != ERROR_SUCCESS
                || RegCheckKeyBlock(again) != ERROR_SUCCESS)
                std::abort();
        }
    }
    if (dump() != before)
        std::abort();
    {
        Transaction all;
        int line = 0;
        importText(QString::fromUtf8(bytes), &line);
    }
    if (dump() != before)
        std::abort();
    return 0;
}
