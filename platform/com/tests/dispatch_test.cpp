/*
 * Checks calls to QObject members by name or dispid, made through com::invoke and
 * com::invokeByRef, and the delivery of signals to handlers. Gauge, Curve, Label and a font object
 * serve as targets. Arguments go in as vb::Variant values; the tests then compare the target's own
 * C++ state with what comes back as a Variant or in the caller's argument array. Expected failures
 * mostly pass through errorOf, which reduces a thrown com::Error to its number. The record layouts
 * for Curve are declared once, ahead of the calls that pass spans.
 */
#include <com/dispatch.h>
#include <com/events.h>
#include <com/picture.h>
#include "errorof.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The target for most tests. The "dispid:<member>" class infos are the numbers that calls by
// dispid use, and they cover plain methods such as BarColor as well as properties. QObject has to
// stay the first base, since moc requires it.
class Gauge : public QObject, public com::Object<com::IUnknown> {
    Q_OBJECT
    Q_PROPERTY(int16_t Value READ Value WRITE setValue)
    Q_PROPERTY(float Range READ Range WRITE setRange)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(vb::Bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(int32_t Serial READ Serial)
    Q_PROPERTY(com::Ref<com::IPicture> Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QObject* Buddy READ Buddy WRITE setBuddy)
    Q_CLASSINFO("dispid:Value", "6")
    Q_CLASSINFO("dispid:BarColor", "4")
    Q_CLASSINFO("dispid:Caption", "-518")
    Q_CLASSINFO("dispid:Mark", "10")

public:
    int16_t Value() const { return value_; }
    void setValue(int16_t v)
    {
        // The value is stored before the signal goes out, so a handler that reads Value sees the
        // new one and may call setValue again. The signal is raised even when the value is
        // unchanged.
        value_ = v;
        emit Changed(v, QStringLiteral("Value"));
    }
    float Range() const { return range_; }
    void setRange(float v) { range_ = v; }
    QString Caption() const { return caption_; }
    void setCaption(const QString& v) { caption_ = v; }
    vb::Bool Visible() const { return visible_; }
    void setVisible(vb::Bool v) { visible_ = v; }
    // The property has no WRITE accessor, which is what makes a Let on Serial fail with 383.
    int32_t Serial() const { return 1234; }
    com::Ref<com::IPicture> Picture() const { return picture_; }
    void setPicture(com::Ref<com::IPicture> p) { picture_ = std::move(p); }
    QObject* Buddy() const { return buddy_; }
    void setBuddy(QObject* b) { buddy_ = b; }

    Q_INVOKABLE void BarColor(int32_t rgb) { color_ = rgb; }
    Q_INVOKABLE int32_t Color() const { return color_; }
    // A parameterised property Mark(i).
    Q_INVOKABLE double Mark(int16_t i) const { return marks_.at(size_t(i)); }
    // A Let on Mark ends up here, with the index first and the new value as the last argument.
    Q_INVOKABLE void setMark(int16_t i, double v) { marks_.at(size_t(i)) = v; }
    Q_INVOKABLE QString Join(const QString& a, const vb::Variant& b) const { return a + vb::CStr(b); }
    // The second argument is the lower bound, so the elements are numbered 1 to 3 and element 3 is
    // 4.
    Q_INVOKABLE vb::Array<int16_t> Trace() const { return vb::Array<int16_t>::of({3, 1, 4}, 1); }
    Q_INVOKABLE void Explode() { throw std::runtime_error("boom"); }
    // By-reference results, as a measurement hands them back.
    Q_INVOKABLE void Measure(int16_t code, float& result, int32_t& flag) const
    {
        // With a code of zero or less, result is deliberately left unwritten, so a test can see
        // that the caller's own value survives the round trip. Code 2 gives 3.0 and flag 0; code 0
        // leaves result alone and sets flag to 4.
        if (code > 0)
            result = float(code) * 1.5f;
        flag = code > 0 ? 0 : 4;
    }
    Q_INVOKABLE int16_t Fill(vb::Array<int16_t>& points) const
    {
        // Walks the array's own bounds instead of assuming zero: for bounds 1 to 3 the elements
        // become 10, 20 and 30, and the answer is 3.
        for (int32_t i = points.lbound(); i <= points.ubound(); ++i)
            points(i) = int16_t(i * 10);
        return int16_t(points.count());
    }

    // Counts up the first point and notes where the points lie while it runs.
    Q_INVOKABLE void Bump(vb::Array<int16_t>& points, vb::Bool fail)
    {
        seenAt = points.data();
        ++points(points.lbound());
        // The failure comes after the increment, so a caller that gets its array back can tell
        // that the change made before the error was kept.
        if (fail)
            throw com::Error(vb::errInvalidProcedureCall);
    }
    // Only compared with the address of the caller's storage, never read through, so it may
    // outlive the array.
    const int16_t* seenAt = nullptr;

signals:
    void Changed(int16_t value, const QString& what);
    void Clicked();

private:
    int16_t value_ = 0;
    float range_ = 100;
    QString caption_;
    vb::Bool visible_;
    int32_t color_ = 0;
    std::array<double, 3> marks_{};
    com::Ref<com::IPicture> picture_;
    QObject* buddy_ = nullptr;
};

// Records a curve control exchanges with its callers.
struct Point {
    float time = 0;
    int16_t y = 0;
    // Counts as a field of the declared record, so a caller's array must spend a number on it:
    // four numbers make one point.
    int16_t spare = 0;
    double gain = 0;
};
struct Mark {
    // The default of -1 lets a test tell a mark that was never filled from one that received a
    // number.
    float freq = -1;
    int16_t x = 0;
};

// Its three invokable members cover the three span forms: read-only of any length, writable, and
// fixed extent.
class Curve : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE int16_t Load(std::span<const Point> points)
    {
        loaded.assign(points.begin(), points.end());
        // The count is that of the records built from the caller's numbers, not of the numbers
        // themselves.
        return int16_t(points.size());
    }
    // Doubles every point's gain and moves it one unit up.
    Q_INVOKABLE void Shift(std::span<Point> points)
    {
        // Changes the records in place through the span; invokeByRef then turns them back into
        // numbers for the caller.
        for (Point& p : points) {
            p.gain *= 2;
            ++p.y;
        }
    }
    // The extent of 3 in the type equals the size of marks, so the copy can't run past its end.
    Q_INVOKABLE void SetMarks(std::span<const Mark, 3> m) { std::copy(m.begin(), m.end(), marks.begin()); }

