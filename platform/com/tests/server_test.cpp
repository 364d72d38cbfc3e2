// The test deliverable end to end: registration, creation by class id and
// ProgID (in this process and in another one), events into C++ and into a
// script, failures at the boundary, unregistration.
#include "testsupport/buildfiles.h"
#include "testserver/interface/testserver.h"
#include "errorof.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <registry/key.h>
#include <registry/store.h>

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testserver;

namespace {

// Registration stores this library's absolute path, which the key checks below compare against.
const QString kServerPath = testsupport::builtFile(u"testlib/libcom_testserver.so");

// Every key and value under HKEY_CLASSES_ROOT, one line each.
void dumpKey(const reg::Key& key, const QString& path, QStringList* out)
{
    // Values are dumped as hex of their raw bytes, so data of any type can be compared as text.
    for (const QString& v : key.valueNames())
        out->append(path + u'=' + v + u':' + QString::fromLatin1(key.readBytes(v).value_or(QByteArray()).toHex()));
    // A subkey gets its own line before its contents, so even an empty key left behind makes two
    // dumps differ.
    for (const QString& k : key.subKeyNames()) {
        out->append(path + u'\\' + k);
        dumpKey(key.openSubKey(k), path + u'\\' + k, out);
    }
}

// Snapshot for comparing the store before and after an operation. The comparison is sensitive to
// order as well as content.
QStringList classesRoot()
{
    QStringList out;
    dumpKey(reg::Key::open(reg::HKEY_CLASSES_ROOT, u""), QString(), &out);
    return out;
}

// An absent value reads as "<missing>", which keeps it distinct from one that exists but is empty.
QString hkcr(const QString& path, const QString& name = {})
{
    return reg::readString(reg::HKEY_CLASSES_ROOT, path, name).value_or(QStringLiteral("<missing>"));
}

// The slot name is the prefix given to `connectEvents`, an underscore and the event name. Renaming
// the slot would break the match with `Changed`.
class CounterSink : public QObject {
    Q_OBJECT
public:
    QList<int32_t> values;
public slots:
    void m_counter_Changed(int32_t value) { values << value; }
};

// Runs the script in a separate process and returns its standard output only. `exitCode` must not
// be null; a nonzero code also records a test failure with the process's error output.
QString runScript(const QString& script, int* exitCode)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("test.js")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.toUtf8());
    // Closing flushes the text to disk before the other process opens the file.
    file.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(testsupport::builtProgram(u"sorvik-com-script"), {file.fileName()});
    EXPECT_TRUE(p.waitForFinished(60000));
    *exitCode = p.exitCode();
    if (p.exitCode() != 0)
        ADD_FAILURE() << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test starts from a recorded state of the classes root and ends by unregistering the server,
// so a registration doesn't leak into the next test.
class Server : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared containers exist on any installed system.
        reg::Key::create(reg::HKEY_CLASSES_ROOT, u"CLSID");
        reg::Key::create(reg::HKEY_CLASSES_ROOT, u"TypeLib");
        // Taken after the containers are created. Otherwise registration itself could add them,
        // and the store would no longer match after unregistering.
        before_ = classesRoot();
    }
    // Runs even when a test stopped at a failed assertion. The result is ignored because the test
    // may already have unregistered the library.
    void TearDown() override { com::registerLibrary(kServerPath, true); }
    QStringList before_;
};

