/*
 * Checks the byte layouts of saved instrument settings by building buffers, decoding them again
 * and comparing sizes, offsets and values. The helpers nest: trace and spectrum make a picture,
 * block wraps one in a digitizer block, and file puts a head and the pulser and receiver bytes in
 * front of that block. Damage is made by patching or cutting a good buffer at fixed little-endian
 * offsets, so a layout change means changing those numbers too. Refused input shows up as an empty
 * result from the decoders and as a Fault from CheckSettingsFile.
 */
#include "littleendian.h"
#include "settingsfile.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace dravik36 {
namespace {

// The samples rise by 3 from -7, so n = 3 gives -7, -4, -1. The negative start would reveal a lost
// sign and the unequal neighbours a shifted read.
FrozenPicture trace(int n, bool peak = false)
{
    FrozenPicture p;
    p.peak = peak;
    for (int i = 0; i < n; ++i)
        p.points.push_back(int16_t(i * 3 - 7));
    return p;
}

FrozenPicture spectrum(int n)
{
    FrozenPicture p = trace(n);
    p.spectrum = true;
    for (int i = 0; i < kSpectrumValues; ++i)
        p.values[size_t(i)] = int16_t(1000 - i);
    p.marks[0] = {2.5f, 10, 20};
    p.marks[2] = {-1, 0, 0};
    return p;
}

using test::at;

TEST(FrozenPictureForms, RegistryAndFileFormsRoundTripWithTheirSizes)
{
    struct Case {
        FrozenPicture p;
        qsizetype registrySize, fileSize;
    };
    // A trace takes 2 bytes for the count and 2 per point, so 400 points give 802. A spectrum adds
    // 2048 bytes of values and 24 of marks: 2 + 2048 + 600 + 24 = 2674 for 300 points. Without
    // points its registry form still holds values and marks (2074), while the file form shrinks to
    // the count (2).
    for (const Case& c : {Case{trace(0), 2, 2}, Case{trace(400), 802, 802}, Case{trace(5, true), 12, 12},
                          Case{spectrum(300), 2674, 2674}, Case{spectrum(0), 2074, 2}}) {
        const QByteArray reg = encodePicData(c.p);
        EXPECT_EQ(reg.size(), c.registrySize);
        // The caller supplies the kind: both layouts begin with the count, and the second argument
        // decides what is expected after it.
        const auto fromReg = decodePicData(reg, c.p.spectrum);
        ASSERT_TRUE(fromReg);
        EXPECT_EQ(fromReg->points, c.p.points);

        const QByteArray file = encodePictureBlock(c.p);
        EXPECT_EQ(file.size(), c.fileSize);
        qsizetype length = 0;
        const auto fromFile = decodePictureBlock(file, 0, c.p.spectrum, length);
        ASSERT_TRUE(fromFile);
        EXPECT_EQ(length, c.fileSize);
        EXPECT_EQ(fromFile->points, c.p.points);
        EXPECT_EQ(fromFile->peak, c.p.peak && !c.p.spectrum);
        // An empty spectrum is left out here because its two-byte file form has no values or marks
        // to compare.
        if (c.p.spectrum && !c.p.points.empty()) {
            EXPECT_EQ(fromFile->values, c.p.values);
            EXPECT_EQ(fromFile->marks[0].Freq, 2.5f);
            EXPECT_EQ(fromFile->marks[0].y, 20);
        }
    }
}

TEST(FrozenPictureForms, LayoutOfASpectrumAndThePeakFlag)
{
    const QByteArray reg = encodePicData(spectrum(2));
    EXPECT_EQ(at<int16_t>(reg, 0), 2);
    EXPECT_EQ(at<int16_t>(reg, 2), 1000);
    // The points start behind the count and 1024 two-byte values, 2 + 2048 = 2050. Two points end
    // at 2054, where the first mark begins with its four-byte float.
    EXPECT_EQ(at<int16_t>(reg, 2050), -7);
    EXPECT_EQ(at<int16_t>(reg, 2052), -4);
    EXPECT_EQ(at<float>(reg, 2054), 2.5f);
    EXPECT_EQ(at<int16_t>(reg, 2058), 10);

    FrozenPicture peakSpectrum = spectrum(1);
    peakSpectrum.peak = true;
    EXPECT_EQ(at<uint16_t>(encodePictureBlock(peakSpectrum), 0), 1); // a spectrum never carries the flag
    // The top bit of the count word is the peak flag: 0x8000 | 3 = 0x8003.
    EXPECT_EQ(at<uint16_t>(encodePictureBlock(trace(3, true)), 0), 0x8003);
}

TEST(FrozenPictureForms, CountsBeyondTheBuffersOrTheBytesAreRefused)
{
    // The round-trip test accepts 400 points for a trace and 300 for a spectrum; one more of
    // either must be refused.
    QByteArray tooMany = encodePicData(trace(401));
    EXPECT_FALSE(decodePicData(tooMany, false));
    EXPECT_FALSE(decodePicData(encodePicData(spectrum(301)), true));
    QByteArray shortened = encodePicData(trace(10));
    shortened.chop(1);
    EXPECT_FALSE(decodePicData(shortened, false));
    QByteArray negative = encodePicData(trace(0));
    // An empty trace is nothing but its count, so this turns the whole buffer into a count of -1.
    qToLittleEndian<int16_t>(-1, negative.data());
    EXPECT_FALSE(decodePicData(negative, false));
    EXPECT_FALSE(decodePicData(QByteArray(), false));

    qsizetype length = 0;
    QByteArray fileForm = encodePictureBlock(spectrum(4));
    fileForm.chop(1);
    EXPECT_FALSE(decodePictureBlock(fileForm, 0, true, length));
    // The peak flag without points: nothing to show, two bytes read.
    const auto empty = decodePictureBlock(QByteArray::fromHex("0080"), 0, false, length);
    // The bytes 00 80 read as 0x8000: flag set, count 0.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->points.empty());
    EXPECT_EQ(length, 2);
}

// A digitizer block as the writer lays it out, with parameter records whose
// Display value is `display`.
QByteArray block(int nDac, int nDgs, float display, const FrozenPicture& picture, bool curvature = true)
{
    DigitizerBlockHead h;
    h.dacPoints = nDac;
    h.dgsPoints = int16_t(nDgs);
    h.dgsProbeName = "MWB45     ";
    QByteArray b = encodeDigitizerHead(h);
    // Both counts must stay at 40 or below, because encodePoints copies that many entries from
    // this array.
    std::vector<pirel35::DACPoint> points(40, pirel35::DACPoint{1.5f, 300, 0, 42});
    b += encodePoints(points.data(), nDac) + encodePoints(points.data(), nDgs);
    QByteArray parameters(kDigitizerParameterBytes, '\0');
    // Display must suit the picture passed in, since the decoder chooses between trace and
    // spectrum layout by this value. The other parameters stay zero, which passes the check for
    // finite numbers.
    qToLittleEndian<float>(display, parameters.data() + kDisplayParameterOffset);
    b += parameters + encodePictureBlock(picture);
    if (curvature)
        b += encodeCurvature({true, 250, true, 12.5f});
    return b;
}

TEST(SettingsFileForms, DigitizerBlockOffsetsFollowThePointCounts)
{
    struct Case {
        int nDac, nDgs;
        qsizetype parameters;
    };
    // The head takes 128 bytes and each point 10, so three DAC points put the parameters at 128 +
    // 30 = 158, and 40 of both kinds at 928.
    for (const Case& c : {Case{0, 0, 128}, Case{3, 0, 158}, Case{0, 40, 528}, Case{40, 40, 928}}) {
        const QByteArray b = block(c.nDac, c.nDgs, 0, trace(7));
        const auto d = decodeDigitizerBlock(b, 0, 2);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->parameterOffset, c.parameters);
        // Behind the offset come 108 parameter bytes, 16 for a trace of 7 points (2 + 14) and 10
        // for the curvature.
        EXPECT_EQ(d->length, c.parameters + 108 + 16 + 10);
        EXPECT_EQ(d->length, b.size());
        EXPECT_EQ(int(d->dacPoints.size()), c.nDac);
        EXPECT_EQ(int(d->dgsPoints.size()), c.nDgs);
        // The padding blanks are part of the stored name and must survive decoding.
        EXPECT_EQ(d->head.dgsProbeName, QByteArray("MWB45     "));
    }
    const auto d = decodeDigitizerBlock(block(2, 0, 0, trace(1)), 0, 2);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->dacPoints[1].DACTime, 1.5f);
    EXPECT_EQ(d->dacPoints[1].Gain, 42);
    EXPECT_EQ(d->dacPoints[1].Y, 300);
    ASSERT_TRUE(d->curvature);
    EXPECT_EQ(d->curvature->thickness, 12.5f);

    // The picture's kind follows the stored Display value.
    const auto s = decodeDigitizerBlock(block(0, 0, 4, spectrum(3)), 0, 2);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->picture.spectrum);
    EXPECT_EQ(s->picture.points.size(), 3u);
    // Version 0 carries no curvature.
    const auto old = decodeDigitizerBlock(block(0, 0, 0, trace(0), false), 0, 0);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->curvature);
}

