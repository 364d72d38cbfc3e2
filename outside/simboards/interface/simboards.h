#pragma once
// The simulated boards as an operator handles them: the encoder on the
// pulser-receiver board's counter inputs, turned by its "Encoder (simulated)"
// window (arrows 10 counts, Shift 100, Page Up/Down 1000) or by scripts and
// tests through the Encoder object (ProgID SimBoards.Encoder). Every instance
// turns the one encoder of the process's simulated boards; without them
// (another port backend) it does nothing and reads 0.
#include <com/unknown.h>
#include <vb/bool.h>

#include <cstdint>

namespace simboards {

using namespace com::literals;

inline constexpr com::Guid LIBID_SimBoardsLib = "674a29af-f1fc-4e26-a5f8-1b6ed01f2f2e"_guid;
inline constexpr com::Guid CLSID_Encoder = "ce0935f7-d5a1-4e09-b56f-0129b4a0ea28"_guid;
inline constexpr const char* kEncoderProgId = "SimBoards.Encoder";

namespace dispid {
inline constexpr int Turn = 1, Counter = 2, Connected = 3, ShowWindow = 4, HideWindow = 5;
} // namespace dispid

class _Encoder : public com::IUnknown {
public:
    static constexpr com::Guid iid = "2f1c216c-daff-4d30-9974-68cb4a4999c6"_guid;

    // Turns the encoder by counts (negative: backwards).
    virtual void Turn(int32_t counts) = 0;
    // The board's counter (it wraps at 14 bits).
    virtual int32_t Counter() const = 0;
    // Whether the encoder is plugged in.
    virtual vb::Bool Connected() const = 0;
    virtual void setConnected(vb::Bool connected) = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;

protected:
    ~_Encoder() = default;
};

} // namespace simboards
