/*
 * Implements a counter that reports changes of its value and a greeter that makes texts and
 * pictures, and exports both as a loadable server. Member bodies are function try blocks closed by
 * `COM_CATCH`, so a raised error or a plain C++ exception reaches the caller as a failed call. The
 * tables at the end feed creation and registration.
 */
#include "testserver.h"

#include <com/server.h>

#include <stdexcept>

namespace testserver {

int32_t Counter::Value() const try { return value_; } COM_CATCH

void Counter::setValue(int32_t v) try {
    // Stored before the signal, so a handler that reads `Value` sees the new number.
    value_ = v;
    emit Changed(value_);
} COM_CATCH

void Counter::Add(int16_t n) try {
    value_ += n;
    emit Changed(value_);
} COM_CATCH

int32_t Counter::Divide(int32_t d) try {
    // Integer division by zero is undefined in C++ and throws nothing to catch, so it must be
    // tested first.
    if (d == 0)
        vb::raiseError(vb::errDivisionByZero);
    return value_ / d;
} COM_CATCH

int32_t Counter::Item(int16_t i) const try {
    // With four items, -1 and 4 both raise.
    if (i < 0 || i >= int16_t(items_.size()))
        vb::raiseError(vb::errSubscriptOutOfRange);
    return items_[size_t(i)];
} COM_CATCH

void Counter::setItem(int16_t i, int32_t v) try {
    if (i < 0 || i >= int16_t(items_.size()))
        vb::raiseError(vb::errSubscriptOutOfRange);
    items_[size_t(i)] = v;
} COM_CATCH

QString Greeter::Greet(const QString& name) try {
    return (polite_ ? QStringLiteral("Good day, ") : QStringLiteral("Hi, ")) + name;
} COM_CATCH

vb::Bool Greeter::Polite() const try { return polite_; } COM_CATCH

void Greeter::setPolite(vb::Bool v) try { polite_ = v; } COM_CATCH

com::Ref<com::IPicture> Greeter::Snapshot(int32_t width, int32_t height) try {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return com::makePicture(image);
} COM_CATCH

void Greeter::Crash() try {
    throw std::runtime_error("greeter crashed");
} COM_CATCH

namespace {

const com::TypeLibInfo kTypeLib{LIBID_TestServerLib, "TestServerLib", 1, 0};

const com::ClassEntry kClasses[] = {
    {CLSID_Counter, kCounterProgId, kCounterIndependentProgId, com::Threading::Apartment, "Counter Class",
     &com::creator<Counter>, {}},
    {CLSID_Greeter, kGreeterProgId, "", com::Threading::Apartment, "Greeter Control", &com::creator<Greeter>,
     {true, 0x20191, 1}},
};

const com::ServerTable kServer{kClasses, &kTypeLib};

} // namespace

} // namespace testserver

COM_SERVER(testserver::kServer)

#include "moc_testserver.cpp"
