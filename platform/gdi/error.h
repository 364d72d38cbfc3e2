#pragma once
// A failed drawing or printing call, carrying the VB run-time error number
// (5 invalid call, 380 invalid property value, 482 printer error). The
// component layer passes the number on unchanged.
#include <QString>
#include <stdexcept>

namespace gdi {

class Error : public std::runtime_error {
public:
    Error(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

} // namespace gdi