    std::vector<Point> loaded;
    std::array<Mark, 3> marks{};
};

// A window-like object: a QObject that is no component object.
class Label : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    QString Caption() const { return caption_; }
    void setCaption(const QString& v) { caption_ = v; }

private:
    QString caption_;
};

using com::CallKind;
using vb::Variant;

// Each Let is checked through the C++ getter or a second call, so conversion on the way in and the
// Variant type on the way out are both covered.
TEST(Invoke, ReachesPropertiesAndMethodsByNameWithoutRegardToCase)
{
    Gauge g;
    com::invoke(&g, u"value", CallKind::Let, {{Variant(int32_t(42))}});
    EXPECT_EQ(g.Value(), 42);
    // The int32_t passed in comes back as an Integer, because the property's declared type decides
    // the type of the result.
    EXPECT_EQ(com::invoke(&g, u"VALUE", CallKind::Get).varType(), vb::vbInteger);
    EXPECT_EQ(com::invoke(&g, u"Range", CallKind::Get), Variant(100.0f));
    // VB conversions on the way in: text to number, number to text, rounding to even.
    com::invoke(&g, u"Range", CallKind::Let, {{Variant("12.5")}});
    EXPECT_EQ(g.Range(), 12.5f);
    com::invoke(&g, u"Caption", CallKind::Let, {{Variant(3.5)}});
    EXPECT_EQ(g.Caption(), "3.5");
    // A tie goes to the even neighbour: 2.5 becomes 2, not 3.
    com::invoke(&g, u"Value", CallKind::Let, {{Variant(2.5)}});
    EXPECT_EQ(g.Value(), 2);
    // A nonzero number is converted to the Boolean, so 1 reads back as vb::True and not as the
    // number 1.
    com::invoke(&g, u"Visible", CallKind::Let, {{Variant(int16_t(1))}});
    EXPECT_EQ(com::invoke(&g, u"Visible", CallKind::Get), Variant(vb::True));

    com::invoke(&g, u"barcolor", CallKind::Method, {{Variant(int32_t(0xFF00))}});
    EXPECT_EQ(com::invoke(&g, u"Color", CallKind::Method), Variant(int32_t(0xFF00)));
    EXPECT_EQ(com::invoke(&g, u"Join", CallKind::Method, {{Variant("a"), Variant(int16_t(7))}}), Variant("a7"));

    // Trace is a method, not a property, yet a Get reaches it, since a call by name need not know
    // which of the two the member is.
    const Variant trace = com::invoke(&g, u"Trace", CallKind::Get);
    ASSERT_TRUE(trace.isArray());
    EXPECT_EQ(vb::LBound(trace), 1);
    EXPECT_EQ(trace.toArray<int16_t>()(3), 4);
}