TEST(SettingsFileForms, DamagedDigitizerBlocksAreRefused)
{
    QByteArray tooManyDac = block(0, 0, 0, trace(0));
    // The DAC count is a 32-bit field in the last four bytes of the head, the DGS count a 16-bit
    // one at offset 12. Both accept 40, as the offsets test shows.
    qToLittleEndian<int32_t>(41, tooManyDac.data() + 124);
    QByteArray tooManyDgs = block(0, 0, 0, trace(0));
    qToLittleEndian<int16_t>(41, tooManyDgs.data() + 12);
    QByteArray negative = block(0, 0, 0, trace(0));
    qToLittleEndian<int16_t>(-1, negative.data() + 12);
    QByteArray notANumber = block(0, 0, 0, trace(0));
    // Without points the parameters begin at 128, so this hits the float at offset 86 within them.
    // The pattern is a quiet NaN.
    qToLittleEndian<uint32_t>(0x7FC00000, notANumber.data() + 128 + 86); // Range
    QByteArray truncated = block(3, 2, 0, trace(20));
    // Only the last curvature byte goes missing; everything before it is complete.
    truncated.chop(1);
    for (const QByteArray& b : {tooManyDac, tooManyDgs, negative, notANumber, truncated})
        EXPECT_FALSE(decodeDigitizerBlock(b, 0, 2));
}