TEST_F(Server, RegistersExactlyItsKeys)
{
    ASSERT_EQ(com::registerLibrary(kServerPath), com::S_OK);
    const QString counter = QStringLiteral("CLSID\\") + CLSID_Counter.toString();
    const QString greeter = QStringLiteral("CLSID\\") + CLSID_Greeter.toString();
    struct Case {
        QString path, name, value;
    };
    // The values follow the server's class table: 131473 is its 0x20191 in decimal, and the ", 1"
    // after the library path is its bitmap number.
    const Case cases[] = {
        {counter, "", "Counter Class"},
        {counter + "\\InprocServer32", "", QFileInfo(kServerPath).absoluteFilePath()},
        {counter + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {counter + "\\ProgID", "", "SORVIKTEST.Counter.1"},
        {counter + "\\VersionIndependentProgID", "", "SORVIKTEST.Counter"},
        {counter + "\\TypeLib", "", LIBID_TestServerLib.toString()},
        {"SORVIKTEST.Counter.1", "", "Counter Class"},
        {"SORVIKTEST.Counter.1\\CLSID", "", CLSID_Counter.toString()},
        {"SORVIKTEST.Counter\\CLSID", "", CLSID_Counter.toString()},
        {"SORVIKTEST.Counter\\CurVer", "", "SORVIKTEST.Counter.1"},
        {greeter, "", "Greeter Control"},
        {greeter + "\\MiscStatus", "", "0"},
        {greeter + "\\MiscStatus\\1", "", "131473"},
        {greeter + "\\ToolboxBitmap32", "", QFileInfo(kServerPath).absoluteFilePath() + ", 1"},
        {greeter + "\\Version", "", "1.0"},
        {"SORVIKTEST.Greeter.1\\CLSID", "", CLSID_Greeter.toString()},
        {"TypeLib\\" + LIBID_TestServerLib.toString() + "\\1.0", "", "TestServerLib"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hkcr(c.path, c.name), c.value) << c.path.toStdString() << " " << c.name.toStdString();
    // Only the Greeter's table entry is flagged as a control, so the Counter must not get this
    // key.
    EXPECT_TRUE(reg::keyExists(reg::HKEY_CLASSES_ROOT, greeter + "\\Control"));
    EXPECT_FALSE(reg::keyExists(reg::HKEY_CLASSES_ROOT, counter + "\\Control"));
    // The Greeter has no version-independent ProgID, so no key may appear for the name without its
    // version.
    EXPECT_FALSE(reg::keyExists(reg::HKEY_CLASSES_ROOT, u"SORVIKTEST.Greeter"));

    // Registering twice changes nothing; unregistering leaves the store as it was.
    const QStringList registered = classesRoot();
    ASSERT_EQ(com::registerLibrary(kServerPath), com::S_OK);
    EXPECT_EQ(classesRoot(), registered);
    ASSERT_EQ(com::registerLibrary(kServerPath, true), com::S_OK);
    EXPECT_EQ(classesRoot(), before_);
    // The two lookups fail at different steps: a class id is searched for directly, while a ProgID
    // must first be turned into a class id.
    EXPECT_EQ(errorOf([] { com::createInstance(CLSID_Counter); }), com::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(errorOf([] { com::createInstance(u"SORVIKTEST.Counter.1"); }), com::CO_E_CLASSSTRING);
}

TEST_F(Server, UnregisteringLeavesAProgIdThatAnotherClassOwns)
{
    const QString other = "{00000000-0000-0000-0000-0000000000AA}";
    ASSERT_EQ(com::registerLibrary(kServerPath), com::S_OK);
    // Points the ProgID at another class after registration, as if a different server had taken
    // over the name.
    reg::writeString(reg::HKEY_CLASSES_ROOT, u"SORVIKTEST.Greeter.1\\CLSID", u"", other);
    ASSERT_EQ(com::registerLibrary(kServerPath, true), com::S_OK);
    EXPECT_EQ(hkcr("SORVIKTEST.Greeter.1\\CLSID"), other);
    // Unregistering left this key on purpose, so the test removes it before comparing with the
    // first snapshot.
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, u"SORVIKTEST.Greeter.1");
    EXPECT_EQ(classesRoot(), before_);
}

TEST_F(Server, AFailedRegistrationWritesNothing)
{
    struct Case {
        reg::Fault fault;
        com::HRESULT answer;
    };
    // Keys written under HKEY_CLASSES_ROOT are stored below this path, and faults are matched
    // against the full path.
    const QString classes = "HKEY_LOCAL_MACHINE\\Software\\Classes\\";
    auto fault = [](reg::FaultOp op, const QString& path) {
        reg::Fault f;
        f.op = op;
        f.keyPath = path;
        return f;
    };
    // The faults strike at the type library, inside the second class and at a ProgID, so there are
    // different amounts of earlier work to undo.
    const Case cases[] = {
        {fault(reg::FaultOp::CreateKey, classes + "TypeLib\\" + LIBID_TestServerLib.toString() + "\\1.0"),
         com::SELFREG_E_TYPELIB},
        {fault(reg::FaultOp::SetValue, classes + "CLSID\\" + CLSID_Greeter.toString() + "\\InprocServer32"),
         com::SELFREG_E_CLASS},
        {fault(reg::FaultOp::CreateKey, classes + "SORVIKTEST.Counter"), com::SELFREG_E_CLASS},
    };
    for (const Case& c : cases) {
        // Active for one pass of the loop. Inside the loop this name hides the lambda above.
        reg::ScopedFault fault(c.fault);
        EXPECT_EQ(com::registerLibrary(kServerPath), c.answer) << c.fault.keyPath.toStdString();
        // Shows that the failure came from the planned fault, not from some other error along the
        // way.
        EXPECT_GT(fault.hits(), 0);
        EXPECT_EQ(classesRoot(), before_) << c.fault.keyPath.toStdString();
    }
}

// Member names match without regard to case: `c.value = 7` sets `Value` and raises the second
// event. The object made by class id is separate, so it holds 2 while the first still holds 7.
TEST_F(Server, AnotherProcessCreatesByProgIdAndClassIdAndReceivesEvents)
{
    ASSERT_EQ(com::registerLibrary(kServerPath), com::S_OK);
    const QString script = QStringLiteral(R"(
var c = CreateObject("SORVIKTEST.Counter");
var got = [];
c.Changed.connect(function (v) { got.push(v); });
c.Add(5);
c.value = 7;
print("events", got.join(","));
try { c.Nonsense(); } catch (e) { print("error", e.number); }
try { c.Divide(0); } catch (e) { print("error", e.number); }
var byId = CreateObject("%1");
byId.Add(2);
print("byid", byId.Value, c.Value);
var g = CreateObject("SORVIKTEST.Greeter.1");
g.Polite = true;
print(g.Greet("Ann"), g.Polite);
print("picture", g.Snapshot(96, 48).Width);
try { CreateObject("SORVIKTEST.Missing"); } catch (e) { print("create", e.number); }
)").arg(CLSID_Counter.toString());
    int exitCode = -1;
    const QString out = runScript(script, &exitCode);
    EXPECT_EQ(exitCode, 0);
    // The picture width is in hundredths of a millimetre: 96 pixels at 96 per inch are one inch,
    // or 2540. Errors 438, 11 and 429 stand for an unknown member, division by zero and a failed
    // creation.
    EXPECT_EQ(out, "events 5,7\nerror 438\nerror 11\nbyid 2 7\nGood day, Ann true\npicture 2540\ncreate 429\n");
}

TEST_F(Server, CreatesByClassIdAndRaisesEventsIntoACppSink)
{
    ASSERT_EQ(com::registerLibrary(kServerPath), com::S_OK);
    reg::resetDefaultStore(); // a fresh view of the store, as another process has

    com::Ref<_Counter> counter = com::createInstance<_Counter>(CLSID_Counter);
    ASSERT_TRUE(counter);
    CounterSink sink;
    QObject* q = com::qobjectOf(counter.get());
    ASSERT_TRUE(q);
    // The result counts the connected slots; the sink has one with this prefix.
    EXPECT_EQ(com::connectEvents(q, &sink, u"m_counter"), 1);
    counter->Add(3);
    counter->setValue(10);
    EXPECT_EQ(sink.values, (QList<int32_t>{3, 10}));
    EXPECT_EQ(counter->Divide(3), 3);
    // Calls by dispatch id: 3 is `Divide`, and 10 / 5 gives 2.
    EXPECT_EQ(com::invoke(q, 3, com::CallKind::Method, {{vb::Variant(int32_t(5))}}), vb::Variant(int32_t(2)));

    // Failures inside members reach the caller as failed calls with their numbers.
    com::Ref<_Greeter> greeter = com::createInstance<_Greeter>(u"SORVIKTEST.Greeter.1");
    EXPECT_EQ(errorOf([&] { counter->Divide(0); }), 11);
    EXPECT_EQ(errorOf([&] { counter->Item(4); }), 9);
    EXPECT_EQ(errorOf([&] { greeter->Crash(); }), com::E_FAIL);
    EXPECT_EQ(errorOf([&] { com::invoke(q, u"Item", com::CallKind::Get, {{vb::Variant(int16_t(-1))}}); }), 9);
    EXPECT_EQ(errorOf([&] { com::invoke(q, u"Nonsense", com::CallKind::Method); }), 438);
    EXPECT_EQ(errorOf([&] { com::invoke(com::qobjectOf(greeter.get()), u"Crash", com::CallKind::Method); }),
              com::E_FAIL);
    // A query for an interface the object doesn't implement gives an empty reference, not an
    // error.
    EXPECT_FALSE(counter.as<_Greeter>());

    // The library knows its live objects.
    QLibrary library(kServerPath);
    // The library is already in the process, so loading it again reaches the same module and the
    // same count of live objects.
    ASSERT_TRUE(library.load());
    auto canUnload = reinterpret_cast<com::DllCanUnloadNowFn>(library.resolve("DllCanUnloadNow"));
    ASSERT_TRUE(canUnload);
    EXPECT_EQ(canUnload(), com::S_FALSE);
    // Both objects must go before the library may be unloaded. `q` is a plain pointer that keeps
    // nothing alive, so it must not be used from here on.
    counter.reset();
    greeter.reset();
    EXPECT_EQ(canUnload(), com::S_OK);
}

TEST_F(Server, FactoryAnswers)
{
    ASSERT_EQ(com::registerLibrary(kServerPath), com::S_OK);
    com::Ref<com::IClassFactory> factory = com::getClassObject(CLSID_Greeter);
    // A non-null start value lets the check below prove that a failed call clears the result.
    void* out = reinterpret_cast<void*>(1);
    // Any non-null outer object will do to request aggregation, so the factory itself serves.
    com::Ref<com::IUnknown> outer = factory.as<com::IUnknown>();
    EXPECT_EQ(factory->CreateInstance(outer.get(), com::IUnknown::iid, &out), com::CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, _Counter::iid, &out), com::E_NOINTERFACE);

    QLibrary library(kServerPath);
    ASSERT_TRUE(library.load());
    auto getClassObject = reinterpret_cast<com::DllGetClassObjectFn>(library.resolve("DllGetClassObject"));
    // An interface id used as a class id, which is none of the server's classes.
    const com::Guid unknown = com::IUnknown::iid;
    EXPECT_EQ(getClassObject(&unknown, &com::IClassFactory::iid, &out), com::CLASS_E_CLASSNOTAVAILABLE);
    auto canUnload = reinterpret_cast<com::DllCanUnloadNowFn>(library.resolve("DllCanUnloadNow"));
    // A lock holds the library without any live object. After the matching unlock it may go,
    // although `factory` is still held, so a factory reference alone doesn't count.
    factory->LockServer(true);
    EXPECT_EQ(canUnload(), com::S_FALSE);
    factory->LockServer(false);
    EXPECT_EQ(canUnload(), com::S_OK);

    // A registered class whose library is gone.
    const com::Guid lost = "00000000-0000-0000-0000-0000000000BB"_guid;
    const QString key = "CLSID\\" + lost.toString() + "\\InprocServer32";
    reg::writeString(reg::HKEY_CLASSES_ROOT, key, u"", QDir::temp().filePath("no-such-library.so"));
    EXPECT_EQ(errorOf([&] { com::createInstance(lost); }), com::CO_E_DLLNOTFOUND);
    // `TearDown` unregisters only the test server, so this hand-written class has to be removed
    // here.
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, QString("CLSID\\" + lost.toString()));
}

