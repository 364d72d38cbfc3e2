/*
 * Converts between QString and the bytes of a Windows code page by two routes. Single-byte pages
 * use a table that is built with iconv on first need and then kept, so a conversion is one lookup
 * per byte or character. Pages 932, 936, 949 and 950 hand the whole text to iconv and fall back to
 * Latin-1 if that fails. The system page is one shared atomic number, read or set only after the
 * settings have been loaded.
 */
#include "system/codepage.h"

#include "system/settings.h"

#include <QHash>
#include <array>
#include <atomic>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>

namespace sys {
namespace {

std::atomic<int> g_systemCodePage{1252};

// Any number other than these four counts as single-byte and takes the table route.
bool isSingleByte(int cp)
{
    return !(cp == 932 || cp == 936 || cp == 949 || cp == 950);
}

QByteArray iconvName(int cp)
{
    switch (cp) {
    case 437: return "CP437";
    case 850: return "CP850";
    case 866: return "CP866";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "BIG5";
    default: return "CP" + QByteArray::number(cp);
    }
}

// Runs iconv over the whole input; false when a sequence does not convert.
bool convert(const QByteArray& from, const QByteArray& to, QByteArrayView in, QByteArray& out)
{
    iconv_t cd = iconv_open(to.constData(), from.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Four bytes of room per input byte plus eight: one byte in gets a 12-byte buffer, of which
    // UTF-16LE fills two.
    out.resize(in.size() * 4 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = static_cast<size_t>(in.size());
    char* dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        return false;
    // Cuts off the unused room: with 10 of 12 bytes left, 2 remain.
    out.resize(out.size() - static_cast<qsizetype>(dstLeft));
    return true;
}

// A single-byte code page as a table. Bytes the code page leaves undefined
// map to the same code point, as the original system's conversion does, so
// every byte survives a round trip.
struct SingleByteTable {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, uint8_t> fromUnicode;
};

// The lock covers finding and building a table. The reference may be used after it is released,
// because entries are never removed or changed once built and the unique_ptr keeps each at a fixed
// address.
const SingleByteTable& table(int cp)
{
    static std::mutex m;
    static std::map<int, std::unique_ptr<SingleByteTable>> tables;
    std::lock_guard lock(m);
    auto& slot = tables[cp];
    if (!slot) {
        slot = std::make_unique<SingleByteTable>();
        for (int b = 0; b < 256; ++b) {
            char byte = static_cast<char>(b);
            QByteArray out;
            char16_t u = static_cast<char16_t>(b);
            // Bytes below 0x80 keep their own value without asking iconv. Higher ones take its
            // answer only if it is exactly one UTF-16 unit, low byte first: 0x80 in page 1252
            // gives AC 20, thus 0x20AC.
            if (b >= 0x80 && convert(iconvName(cp), "UTF-16LE", QByteArrayView(&byte, 1), out)
                && out.size() == 2)
                u = static_cast<char16_t>(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
            slot->toUnicode[b] = u;
        }
        // Runs downwards because insert() replaces an earlier entry: if two bytes share a code
        // point, the lower byte wins.
        for (int b = 255; b >= 0; --b)
            slot->fromUnicode.insert(slot->toUnicode[b], static_cast<uint8_t>(b));
    }
    return *slot;
}

} // namespace

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;     // ANSI
    case 2: return 1252;     // SYMBOL: bytes kept as they are
    case 128: return 932;    // SHIFTJIS
    case 129: return 949;    // HANGUL
    case 134: return 936;    // GB2312
    case 136: return 950;    // CHINESEBIG5
    case 161: return 1253;   // GREEK
    case 162: return 1254;   // TURKISH
    case 163: return 1258;   // VIETNAMESE
    case 177: return 1255;   // HEBREW
    case 178: return 1256;   // ARABIC
    case 186: return 1257;   // BALTIC
    case 204: return 1251;   // RUSSIAN
    case 222: return 874;    // THAI
    case 238: return 1250;   // EASTEUROPE
    case 255: return 437;    // OEM
    default: return systemCodePage();
    }
}

int systemCodePage()
{
    detail::ensureSettingsLoaded();
    return g_systemCodePage.load();
}

void setSystemCodePage(int codePage)
{
    detail::ensureSettingsLoaded();
    g_systemCodePage = codePage;
}

QString fromCodePage(QByteArrayView bytes, int codePage)
{
    if (isSingleByte(codePage)) {
        const SingleByteTable& t = table(codePage);
        QString s(bytes.size(), Qt::Uninitialized);
        // The cast matters where char is signed: byte 0xE9 would otherwise become a negative
        // index.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            s[i] = QChar(t.toUnicode[static_cast<uint8_t>(bytes[i])]);
        return s;
    }
    QByteArray out;
    if (!convert(iconvName(codePage), "UTF-16LE", bytes, out))
        return QString::fromLatin1(bytes.data(), bytes.size());
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size() / 2);
}

QByteArray toCodePage(const QString& text, int codePage)
{
    if (isSingleByte(codePage)) {
        const SingleByteTable& t = table(codePage);
        QByteArray b(text.size(), Qt::Uninitialized);
        // Works on UTF-16 units, so a character stored as a surrogate pair becomes two question
        // marks.
        for (qsizetype i = 0; i < text.size(); ++i) {
            auto it = t.fromUnicode.constFind(text[i].unicode());
            b[i] = it == t.fromUnicode.constEnd() ? '?' : static_cast<char>(*it);
        }
        return b;
    }
    QByteArray out;
    QByteArray in(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // The //TRANSLIT suffix asks iconv for a close substitute where the page lacks a character.
    if (!convert("UTF-16LE", iconvName(codePage) + "//TRANSLIT", in, out))
        return text.toLatin1();
    return out;
}

} // namespace sys
