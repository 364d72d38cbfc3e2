#pragma once
// The test deliverable's interfaces and ids, as a client sees them.
#include <com/picture.h>
#include <com/unknown.h>
#include <vb/bool.h>

#include <QString>

namespace testserver {

using namespace com::literals;

inline constexpr com::Guid LIBID_TestServerLib = "8dc40403-e8ab-48fb-bef8-e156317dcdd5"_guid;
inline constexpr com::Guid CLSID_Counter = "3ac93db9-272a-4bf0-993d-2b5b8d1b4a0a"_guid;
inline constexpr com::Guid CLSID_Greeter = "f58a18d1-3b8c-4c67-a72e-bfd87a2a9b1c"_guid;
inline constexpr const char* kCounterProgId = "SORVIKTEST.Counter.1";
inline constexpr const char* kCounterIndependentProgId = "SORVIKTEST.Counter";
inline constexpr const char* kGreeterProgId = "SORVIKTEST.Greeter.1";

// Events: Changed(int32_t value) after every change of Value.
class _Counter : public com::IUnknown {
public:
    static constexpr com::Guid iid = "12ecd592-687f-46c5-8b84-013f097baf69"_guid;
    virtual int32_t Value() const = 0;
    virtual void setValue(int32_t v) = 0;
    virtual void Add(int16_t n) = 0;
    // Value / d; d = 0 fails with 11.
    virtual int32_t Divide(int32_t d) = 0;
    // Slots 0..3.
    virtual int32_t Item(int16_t i) const = 0;
    virtual void setItem(int16_t i, int32_t v) = 0;

protected:
    ~_Counter() = default;
};

class _Greeter : public com::IUnknown {
public:
    static constexpr com::Guid iid = "24c4b4b1-54a4-4c28-aa6e-ff378b513dcf"_guid;
    virtual QString Greet(const QString& name) = 0;
    virtual vb::Bool Polite() const = 0;
    virtual void setPolite(vb::Bool v) = 0;
    virtual com::Ref<com::IPicture> Snapshot(int32_t width, int32_t height) = 0;
    // Fails with a plain C++ exception inside the member.
    virtual void Crash() = 0;

protected:
    ~_Greeter() = default;
};

} // namespace testserver
