/*
 * Exercises the array template, its zero-filled block source and the error exception through their
 * public calls. Expected failures run inside `errorOf`, which turns a thrown error into its number
 * and gives 0 when nothing is raised, so a missing error fails the comparison too. Within the
 * bounds and ReDim tests, the steps share one array, and each step relies on the bounds and
 * contents the one before left.
 */
#include <vb/array.h>
#include <vb/block.h>
#include <vb/error.h>

#include "errorof.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vb;


TEST(Array, BoundsAndSubscripts)
{
    Array<int16_t> a(1, 5);
    EXPECT_EQ(LBound(a), 1);
    EXPECT_EQ(UBound(a), 5);
    a(1) = 10;
    a[5] = 50;
    EXPECT_EQ(a(1), 10);
    // The span counts from 0 whatever the bounds are: subscript 5 less lower bound 1 is element 4.
    EXPECT_EQ(a.span()[4], 50);
    EXPECT_EQ(errorOf([&] { a(0); }), 9);
    EXPECT_EQ(errorOf([&] { a(6); }), 9);

    Array<int16_t> negative(-2, 2);
    negative(-2) = 7;
    EXPECT_EQ(negative.span()[0], 7);

    Array<float> never;
    EXPECT_FALSE(never.isAllocated());
    EXPECT_EQ(errorOf([&] { UBound(never); }), 9);
    EXPECT_EQ(errorOf([&] { never(0); }), 9);
    // An upper bound two below the lower is refused, while one exactly one below, as in 0 to -1,
    // makes an allocated array of no elements.
    EXPECT_EQ(errorOf([] { Array<int>(3, 1); }), 9);
    EXPECT_EQ(UBound(Array<int>(0, -1)), -1); // empty, as Split gives
}

TEST(Array, ReDimClearsAndPreserveKeeps)
{
    Array<int32_t> a = Array<int32_t>::of({1, 2, 3}, 1);
    Array<int32_t> copy = a;
    copy(1) = 99; // arrays copy on assignment
    EXPECT_EQ(a(1), 1);

    // With one argument the lower bound stays 1, so this grows 1 to 3 into 1 to 5 and the new
    // elements read 0.
    a.redimPreserve(5);
    EXPECT_EQ(UBound(a), 5);
    EXPECT_EQ(a(3), 3);
    EXPECT_EQ(a(5), 0);
    a.redimPreserve(1, 2);
    EXPECT_EQ(a.count(), 2);
    EXPECT_EQ(a(2), 2);
    EXPECT_EQ(errorOf([&] { a.redimPreserve(0, 2); }), 9); // lower bound is fixed under Preserve

    // Unlike the Preserve form, this does not keep the lower bound of 1: the bounds become 0 to 3,
    // four elements, and the old values are gone.
    a.redim(3);
    EXPECT_EQ(LBound(a), 0);
    EXPECT_EQ(a.count(), 4);
    EXPECT_EQ(a(1), 0);

    a.erase();
    EXPECT_EQ(errorOf([&] { LBound(a); }), 9);
    a.redimPreserve(2); // never dimensioned: simply gets the bounds
    EXPECT_EQ(UBound(a), 2);
}

TEST(Error, NumbersCarryTheirStandardDescriptions)
{
    const std::pair<int, const char*> cases[] = {
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {70, "Permission denied"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {94, "Invalid use of Null"},
        {380, "Invalid property value"},
        {383, "Set not supported (read-only property)"},
        {394, "Get not supported (write-only property)"},
        {424, "Object required"},
        {438, "Object doesn't support this property or method"},
        {449, "Argument not optional"},
        {31999, "Application-defined or object-defined error"},
    };
    for (const auto& [n, text] : cases) {
        const Error e(n);
        EXPECT_EQ(e.number(), n);
        EXPECT_EQ(e.description(), QString::fromLatin1(text));
        EXPECT_TRUE(e.source().isEmpty());
    }
}

TEST(Error, OwnDescriptionAndSource)
{
    try {
        // Caught below as `std::exception`, so the error type must stay derived from it; `what()`
        // joins number and description but leaves the source out.
        throw Error(380, "Value out of range", "Graven.IParamControl");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "380: Value out of range");
        auto& vbError = dynamic_cast<const Error&>(e);
        EXPECT_EQ(vbError.source(), "Graven.IParamControl");
    }
    EXPECT_EQ(errorOf([] { raiseError(errTypeMismatch); }), 13);
}

TEST(Array, ZeroedBlockIsAZeroBasedReDimOfZeros)
{
    // A small block and one that spans several large pages at an odd length.
    for (const int32_t count : {3, (5 << 20) + 3}) {
        Array<uint8_t> a = ZeroedBlock(count);
        EXPECT_TRUE(a.isAllocated());
        EXPECT_EQ(LBound(a), 0);
        EXPECT_EQ(UBound(a), count - 1);
        // Counting zeros over the whole span, 5242883 bytes in the larger case, catches a stale
        // byte anywhere in the block.
        EXPECT_EQ(std::count(a.span().begin(), a.span().end(), uint8_t(0)), count);
        a(count - 1) = 7; // writable to its last byte
        EXPECT_EQ(a[count - 1], 7);
    }
}