TEST(Invoke, ParameterisedPropertiesAndDispids)
{
    Gauge g;
    // For a parameterised property the indexes come first and the assigned value last: this stores
    // 2.25 in Mark(1).
    com::invoke(&g, u"Mark", CallKind::Let, {{Variant(int16_t(1)), Variant(2.25)}});
    EXPECT_EQ(com::invoke(&g, u"Mark", CallKind::Get, {{Variant(int16_t(1))}}), Variant(2.25));

    com::invoke(&g, 6, CallKind::Let, {{Variant(int16_t(9))}});
    EXPECT_EQ(g.Value(), 9);
    com::invoke(&g, 4, CallKind::Method, {{Variant(int32_t(255))}});
    EXPECT_EQ(g.Color(), 255);
    com::invoke(&g, -518, CallKind::Let, {{Variant("OK")}});
    EXPECT_EQ(g.Caption(), "OK");
    // One dispid, 10, serves both directions; the call kind selects between setMark and Mark.
    com::invoke(&g, 10, CallKind::Let, {{Variant(int16_t(0)), Variant(1.5)}});
    EXPECT_EQ(com::invoke(&g, 10, CallKind::Get, {{Variant(int16_t(0))}}), Variant(1.5));

    // The lookup by name ignores case, while the lookup by dispid answers the name in its declared
    // spelling.
    EXPECT_EQ(com::dispidOf(g.metaObject(), u"caption"), -518);
    EXPECT_EQ(com::memberOfDispid(g.metaObject(), 6), "Value");
    EXPECT_EQ(com::memberKind(g.metaObject(), u"changed"), com::MemberKind::Event);
}

TEST(Invoke, ByReferenceArgumentsReturnTheirValuesToTheCallersVariables)
{
    Gauge g;
    // The second and third values differ from what Measure writes for code 2, so 3.0 (2 times 1.5)
    // and 0 can only come from the member.
    std::array<Variant, 3> args{Variant(int16_t(2)), Variant(-1.0f), Variant(int32_t(-1))};
    com::invokeByRef(&g, u"Measure", CallKind::Method, args);
    EXPECT_EQ(args[1], Variant(3.0f));
    EXPECT_EQ(args[2], Variant(int32_t(0)));
    EXPECT_EQ(args[0], Variant(int16_t(2))) << "a by-value argument keeps its value";

    // A member that leaves a reference alone hands back what it was given.
    args = {Variant(int16_t(0)), Variant(7.0f), Variant(int32_t(-1))};
    com::invokeByRef(&g, u"measure", CallKind::Method, args);
    EXPECT_EQ(args[1], Variant(7.0f));
    EXPECT_EQ(args[2], Variant(int32_t(4)));

    // The array starts at 1, so index 3 is its last element and Fill sets it to 3 times 10.
    std::array<Variant, 1> array{Variant(vb::Array<int16_t>(1, 3))};
    EXPECT_EQ(com::invokeByRef(&g, u"Fill", CallKind::Method, array), Variant(int16_t(3)));
    EXPECT_EQ(array[0].toArray<int16_t>()(3), 30);

    // invoke passes copies: the caller's values stay.
    const std::array<Variant, 3> copies{Variant(int16_t(2)), Variant(-1.0f), Variant(int32_t(-1))};
    com::invoke(&g, u"Measure", CallKind::Method, copies);
    EXPECT_EQ(copies[1], Variant(-1.0f));
}