TEST_F(Server, RegsvrRegistersEveryComponentLibraryOfAFolder)
{
    QTemporaryDir dir;
    // The copy has a path of its own, so the check below can tell this registration from one of
    // the original library.
    const QString copy = dir.filePath(QStringLiteral("libcopy.so"));
    ASSERT_TRUE(QFile::copy(kServerPath, copy));
    QFile plain(dir.filePath(QStringLiteral("plain.so")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // A file with the right suffix but no library inside must not make the tool fail.
    plain.write("not a library");
    plain.close();

    QProcess p;
    p.start(testsupport::builtProgram(u"sorvik-regsvr"), {QStringLiteral("--all"), dir.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The keys were written by another process, so this one needs a fresh view of the store.
    reg::resetDefaultStore();
    EXPECT_EQ(hkcr("CLSID\\" + CLSID_Counter.toString() + "\\InprocServer32"), QFileInfo(copy).absoluteFilePath());

    p.start(testsupport::builtProgram(u"sorvik-regsvr"), {QStringLiteral("-u"), copy});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    reg::resetDefaultStore();
    EXPECT_EQ(classesRoot(), before_);
}

// A class made creatable in this process only.
class Local : public QObject, public com::Object<com::IUnknown> {
    Q_OBJECT
    Q_PROPERTY(int32_t Answer READ Answer)
public:
    int32_t Answer() const { return 42; }
};

// The registration object's scope decides how long the class exists. Inside the block the ProgID
// matches in any case and each creation gives a new object; after it, both lookups fail.
TEST(InProcess, ARegisteredClassIsCreatableUntilRevoked)
{
    const com::Guid id = "00000000-0000-0000-0000-0000000000CC"_guid;
    {
        com::ClassRegistration registration(
            com::ClassEntry{id, "Local.Thing.1", "", com::Threading::Apartment, "Local", &com::creator<Local>, {}});
        com::Ref<com::IUnknown> a = com::createInstance(u"local.thing.1");
        com::Ref<com::IUnknown> b = com::createInstance(id);
        EXPECT_NE(a, b);
        EXPECT_EQ(com::invoke(vb::Variant(a.get()), u"Answer", com::CallKind::Get), vb::Variant(int32_t(42)));
    }
    EXPECT_EQ(errorOf([] { com::createInstance(u"Local.Thing.1"); }), com::CO_E_CLASSSTRING);
    EXPECT_EQ(errorOf([&] { com::createInstance(id); }), com::REGDB_E_CLASSNOTREG);
}

} // namespace

#include "server_test.moc"
