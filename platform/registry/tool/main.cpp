// sorvik-reg: inspect and set up the registry of a data root.
//   sorvik-reg query KEY [NAME]
//   sorvik-reg add KEY [NAME TYPE DATA...]
//   sorvik-reg delete KEY [NAME]
//   sorvik-reg export KEY [FILE]
//   sorvik-reg import FILE|-
// KEY is ROOT\path with ROOT one of HKEY_LOCAL_MACHINE (HKLM),
// HKEY_CURRENT_USER (HKCU), HKEY_CLASSES_ROOT (HKCR); NAME "@" or "" is the
// default value. The database is <data root>/registry.db ($SORVIK_ROOT).
#include <registry/key.h>
#include <registry/store.h>
#include <registry/textformat.h>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

using namespace reg;

namespace {

// The stream is built on first use and lasts until exit, where its destructor flushes what is
// still buffered, so main can return without flushing.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

int usage()
{
    err() << "usage: sorvik-reg query KEY [NAME]\n"
             "       sorvik-reg add KEY [NAME TYPE DATA...]\n"
             "       sorvik-reg delete KEY [NAME]\n"
             "       sorvik-reg export KEY [FILE]\n"
             "       sorvik-reg import FILE|-\n"
             "TYPE: REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ (one DATA per text), REG_DWORD (number),\n"
             "      REG_BINARY or REG_NONE (hex bytes)\n";
    // Exit code 2 stands for arguments that cannot be used; fail() gives 1 for an operation that
    // went wrong.
    return 2;
}

int fail(LONG rc, const QString& what)
{
    err() << "sorvik-reg: " << what << ": error " << rc << '\n';
    return 1;
}

// Turns "@" into a null string, so both spellings of the default value reach the registry calls as
// an empty name.
QString valueName(const QString& arg)
{
    return arg == QLatin1StringView("@") ? QString() : arg;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString& command = args[0];

    // Handled before the key is parsed, because args[1] is a file name here and parseKeyPath would
    // refuse it.
    if (command == QLatin1StringView("import")) {
        QFile f;
        // For a named file the comma expression sets the name first and then yields the result of
        // open(), so both branches give one success flag.
        const bool ok = args[1] == QLatin1StringView("-") ? f.open(stdin, QIODevice::ReadOnly)
                                                          : (f.setFileName(args[1]), f.open(QIODevice::ReadOnly));
        if (!ok)
            return fail(ERROR_FILE_NOT_FOUND, args[1]);
        int line = 0;
        const LONG rc = importText(QString::fromUtf8(f.readAll()), &line);
        return rc == ERROR_SUCCESS ? 0 : fail(rc, QStringLiteral("%1, line %2").arg(args[1]).arg(line));
    }

    HKEY root = HKEY_NULL;
    QString subKey;
    if (!parseKeyPath(args[1], &root, &subKey)) {
        err() << "sorvik-reg: unknown root in " << args[1] << '\n';
        return 2;
    }

    if (command == QLatin1StringView("query")) {
        Key key = Key::open(root, subKey, KEY_READ);
        if (!key)
            return fail(key.error(), args[1]);
        // A given NAME becomes a list of one, so a single value and a whole key share the loop
        // below.
        const QStringList names = args.size() > 2 ? QStringList{valueName(args[2])} : key.valueNames();
        for (const QString& name : names) {
            DWORD type = REG_NONE;
            const auto data = key.readBytes(name, &type);
            if (!data)
                return fail(ERROR_FILE_NOT_FOUND, name);
            out() << formatValue(name, type, *data) << '\n';
        }
        // Subkeys are listed only when no NAME was given. The prefix is the key as typed: "query
        // HKLM\Soft" with a subkey Sub prints [HKLM\Soft\Sub].
        if (args.size() == 2)
            for (const QString& sub : key.subKeyNames())
                out() << '[' << args[1] << '\\' << sub << "]\n";
        return 0;
    }

    if (command == QLatin1StringView("add")) {
        Key key = Key::create(root, subKey);
        if (!key)
            return fail(key.error(), args[1]);
        // With KEY alone, creating the key is the whole job.
        if (args.size() == 2)
            return 0;
        if (args.size() < 4)
            return usage();
        const auto type = parseType(args[3]);
        // An unknown type skips encodeValue and leaves data empty, so both kinds of bad input end
        // in the branch below. Past it, data is set only if type is, which makes *type valid in
        // the write.
        const auto data = type ? encodeValue(*type, args.mid(4)) : std::nullopt;
        if (!data) {
            err() << "sorvik-reg: data do not fit " << args[3] << '\n';
            return 2;
        }
        const LONG rc = key.writeBytes(valueName(args[2]), *data, *type);
        return rc == ERROR_SUCCESS ? 0 : fail(rc, args[2]);
    }

    if (command == QLatin1StringView("delete")) {
        if (args.size() > 2) {
            Key key = Key::open(root, subKey, KEY_SET_VALUE);
            // If the key did not open, its own error is reported and no delete is tried.
            const LONG rc = key ? key.deleteValue(valueName(args[2])) : key.error();
            return rc == ERROR_SUCCESS ? 0 : fail(rc, args[2]);
        }
        // An empty subKey means the root itself, so "delete HKLM" is refused before deleteTree can
        // run on it.
        if (subKey.isEmpty())
            return fail(ERROR_ACCESS_DENIED, args[1]);
        const LONG rc = deleteTree(root, subKey);
        return rc == ERROR_SUCCESS ? 0 : fail(rc, args[1]);
    }

    if (command == QLatin1StringView("export")) {
        QString text;
        // The text is complete before the output file is opened, so a failed export does not
        // truncate an existing file.
        if (LONG rc = exportText(root, subKey, &text))
            return fail(rc, args[1]);
        if (args.size() < 3) {
            out() << text;
            return 0;
        }
        QFile f(args[2]);
        // Written as UTF-8 because import decodes its input as UTF-8.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
            return fail(ERROR_WRITE_FAULT, args[2]);
        return 0;
    }
    // Reached by an unknown command whose KEY did parse.
    return usage();
}