TEST(Invoke, AByReferenceArrayOfTheCallersOwnIsHandedOverWithoutACopy)
{
    Gauge g;
    vb::Array<int16_t> points(0, 999);
    // The address has to be noted before the array is moved into the Variant. If the member later
    // sees the same address, the elements were not copied on the way.
    const int16_t* storage = points.data();
    std::array<Variant, 2> args{Variant(std::move(points)), Variant(vb::False)};
    com::invokeByRef(&g, u"Bump", CallKind::Method, args);
    EXPECT_EQ(g.seenAt, storage);
    EXPECT_EQ(args[0].toArray<int16_t>()(0), 1);

    // A member that fails gives the array back all the same, as it left it.
    args[1] = Variant(vb::True);
    // Bump raises the first point from 1 to 2 and then throws; the checks below show that the
    // Variant still holds the whole array of 1000 elements with that change.
    EXPECT_THROW(com::invokeByRef(&g, u"Bump", CallKind::Method, args), vb::Error);
    ASSERT_TRUE(args[0].isArray());
    EXPECT_EQ(args[0].toArray<int16_t>()(0), 2);
    EXPECT_EQ(args[0].toArray<int16_t>().count(), 1000);

    // An array someone else holds as well is copied: theirs stays.
    const Variant other = args[0];
    args[1] = Variant(vb::False);
    com::invokeByRef(&g, u"Bump", CallKind::Method, args);
    EXPECT_EQ(args[0].toArray<int16_t>()(0), 3);
    EXPECT_EQ(other.toArray<int16_t>()(0), 2);
}

TEST(Invoke, RecordSpansTakeArraysOfTheirFieldsInOrder)
{
    // A function-local static runs its initializer once per process, so repeating the test doesn't
    // declare the layouts again. The field order given here is the order in which numbers are
    // taken from an array.
    static const bool declared = [] {
        com::declareRecord<Point>({com::recordField(&Point::time), com::recordField(&Point::y),
                                   com::recordField(&Point::spare), com::recordField(&Point::gain)});
        com::declareRecord<Mark, 3>({com::recordField(&Mark::freq), com::recordField(&Mark::x)});
        return true;
    }();
    ASSERT_TRUE(declared);
    Curve c;
    // Two whole points; a trailing number that makes no whole record is left out.
    const auto numbers = vb::Array<Variant>::of({Variant(1.5), Variant(10), Variant(0), Variant(-3.0), Variant(2.5),
                                                 Variant(20.6), Variant(0), Variant(6.0), Variant(9)});
    std::array<Variant, 1> points{Variant(numbers)};
    EXPECT_EQ(com::invoke(&c, u"Load", CallKind::Method, points), Variant(int16_t(2)));
    ASSERT_EQ(c.loaded.size(), 2u);
    EXPECT_FLOAT_EQ(c.loaded[1].time, 2.5f);
    EXPECT_EQ(c.loaded[1].y, 21) << "converted as VB converts to Integer";
    EXPECT_DOUBLE_EQ(c.loaded[0].gain, -3.0);

    // A writable span hands the records back as numbers.
    com::invokeByRef(&c, u"Shift", CallKind::Method, points);
    // The array comes back with eight numbers, two records of four fields, without the leftover
    // ninth. Field f of record r is at 4 * r + f: back(1) is 10 + 1, back(3) is -3 * 2 and back(7)
    // is 6 * 2.
    const auto back = points[0].toArray<double>();
    ASSERT_EQ(back.count(), 8);
    EXPECT_DOUBLE_EQ(back(1), 11);
    EXPECT_DOUBLE_EQ(back(3), -6);
    EXPECT_DOUBLE_EQ(back(7), 12);

    // A fixed extent gets its records; those the array leaves are as made.
    const std::array<Variant, 1> marks{Variant(vb::Array<double>::of({4.5, 7}))};
    com::invoke(&c, u"SetMarks", CallKind::Method, marks);
    EXPECT_FLOAT_EQ(c.marks[0].freq, 4.5f);
    EXPECT_EQ(c.marks[0].x, 7);
    EXPECT_FLOAT_EQ(c.marks[2].freq, -1);

    const std::array<Variant, 1> notAnArray{Variant(3)};
    EXPECT_EQ(errorOf([&] { com::invoke(&c, u"Load", CallKind::Method, notAnArray); }), vb::errTypeMismatch);
}

