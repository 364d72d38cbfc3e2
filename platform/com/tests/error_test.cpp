/*
 * Checks how errors cross component boundaries. A com::Error converts to an HRESULT and back, a
 * member closed by COM_CATCH lets out com::Error only, and a noexcept entry point turns an
 * exception into an HRESULT through currentExceptionAsHResult. The cases throw com::Error, VB
 * errors, standard exceptions and a plain int.
 */
#include <com/error.h>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(Error, AutomationNumbersTravelInTheirFacility)
{
    struct Case {
        int number;
        com::HRESULT hr;
    };
    // Small numbers are placed in the low word of 0x800A0000: 438 is 0x1B6 and 91 is 0x5B. Codes
    // that are HRESULTs already must pass through unchanged in both directions.
    const Case cases[] = {
        {438, com::HRESULT(0x800A01B6u)},
        {91, com::HRESULT(0x800A005Bu)},
        {com::REGDB_E_CLASSNOTREG, com::REGDB_E_CLASSNOTREG},
        {com::SELFREG_E_CLASS, com::SELFREG_E_CLASS},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(com::Error(c.number).hresult(), c.hr) << c.number;
        EXPECT_EQ(com::Error::fromHResult(c.hr).number(), c.number) << c.number;
    }
    EXPECT_EQ(com::Error(438).description(), vb::errorDescription(438));
    EXPECT_EQ(com::Error(com::REGDB_E_CLASSNOTREG).description(), "Class not registered");
}

// A member body as a component writes it.
int member(int what) try {
    switch (what) {
    case 0: throw com::Error(380, "Invalid property value", "Probe");
    case 1: vb::raiseError(vb::errTypeMismatch);
    case 2: throw std::runtime_error("board gone");
    case 3: throw std::bad_alloc();
    default: throw 42;
    }
} COM_CATCH

TEST(Boundary, OnlyComErrorLeavesAMember)
{
    struct Case {
        int what;
        int number;
        const char* description;
    };
    const Case cases[] = {
        {0, 380, "Invalid property value"},
        {1, 13, "Type mismatch"},
        {2, com::E_FAIL, "board gone"},
        {3, 7, "Out of memory"},
        {4, com::E_UNEXPECTED, "Catastrophic failure"},
    };
    for (const Case& c : cases) {
        try {
            member(c.what);
            FAIL() << c.what;
        } catch (const com::Error& e) {
            // The number and the text are both compared, since a runtime_error keeps its own
            // message while bad_alloc and the int get standard ones.
            EXPECT_EQ(e.number(), c.number) << c.what;
            EXPECT_EQ(e.description(), c.description) << c.what;
        } catch (...) {
            FAIL() << "another exception type left the member: " << c.what;
        }
    }
    EXPECT_EQ(com::guard([] { return 5; }), 5);
    EXPECT_THROW(com::guard([] { throw std::logic_error("x"); }), com::Error);
}

TEST(Boundary, CEntryPointsAnswerAnHResult)
{
    // The lambda is noexcept, so an exception that slipped past the catch would end the process.
    auto entry = [](auto thrower) noexcept -> com::HRESULT {
        try {
            thrower();
            return com::S_OK;
        } catch (...) {
            return com::currentExceptionAsHResult();
        }
    };
    EXPECT_EQ(entry([] {}), com::S_OK);
    EXPECT_EQ(entry([] { vb::raiseError(vb::errNoSuchMember); }), com::HRESULT(0x800A01B6u));
    EXPECT_EQ(entry([] { throw com::Error(com::CLASS_E_CLASSNOTAVAILABLE); }), com::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(entry([] { throw std::runtime_error("x"); }), com::E_FAIL);
}

} // namespace