QByteArray boards(int32_t version)
{
    // From version 2 on the pulser takes 20 bytes, before that 18; the receiver takes 18 in both.
    QByteArray b(version >= 2 ? 38 : 36, '\0');
    return b;
}

// Version 0 selects the head without a version field: seven name bytes, then the unit at offset 7,
// 11 bytes in all. Other versions use the 16-byte head with the version at offset 1.
QByteArray file(int32_t version, float unit, const QByteArray& rest)
{
    QByteArray f;
    if (version > 0) {
        f = encodeSettingsHead(unit);
        qToLittleEndian<int32_t>(version, f.data() + 1);
    } else {
        f = QByteArray("Korin3") + '\0';
        f.resize(11);
        qToLittleEndian<float>(unit, f.data() + 7);
    }
    return f + boards(version) + rest;
}

TEST(SettingsFileForms, HeadAndVersions)
{
    // One leading byte, the 32-bit version 2, the name with its terminator and the unit as a
    // float: 1 + 4 + 7 + 4 = 16 bytes.
    EXPECT_EQ(encodeSettingsHead(25.4f).toHex(), QByteArray("2d020000004b6f72696e33003333cb41"));

    struct Case {
        int32_t version, read;
        qsizetype pulser;
        bool curvature;
    };
    // A higher number such as 7 does not refuse the file; it is read as version 2.
    for (const Case& c : {Case{0, 0, 11, false}, Case{1, 1, 16, true}, Case{2, 2, 16, true}, Case{7, 2, 16, true}}) {
        const QByteArray f = file(c.version, 1, block(1, 0, 0, trace(2), c.curvature));
        const SettingsFile s = CheckSettingsFile(f, 1);
        ASSERT_EQ(s.fault, SettingsFile::Fault::None) << c.version;
        EXPECT_EQ(s.version, c.read);
        EXPECT_EQ(s.pulserOffset, c.pulser);
        EXPECT_EQ(s.receiverOffset, c.pulser + (c.read >= 2 ? 20 : 18));
        EXPECT_EQ(s.digitizer.curvature.has_value(), c.curvature);
        EXPECT_FALSE(s.gainChange);
    }
}

