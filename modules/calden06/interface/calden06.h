#pragma once
// The expert module, Calden06 (raw-data B-scans of welds): its class,
// interface and library ids, its ProgIDs and its own Inspector and Reader
// interfaces, whose members stand in other slots than the template's. Its
// objects answer the template's interfaces (tmpl::_Inspector, tmpl::_Reader)
// as well.
#include <modules/template/interface/module.h>

namespace calden06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Calden06 = "f667e28e-446f-4952-a38f-9cfe8be56872"_guid;
inline constexpr com::Guid CLSID_Inspector = "f9cd2565-7f51-4fb5-bc53-6a3303be334d"_guid;
inline constexpr com::Guid CLSID_Reader = "c61b826d-5712-441c-b19d-09358d59bf3a"_guid;
inline constexpr com::Guid DIID___Reader = "138ca2ac-532b-4e91-aee8-498d27058968"_guid;

inline constexpr const char* kInspectorProgId = "Calden06.Inspector";
inline constexpr const char* kReaderProgId = "Calden06.Reader";

// The host creates it, hands it its notifier and hot-key manager, reads its
// identity and calls Start. Late-bound under the same names (dispids 1 to 13
// in slot order).
class _Inspector : public com::IUnknown {
public:
    static constexpr com::Guid iid = "05b75e47-5799-4178-9120-33e666950e01"_guid;

    virtual int32_t AppID() const = 0;
    virtual void EnableAngle(vb::Bool Flag) = 0;
    virtual void EnableCoordinate(vb::Bool Flag) = 0;
    // Any object with a ModuleEnded method: it is called late-bound.
    virtual void setExNotifier(com::Ref<com::IUnknown> NewObject) = 0;
    virtual com::Ref<com::IUnknown> HKMan() const = 0;
    virtual void setHKMan(com::Ref<com::IUnknown> NewKeyMan) = 0;
    virtual float InchFactor() const = 0;
    virtual QString InchFactorString() const = 0;
    virtual QString Description() const = 0;
    virtual com::Ref<com::IPicture> Icon() const = 0;
    // newLevel: per cent, 0 to 100.
    virtual void OutputNoiseLevel(int16_t newLevel) = 0;
    virtual QString SaveDir() const = 0;
    virtual void Start() = 0;
    virtual QString Title() const = 0;

protected:
    ~_Inspector() = default;
};

// The host creates it for a stored inspection data file and calls
// LoadFromFile. The first six slots are those of IDispatch (dispids 7 to 14
// in slot order).
class _Reader : public com::IUnknown {
public:
    static constexpr com::Guid iid = "53df22f0-72f6-46a7-87ce-08b605ee05dc"_guid;

    virtual int32_t AppID() const = 0;
    virtual QString Description() const = 0;
    virtual com::Ref<com::IPicture> LargeIcon() const = 0;
    virtual void setExNotifier(com::Ref<com::IUnknown> NewObject) = 0;
    virtual com::Ref<com::IPicture> SmallIcon() const = 0;
    virtual QString InchFactorString() const = 0;
    virtual float InchFactor() const = 0;
    // True (-1) when the file opened in the post-processing window.
    virtual vb::Bool LoadFromFile(QString& FileName) = 0;

protected:
    ~_Reader() = default;
};

} // namespace calden06
