#pragma once
// A failed drawing or printing call carries the VB run-time error number
// (5 invalid call, 380 invalid property value, 482 printer error); it is the
// runtime's own error, so the component boundary passes the number on.
#include <vb/error.h>

namespace gdi {

using Error = vb::Error;

} // namespace gdi
