#pragma once
// The reference-counted object a Variant of type Object holds. The component
// model derives its interfaces from this.

namespace vb {

class Unknown {
public:
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    ~Unknown() = default;
};

} // namespace vb
