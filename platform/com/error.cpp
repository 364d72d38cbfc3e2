/*
 * Translates between VB error numbers, HRESULTs and C++ exceptions. An Error carries one number
 * that is either a VB number from 1 to 0xFFFF or a whole HRESULT, and the constructor, hresult and
 * fromHResult tell them apart by that range. At a boundary, rethrowAsError turns whatever is in
 * flight into an Error, and currentExceptionAsHResult reduces that to a code.
 */
#include "com/error.h"

#include <new>

namespace com {

namespace {

bool isAutomationNumber(int n) { return n > 0 && n <= 0xFFFF; }

} // namespace

QString describeHResult(HRESULT hr)
{
    switch (hr) {
    case E_NOTIMPL: return QStringLiteral("Not implemented");
    case E_NOINTERFACE: return QStringLiteral("No such interface supported");
    case E_POINTER: return QStringLiteral("Invalid pointer");
    case E_FAIL: return QStringLiteral("Unspecified error");
    case E_UNEXPECTED: return QStringLiteral("Catastrophic failure");
    case E_OUTOFMEMORY: return QStringLiteral("Out of memory");
    case E_INVALIDARG: return QStringLiteral("The parameter is incorrect");
    case DISP_E_UNKNOWNNAME: return QStringLiteral("Unknown name");
    case DISP_E_MEMBERNOTFOUND: return QStringLiteral("Member not found");
    case CLASS_E_NOAGGREGATION: return QStringLiteral("Class does not support aggregation");
    case CLASS_E_CLASSNOTAVAILABLE: return QStringLiteral("Class not available");
    case REGDB_E_CLASSNOTREG: return QStringLiteral("Class not registered");
    case SELFREG_E_TYPELIB: return QStringLiteral("The type library could not be registered");
    case SELFREG_E_CLASS: return QStringLiteral("The class could not be registered");
    case CO_E_CLASSSTRING: return QStringLiteral("Invalid class string");
    case CO_E_DLLNOTFOUND: return QStringLiteral("The library of the class was not found");
    case CO_E_ERRORINDLL: return QStringLiteral("Error in the library of the class");
    default: return QStringLiteral("Automation error");
    }
}

Error::Error(int number)
    : vb::Error(number, isAutomationNumber(number) ? vb::errorDescription(number) : describeHResult(number))
{
}

Error::Error(int number, QString description, QString source)
    : vb::Error(number, std::move(description), std::move(source))
{
}

HRESULT Error::hresult() const
{
    const int n = number();
    // A VB number travels in the low 16 bits: 13 becomes kAutomationFacility | 13, which
    // fromHResult turns back into 13.
    if (isAutomationNumber(n))
        return kAutomationFacility | n;
    // Zero and positive numbers above 0xFFFF would read as success codes, so they become E_FAIL.
    return n < 0 ? n : E_FAIL;
}

Error Error::fromHResult(HRESULT hr, QString source)
{
    const int n = (hr & HRESULT(0xFFFF0000u)) == kAutomationFacility ? int(hr & 0xFFFF) : int(hr);
    // Built only to look up the standard description for n, which the returned Error then carries
    // with the source.
    Error e(n);
    return Error(n, e.description(), std::move(source));
}

// Call only inside a catch handler: with no exception in flight, the bare throw ends the program.
void rethrowAsError()
{
    try {
        throw;
    } catch (const Error&) {
        // Must precede the vb::Error handler, which would also catch this derived type.
        throw;
    } catch (const vb::Error& e) {
        throw Error(e);
    } catch (const std::bad_alloc&) {
        throw Error(vb::errOutOfMemory);
    } catch (const std::exception& e) {
        throw Error(E_FAIL, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        throw Error(E_UNEXPECTED);
    }
}

HRESULT currentExceptionAsHResult() noexcept
{
    try {
        rethrowAsError();
    } catch (const Error& e) {
        return e.hresult();
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace com
