#pragma once
// One named, typed inspection parameter: converts what it is given to its
// type, says when it was set, keeps itself in the module's registry key and
// in the records of the inspection data file, and moves a text with its
// character set to and from an edit box.
#include "moduledecl.h"

#include <com/unknown.h>
#include <registry/registry.h>
#include <vb/variant.h>

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>

namespace tmpl {

using namespace com::literals;

class _InspParam : public com::IUnknown {
public:
    static constexpr com::Guid iid = "ca2d89f9-c121-42a1-9c6a-a2d16b3aceba"_guid;

protected:
    ~_InspParam() = default;
};

class InspParam : public QObject, public com::Object<_InspParam> {
    Q_OBJECT
    Q_PROPERTY(QString ParamName READ ParamName WRITE setParamName)
    Q_PROPERTY(int32_t ParamType READ ParamType WRITE setParamType)
    Q_PROPERTY(vb::Variant Value READ Value WRITE setValue)
    Q_PROPERTY(int16_t TextCharset READ TextCharset)
    Q_PROPERTY(int32_t AppID READ AppID)

public:
    explicit InspParam(const Module& module);

    QString ParamName() const { return m_paramName; }
    void setParamName(const QString& name)
    {
        m_paramName = name;
        s_renames.fetch_add(1, std::memory_order_relaxed);
    }
    // Counts the names set, so that a set's lookup by name knows when to look again.
    static uint64_t renames() { return s_renames.load(std::memory_order_relaxed); }
    int32_t ParamType() const { return m_paramType; }
    // 0..3 set the type and clear the value; anything else is ignored.
    void setParamType(int32_t type);
    vb::Variant Value() const;
    // Converts with the variant rules; a value that does not convert leaves
    // everything as it was, silently.
    void setValue(const vb::Variant& value);

    // Edit boxes are reached late-bound through Text and Font.Charset.
    Q_INVOKABLE void GetTextValue(QObject* txtBox) const;
    Q_INVOKABLE void SetTextValue(QObject* txtBox);

    // An empty stored value applies defValue; a text also reads <name>_CS.
    void InitFromRegistry(reg::HKEY key, const vb::Variant& defValue);
    void SaveToRegistry(reg::HKEY key) const;
    // One record at a 1-based position, advanced by its size. A record that
    // runs past the end of the file raises 62 (nothing is changed).
    void ReadFromFile(int16_t fileNumber, int32_t& Position);
    // A text longer than 32 767 bytes raises 6.
    void WriteToFile(int16_t fileNumber, int32_t& Position) const;

    int16_t TextCharset() const { return m_paramType == ptText ? m_charset : int16_t(0); }
    int32_t AppID() const;

    // The value as the pages use it.
    QString text() const { return m_textValue; }
    float single() const { return m_singleValue; }
    int16_t integer() const { return m_intValue; }
    int32_t longValue() const { return m_longValue; }

signals:
    void ValueChanged();

private:
    void ClearValue();

    // In their declared order.
    int32_t m_paramType = ptInteger;
    QString m_textValue;
    float m_singleValue = 0;
    int16_t m_intValue = 0;
    int16_t m_charset = 0;
    int32_t m_longValue = 0;
    QString m_paramName;

    const Module& m_module;
    static inline std::atomic<uint64_t> s_renames{0};
};

} // namespace tmpl