TEST(SettingsFileForms, WholeFileFaults)
{
    const QByteArray good = file(2, 1, block(0, 0, 0, trace(3)));
    ASSERT_EQ(CheckSettingsFile(good, 1).fault, SettingsFile::Fault::None);
    // A file in another unit is intact, so it gets its own fault instead of Damaged.
    EXPECT_EQ(CheckSettingsFile(good, 25.4f).fault, SettingsFile::Fault::OtherUnit);

    QByteArray otherName = good;
    otherName[5] = 'X';
    QByteArray nanGain = good;
    // The head (16) and the pulser (20) put the receiver at 36.
    qToLittleEndian<uint32_t>(0x7F800000, nanGain.data() + 36); // receiver gain: infinity
    // The block may be followed by nothing or by a four-byte gain change; a single byte is
    // neither.
    QByteArray oneTooMany = good + QByteArray(1, '\0');
    QByteArray dgsWithoutKey = good;
    // The digitizer block starts at 16 + 38 = 54. The value -1 in its field at offset 10 announces
    // a saved key behind the block, and none is there.
    qToLittleEndian<int16_t>(-1, dgsWithoutKey.data() + 54 + 10);
    for (const QByteArray& f : {QByteArray(), otherName, good.left(good.size() - 1), good.left(20), nanGain,
                                oneTooMany, dgsWithoutKey})
        EXPECT_EQ(CheckSettingsFile(f, 1).fault, SettingsFile::Fault::Damaged) << f.size();
}

TEST(SettingsFileForms, TheGainChangeFollowsTheSavedKey)
{
    QByteArray change(4, '\0');
    qToLittleEndian<float>(-2.5f, change.data());
    // With no key announced, the four bytes behind the block are the gain change itself.
    const SettingsFile live = CheckSettingsFile(file(2, 1, block(0, 0, 0, trace(1)) + change), 1);
    ASSERT_EQ(live.fault, SettingsFile::Fault::None);
    EXPECT_EQ(live.gainChange, -2.5f);

    QByteArray dgs = block(0, 0, 0, trace(1));
    qToLittleEndian<int16_t>(-1, dgs.data() + 10);
    QByteArray key = QByteArray("SRVKREG1") + QByteArray::fromHex("0800000000000000") + QByteArray(4, '\0');
    // The key takes exactly 20 bytes, 8 + 8 + 4, and the gain change is read only after them. One
    // byte less, as in the last check, makes the file damaged.
    key.resize(20);
    const SettingsFile s = CheckSettingsFile(file(2, 1, dgs + key + change), 1);
    ASSERT_EQ(s.fault, SettingsFile::Fault::None);
    EXPECT_EQ(s.preDGS, key);
    EXPECT_EQ(s.gainChange, -2.5f);
    EXPECT_EQ(CheckSettingsFile(file(2, 1, dgs + key.left(19)), 1).fault, SettingsFile::Fault::Damaged);
}

} // namespace
} // namespace dravik36
