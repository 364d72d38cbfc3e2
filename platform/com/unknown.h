#pragma once
// Reference-counted objects with several interfaces, as components see each
// other: IUnknown (AddRef, Release, QueryInterface by interface id), Ref<T>
// (an intrusive, counted reference) and Object<I...> (the implementation of
// IUnknown for a class with the interfaces I...).
#include <com/error.h>
#include <com/guid.h>
#include <vb/object.h>

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace com {

class IUnknown : public vb::Unknown {
public:
    static constexpr Guid iid = "dfdeb129-8341-4787-96d0-ab0004235bc0"_guid;

    // On success *out holds an added reference to the interface asked for;
    // otherwise *out is null and the answer E_NOINTERFACE.
    virtual HRESULT QueryInterface(const Guid& iid, void** out) = 0;

protected:
    ~IUnknown() = default;
};

template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    // Adds a reference (the caller keeps its own).
    Ref(T* p) noexcept : p_(p) { if (p_) p_->AddRef(); }
    Ref(const Ref& o) noexcept : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : Ref(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() { if (p_) p_->Release(); }

    Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }

    // Takes over a reference that the caller already holds.
    static Ref adopt(T* p) noexcept { Ref r; r.p_ = p; return r; }

    T* get() const noexcept { return p_; }
    // Using Nothing is "Object variable not set" (91).
    T* operator->() const { if (!p_) throw Error(91); return p_; }
    T& operator*() const { if (!p_) throw Error(91); return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // Gives up the reference without releasing it.
    T* detach() noexcept { return std::exchange(p_, nullptr); }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

    // QueryInterface for U; null when the object does not have it.
    template <class U>
    Ref<U> as() const
    {
        void* out = nullptr;
        if (!p_ || p_->QueryInterface(U::iid, &out) != S_OK)
            return {};
        return Ref<U>::adopt(static_cast<U*>(out));
    }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

// The unique, non-interface base of every object made with Object<I...>: it
// gives the object's identity and lets late binding reach the object from
// any of its interfaces.
class ObjectBase {
public:
    virtual IUnknown* identity() noexcept = 0;

protected:
    virtual ~ObjectBase() = default;
};

namespace detail {

// Live objects and server locks of the shared library this header is
// compiled into: hidden, so that every deliverable has its own and can tell
// whether it may be unloaded.
struct ModuleCounts {
    std::atomic<long> objects{0};
    std::atomic<long> locks{0};
};
[[gnu::visibility("hidden")]] inline ModuleCounts moduleCounts;

template <class First, class... Rest>
struct FirstOf {
    using type = First;
};

} // namespace detail

// Implements IUnknown for a class with the interfaces I... (each derived from
// IUnknown). Create objects with com::make<T>(...) (so T is not final). A class that answers
// further ids (an interface's base, say) overrides queryOther.
template <class... I>
class Object : public ObjectBase, public I... {
    static_assert(sizeof...(I) > 0);
    using Primary = typename detail::FirstOf<I...>::type;

public:
    unsigned long AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

    unsigned long Release() override
    {
        const unsigned long n = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (n == 0)
            delete this;
        return n;
    }

    HRESULT QueryInterface(const Guid& iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid == IUnknown::iid)
            *out = static_cast<IUnknown*>(static_cast<Primary*>(this));
        else
            ((*out == nullptr && iid == I::iid ? void(*out = static_cast<I*>(this)) : void()), ...);
        if (!*out)
            *out = queryOther(iid);
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    IUnknown* identity() noexcept override { return static_cast<IUnknown*>(static_cast<Primary*>(this)); }

    unsigned long refCount() const noexcept { return refs_.load(std::memory_order_relaxed); }

protected:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual void* queryOther(const Guid&) { return nullptr; }

private:
    std::atomic<unsigned long> refs_{0};
};

namespace detail {

// Counts a live object of this library for as long as it exists.
template <class T>
class Counted final : public T {
public:
    template <class... A>
    explicit Counted(A&&... args) : T(std::forward<A>(args)...)
    {
        moduleCounts.objects.fetch_add(1, std::memory_order_relaxed);
    }
    ~Counted() override { moduleCounts.objects.fetch_sub(1, std::memory_order_relaxed); }
};

} // namespace detail

// Makes a new object with one reference, counted as a live object of the
// library that calls make (so that the library stays loaded while it lives).
template <class T, class... A>
Ref<T> make(A&&... args)
{
    return Ref<T>(new detail::Counted<T>(std::forward<A>(args)...));
}

// QueryInterface for an interface, as a Ref: null when the object lacks it.
template <class U, class T>
Ref<U> query(T* p)
{
    return Ref<T>(p).template as<U>();
}

} // namespace com
