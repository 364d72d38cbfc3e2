/*
 * Exercises com::Object, com::Ref and com::make through Square, a class with two interfaces, and
 * INever, an interface it does not answer. Square's constructor and destructor move g_alive up and
 * down, so a test can see the moment the last reference goes. The lifetime test expects exact
 * values of that shared counter, so no Square may survive from another test.
 */
#include <com/unknown.h>

#include <gtest/gtest.h>

using namespace com::literals;

namespace {

class IShape : public com::IUnknown {
public:
    static constexpr com::Guid iid = "11111111-0000-0000-0000-000000000001"_guid;
    virtual int sides() const = 0;
};

class IColored : public com::IUnknown {
public:
    static constexpr com::Guid iid = "11111111-0000-0000-0000-000000000002"_guid;
    virtual int color() const = 0;
};

class INever : public com::IUnknown {
public:
    static constexpr com::Guid iid = "11111111-0000-0000-0000-000000000003"_guid;
};

int g_alive = 0;

class Square : public com::Object<IShape, IColored> {
public:
    explicit Square(int color) : color_(color) { ++g_alive; }
    ~Square() override { --g_alive; }
    int sides() const override { return 4; }
    int color() const override { return color_; }

private:
    int color_;
};

TEST(Object, AnswersEachInterfaceWithOneIdentity)
{
    com::Ref<IShape> shape = com::make<Square>(7);
    com::Ref<IColored> colored = shape.as<IColored>();
    ASSERT_TRUE(colored);
    EXPECT_EQ(colored->color(), 7);
    EXPECT_EQ(colored.as<IShape>()->sides(), 4);
    // IUnknown from either interface is the same pointer: the object's identity.
    EXPECT_EQ(shape.as<com::IUnknown>(), colored.as<com::IUnknown>());
    EXPECT_FALSE(shape.as<INever>());

    // Starts non-null so that the check below proves a failed query clears the pointer.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(shape->QueryInterface(INever::iid, &out), com::E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(shape->QueryInterface(IShape::iid, nullptr), com::E_POINTER);
}

TEST(Object, LivesUntilTheLastReferenceGoes)
{
    {
        // make returns a Ref<Square>, and the converting move hands its one reference to a. The
        // copies b and c raise the count to 3, and the two resets bring it back to 1, held by b
        // through the other interface.
        com::Ref<IShape> a = com::make<Square>(1);
        EXPECT_EQ(g_alive, 1);
        com::Ref<IColored> b = a.as<IColored>();
        com::Ref<IShape> c = a;
        a.reset();
        c.reset();
        EXPECT_EQ(g_alive, 1);
        com::Ref<IColored> moved = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(g_alive, 1);
    }
    EXPECT_EQ(g_alive, 0);

    // adopt takes over a reference; detach gives it up.
    IShape* raw = com::make<Square>(2).detach();
    EXPECT_EQ(g_alive, 1);
    // The returned temporary dies at the end of this statement and releases the only reference,
    // which deletes the Square; raw must not be used afterwards.
    com::Ref<IShape>::adopt(raw);
    EXPECT_EQ(g_alive, 0);
}

TEST(Ref, UsingNothingIsObjectVariableNotSet)
{
    com::Ref<IShape> nothing;
    try {
        // The arrow operator throws before sides() is reached, so no null object is ever called.
        nothing->sides();
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), 91);
    }
    EXPECT_FALSE(nothing.as<IColored>());
}

} // namespace
