#pragma once
// Failures at a component's interface. A failed call raises com::Error with
// the automation error number (91, 13, 438 ...) or, for failures of the
// component model itself, an HRESULT (REGDB_E_CLASSNOTREG ...). No other
// exception type leaves a component: member bodies are wrapped with
// COM_CATCH (or com::guard), which turns anything else into a failed call.
#include <vb/error.h>

#include <cstdint>
#include <utility>

namespace com {

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
inline constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFFu);
inline constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = HRESULT(0x80020006u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = HRESULT(0x80020003u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154u);
inline constexpr HRESULT SELFREG_E_TYPELIB = HRESULT(0x80040200u);
inline constexpr HRESULT SELFREG_E_CLASS = HRESULT(0x80040201u);
inline constexpr HRESULT CO_E_CLASSSTRING = HRESULT(0x800401F3u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = HRESULT(0x800401F8u);
inline constexpr HRESULT CO_E_ERRORINDLL = HRESULT(0x800401F9u);

constexpr bool failed(HRESULT hr) { return hr < 0; }
constexpr bool succeeded(HRESULT hr) { return hr >= 0; }

// Automation errors travel as HRESULTs of this facility: 0x800A0000 | number.
inline constexpr HRESULT kAutomationFacility = HRESULT(0x800A0000u);

class Error : public vb::Error {
public:
    // A VB number (1 … 65535) gets its standard description; an HRESULT the
    // description of the component model.
    explicit Error(int number);
    Error(int number, QString description, QString source = {});
    explicit Error(const vb::Error& e) : vb::Error(e) {}

    // The HRESULT form: automation numbers in their facility, HRESULTs as they are.
    HRESULT hresult() const;
    // The inverse of hresult(): 0x800A01B6 gives number 438.
    static Error fromHResult(HRESULT hr, QString source = {});
};

// The description of an HRESULT of the component model ("Class not registered" ...).
QString describeHResult(HRESULT hr);

// Inside a catch handler: rethrows the exception in flight as com::Error
// (com::Error as it is, vb::Error with its number, out of memory as 7,
// anything else as E_FAIL with its text).
[[noreturn]] void rethrowAsError();

// The exception in flight as an HRESULT, for the C entry points of a library.
HRESULT currentExceptionAsHResult() noexcept;

// Runs f so that only com::Error can leave it.
template <class F>
decltype(auto) guard(F&& f)
{
    try {
        return std::forward<F>(f)();
    } catch (...) {
        rethrowAsError();
    }
}

} // namespace com

// Closes a function-try-block around a member body:
//     float Probe::Range() try { ... } COM_CATCH
#define COM_CATCH                                                                                                 \
    catch (...)                                                                                                   \
    {                                                                                                             \
        ::com::rethrowAsError();                                                                                  \
    }
