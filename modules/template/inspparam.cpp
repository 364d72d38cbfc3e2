/*
 * Holds a single typed value in one of four fields, selected by the parameter type, and carries it
 * between callers, edit boxes, the registry and a binary data file. The type has to be set first,
 * since it decides the conversion, the registry form and the record size, and changing it wipes
 * the value. Text travels with a character set number, because its bytes can only be decoded with
 * the code page they were encoded in. Only setValue raises ValueChanged; loading from an edit box
 * or a file record assigns the fields directly.
 */
#include "inspparam.h"

#include "module.h"

#include "moduleclass.h"
#include "module1.h"

#include <com/dispatch.h>
#include <system/codepage.h>
#include <vb/files.h>
#include <vb/numtext.h>

namespace tmpl {

InspParam::InspParam(const Module& module) : m_module(module) {}

void InspParam::ClearValue()
{
    m_textValue.clear();
    m_singleValue = 0;
    m_intValue = 0;
    m_charset = 0;
    m_longValue = 0;
}

void InspParam::setParamType(int32_t type)
{
    // The range check lets the switches below treat their default branch as ptSingle.
    if (type < ptText || type > ptSingle)
        return;
    m_paramType = type;
    ClearValue();
}

vb::Variant InspParam::Value() const
{
    switch (m_paramType) {
    case ptText: return m_textValue;
    case ptInteger: return m_intValue;
    case ptLong: return m_longValue;
    default: return m_singleValue;
    }
}

void InspParam::setValue(const vb::Variant& value)
{
    // Each conversion throws before its assignment happens, so a failure keeps the old value and
    // skips the signal. Setting an equal value still emits it.
    try {
        switch (m_paramType) {
        case ptText: m_textValue = vb::CStr(value); break;
        case ptInteger: m_intValue = vb::CInt(value); break;
        case ptLong: m_longValue = vb::CLng(value); break;
        default: m_singleValue = vb::CSng(value); break;
        }
    } catch (const vb::Error&) {
        return;
    }
    emit ValueChanged();
}

// An edit box holds ANSI text of the system code page whose bytes show in the
// code page of its font's character set; the parameter keeps the text itself.
void InspParam::GetTextValue(QObject* txtBox) const
{
    if (m_paramType != ptText)
        return;
    const vb::Variant font = com::invoke(txtBox, u"Font", com::CallKind::Get);
    const vb::Variant charset[] = {m_charset};
    com::invoke(font, u"Charset", com::CallKind::Let, charset);
    // Encodes in the font's character set, then widens those bytes as system text. With charset
    // 204 on a code page 1252 system, "Ж" becomes byte C6 and is handed over as "Æ".
    const vb::Variant text[] = {sys::fromSystem(sys::toAnsi(m_textValue, m_charset))};
    com::invoke(txtBox, u"Text", com::CallKind::Let, text);
}

void InspParam::SetTextValue(QObject* txtBox)
{
    if (m_paramType != ptText)
        return;
    const vb::Variant font = com::invoke(txtBox, u"Font", com::CallKind::Get);
    m_charset = vb::CInt(com::invoke(font, u"Charset", com::CallKind::Get));
    // Reverses GetTextValue, so m_charset must already hold the box's character set here.
    m_textValue = sys::fromAnsi(sys::toSystem(vb::CStr(com::invoke(txtBox, u"Text", com::CallKind::Get))), m_charset);
}

void InspParam::InitFromRegistry(reg::HKEY key, const vb::Variant& defValue)
{
    const QByteArray stored = RegReadBytes(key, m_paramName);
    if (m_paramType != ptText) {
        // Numbers are stored as text and converted by setValue. A stored string that fails to
        // convert leaves the current value, not defValue.
        if (!stored.isEmpty())
            setValue(sys::fromSystem(stored));
        else
            setValue(defValue);
        return;
    }
    // A text is decoded in the code page of the character set it was typed in.
    int16_t charset = 0;
    try {
        charset = vb::CInt(vb::Variant(RegReadString(key, m_paramName + QStringLiteral("_CS"))));
    } catch (const vb::Error&) {
        // A missing or non-numeric entry falls back to character set 0.
        charset = 0;
    }
    if (!stored.isEmpty())
        setValue(sys::fromAnsi(stored, charset));
    else
        setValue(defValue);
    m_charset = charset;
}

void InspParam::SaveToRegistry(reg::HKEY key) const
{
    if (m_paramType != ptText) {
        RegWriteString(key, m_paramName, vb::CStr(Value()));
        return;
    }
    RegWriteBytes(key, m_paramName, sys::toAnsi(m_textValue, m_charset));
    RegWriteString(key, m_paramName + QStringLiteral("_CS"), QString::number(m_charset));
}

namespace {

void needBytes(int16_t fileNumber, int32_t position, int64_t count)
{
    // Positions are 1-based, so the last byte needed is position + count - 1: two bytes at 9 fit a
    // 10-byte file but not a 9-byte one. The 64-bit sum cannot overflow.
    if (count < 0 || int64_t(position) + count - 1 > int64_t(vb::LOF(fileNumber)))
        throw com::Error(vb::errInputPastEndOfFile);
}

} // namespace

void InspParam::ReadFromFile(int16_t fileNumber, int32_t& Position)
{
    switch (m_paramType) {
    case ptText: {
        needBytes(fileNumber, Position, 2);
        int16_t n = 0;
        vb::Get(fileNumber, Position, n);
        // A negative length is passed as -1 to force the error before the buffer is sized.
        // Otherwise text and character set are checked together, before any field changes.
        needBytes(fileNumber, Position + 2, n < 0 ? -1 : int64_t(n) + 2);
        QByteArray bytes(n, '\0');
        if (n > 0)
            vb::Get(fileNumber, Position + 2, bytes);
        int16_t charset = 0;
        vb::Get(fileNumber, Position + 2 + n, charset);
        m_textValue = sys::fromAnsi(bytes, charset);
        m_charset = charset;
        // Length word, text, character set: with n = 5 at position 1, the text starts at 3, the
        // character set at 8 and the next record at 10.
        Position += 2 + n + 2;
        break;
    }
    case ptInteger:
        needBytes(fileNumber, Position, 2);
        vb::Get(fileNumber, Position, m_intValue);
        Position += 2;
        break;
    case ptLong:
        needBytes(fileNumber, Position, 4);
        vb::Get(fileNumber, Position, m_longValue);
        Position += 4;
        break;
    default:
        needBytes(fileNumber, Position, 4);
        vb::Get(fileNumber, Position, m_singleValue);
        Position += 4;
        break;
    }
}

void InspParam::WriteToFile(int16_t fileNumber, int32_t& Position) const
{
    switch (m_paramType) {
    case ptText: {
        const QByteArray bytes = sys::toAnsi(m_textValue, m_charset);
        // The length word is a signed 16-bit count of encoded bytes, not characters. Checking
        // before the first Put keeps a partial record out of the file.
        if (bytes.size() > 32767)
            throw com::Error(vb::errOverflow);
        vb::Put(fileNumber, Position, int16_t(bytes.size()));
        if (!bytes.isEmpty())
            vb::Put(fileNumber, Position + 2, bytes);
        vb::Put(fileNumber, Position + 2 + int32_t(bytes.size()), m_charset);
        Position += 2 + int32_t(bytes.size()) + 2;
        break;
    }
    case ptInteger:
        vb::Put(fileNumber, Position, m_intValue);
        Position += 2;
        break;
    case ptLong:
        vb::Put(fileNumber, Position, m_longValue);
        Position += 4;
        break;
    default:
        vb::Put(fileNumber, Position, m_singleValue);
        Position += 4;
        break;
    }
}

int32_t InspParam::AppID() const
{
    return m_module.identity().appId;
}

} // namespace tmpl

#include "moc_inspparam.cpp"