TEST(Invoke, FailuresCarryTheirAutomationNumbers)
{
    Gauge g;
    struct Case {
        const char* what;
        std::function<void()> call;
        int number;
    };
    // The range of an Integer ends at 32767, so 40000 overflows with 6. Mark(5) lies beyond its
    // three elements, and the std::out_of_range it throws arrives as E_FAIL, just like the
    // runtime_error from Explode. A null object gives 91, while a Variant that holds a number
    // gives 424.
    const Case cases[] = {
        {"unknown name", [&] { com::invoke(&g, u"Frobnicate", CallKind::Method); }, 438},
        {"unknown dispid", [&] { com::invoke(&g, 99, CallKind::Get); }, 438},
        {"unknown property let", [&] { com::invoke(&g, u"Nope", CallKind::Let, {{Variant(1)}}); }, 438},
        {"read-only property", [&] { com::invoke(&g, u"Serial", CallKind::Let, {{Variant(1)}}); }, 383},
        {"wrong argument count", [&] { com::invoke(&g, u"BarColor", CallKind::Method); }, 450},
        {"property with arguments", [&] { com::invoke(&g, u"Range", CallKind::Get, {{Variant(1)}}); }, 450},
        {"type mismatch", [&] { com::invoke(&g, u"Range", CallKind::Let, {{Variant("abc")}}); }, 13},
        {"overflow", [&] { com::invoke(&g, u"Value", CallKind::Let, {{Variant(int32_t(40000))}}); }, 6},
        {"exception inside the member", [&] { com::invoke(&g, u"Explode", CallKind::Method); }, com::E_FAIL},
        {"std exception inside a parameterised get",
         [&] { com::invoke(&g, u"Mark", CallKind::Get, {{Variant(int16_t(5))}}); }, com::E_FAIL},
        {"Nothing", [&] { com::invoke(Variant(nullptr), u"Value", CallKind::Get); }, 91},
        {"not an object", [&] { com::invoke(Variant(int16_t(1)), u"Value", CallKind::Get); }, 424},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.call), c.number) << c.what;
}

TEST(Invoke, ByReferenceResultsComeBackAndAnArrayWithoutACopy)
{
    auto g = std::make_unique<Gauge>();
    // The starting values 0.0 and 9 differ from the expected ones, so 6.0 (4 times 1.5) and 0 must
    // have been written by Measure.
    std::array<Variant, 3> m{Variant(int16_t(4)), Variant(0.0f), Variant(int32_t(9))};
    com::invokeByRef(g.get(), u"Measure", CallKind::Method, m);
    EXPECT_EQ(m[1], Variant(6.0f));
    EXPECT_EQ(m[2], Variant(int32_t(0)));
    auto points = vb::Array<int16_t>::of({1, 2});
    const int16_t* at = points.data();
    std::array<Variant, 2> b{Variant(std::move(points)), Variant(vb::False)};
    com::invokeByRef(g.get(), u"Bump", CallKind::Method, b);
    EXPECT_EQ(g->seenAt, at);
    EXPECT_EQ(b[0].toArray<int16_t>()(0), 2);
}

