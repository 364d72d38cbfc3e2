// A second process for the registry tests: writes numbered records into a
// store and reports each one on stdout once its transaction has committed.
//   registry_test_writer DB FIRST COUNT
// Record i: HKLM\Writers\<i / 100> gets "a<i>" and "b<i>" (1 KiB each) in one
// transaction; COUNT 0 writes until killed.
#include <registry/key.h>
#include <registry/store.h>

#include <cstdio>
#include <cstdlib>

using namespace reg;

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    ScopedStore store(QString::fromLocal8Bit(argv[1]));
    if (!store.isOpen())
        return 3;
    const long first = std::atol(argv[2]);
    const long count = std::atol(argv[3]);
    const QByteArray data(1024, 'd');
    for (long i = first; count == 0 || i < first + count; ++i) {
        Transaction t;
        Key k = Key::create(HKEY_LOCAL_MACHINE, QStringLiteral("Writers\\%1").arg(i / 100));
        if (!k || k.writeBytes(QStringLiteral("a%1").arg(i), data) != ERROR_SUCCESS
            || k.writeBytes(QStringLiteral("b%1").arg(i), data) != ERROR_SUCCESS) {
            std::fprintf(stderr, "write %ld failed\n", i);
            return 1;
        }
        k.close();
        if (t.commit() != ERROR_SUCCESS) {
            std::fprintf(stderr, "commit %ld failed\n", i);
            return 1;
        }
        std::printf("%ld\n", i);
        std::fflush(stdout);
    }
    return 0;
}