TEST(Invoke, ObjectsPassInBothDirections)
{
    Gauge g;
    Label buddy;
    // Pictures as interface references, with their size in HIMETRIC.
    com::Ref<com::IPicture> pic = com::makePicture(QImage(96, 48, QImage::Format_RGB32));
    com::invoke(&g, u"Picture", CallKind::Set, {{Variant(pic.get())}});
    EXPECT_EQ(g.Picture(), pic);
    const Variant back = com::invoke(&g, u"Picture", CallKind::Get);
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch. At 96 pixels to the inch,
    // 96 pixels are 2540 units and 48 pixels are 1270.
    EXPECT_EQ(com::invoke(back, u"Width", CallKind::Get), Variant(int32_t(2540)));
    EXPECT_EQ(com::invoke(back, u"Height", CallKind::Get), Variant(int32_t(1270)));
    // A font is an object but no picture, so the Set fails with a type mismatch instead of storing
    // a null reference.
    EXPECT_EQ(errorOf([&] { com::invoke(&g, u"Picture", CallKind::Set, {{Variant(com::makeFont().get())}}); }), 13);
    com::invoke(&g, u"Picture", CallKind::Set, {{Variant(nullptr)}});
    EXPECT_FALSE(g.Picture());

    // A plain QObject passes as a handle that does not own it.
    com::invoke(&g, u"Buddy", CallKind::Set, {{Variant(com::objectHandle(&buddy).get())}});
    EXPECT_EQ(g.Buddy(), &buddy);
    const Variant b = com::invoke(&g, u"Buddy", CallKind::Get);
    // The Variant from the Get stands for the Label itself, so a call through it changes buddy and
    // not a copy.
    com::invoke(b, u"Caption", CallKind::Let, {{Variant("buddy")}});
    EXPECT_EQ(buddy.Caption(), "buddy");
}

// Handlers are found by the prefix, an underscore and the signal's name. m_gauge_Other matches no
// signal of Gauge, which is why connectEvents answers 2 for three slots.
class Sink : public QObject {
    Q_OBJECT
public:
    QStringList seen;
public slots:
    void m_gauge_Changed(int16_t value, const QString& what) { seen << what + QString::number(value); }
    void m_gauge_Clicked() { seen << QStringLiteral("click"); }
    void m_gauge_Other() {}
};

TEST(Events, WithEventsConnectsHandlersByName)
{
    Gauge g;
    Sink sink;
    EXPECT_EQ(com::connectEvents(&g, &sink, u"m_gauge"), 2);
    g.setValue(3);
    emit g.Clicked();
    EXPECT_EQ(sink.seen, (QStringList{"Value3", "click"}));
}

TEST(Events, EventSinkReceivesArgumentsAsVariants)
{
    Gauge g;
    com::EventSink sink;
    std::vector<std::vector<Variant>> seen;
    ASSERT_TRUE(sink.connect(&g, u"changed", [&](std::span<const Variant> args) {
        // The arguments are recorded before the nested setValue, so the events are listed in the
        // order they were raised: 1, then 2. The test for 1 ends the recursion, because the inner
        // event carries 2.
        seen.emplace_back(args.begin(), args.end());
        // Re-entrant, as VB's RaiseEvent: the handler may call back in.
        if (args[0] == Variant(int16_t(1)))
            g.setValue(2);
    }));
    EXPECT_FALSE(sink.connect(&g, u"NoSuchEvent", [](auto) {}));
    com::invoke(&g, u"Value", CallKind::Let, {{Variant(int16_t(1))}});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0][0], Variant(int16_t(1)));
    EXPECT_EQ(seen[1][0], Variant(int16_t(2)));
    EXPECT_EQ(seen[1][1], Variant("Value"));
    // After this the change to 5 must leave the list at two entries.
    sink.disconnectAll();
    g.setValue(5);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Font, RaisesFontChangedOncePerChange)
{
    com::Ref<com::IFont> font = com::makeFont();
    QObject* q = com::qobjectOf(font.get());
    ASSERT_TRUE(q);
    QStringList changed;
    com::EventSink sink;
    sink.connect(q, u"FontChanged", [&](std::span<const Variant> a) { changed << a[0].toString(); });
    com::invoke(q, u"Bold", CallKind::Let, {{Variant(vb::True)}});
    // Setting Bold to the value it already has must raise nothing, so "Bold" appears once in the
    // list.
    com::invoke(q, u"Bold", CallKind::Let, {{Variant(vb::True)}});
    com::invoke(q, u"Name", CallKind::Let, {{Variant("Times New Roman")}});
    com::invoke(q, u"Size", CallKind::Let, {{Variant(12)}});
    EXPECT_EQ(changed, (QStringList{"Bold", "Name", "Size"}));
    EXPECT_EQ(font->Size(), 12.0f);
    EXPECT_EQ(errorOf([&] { com::invoke(q, u"Size", CallKind::Let, {{Variant(0)}}); }), 380);
}

} // namespace

#include "dispatch_test.moc"
