#pragma once
// The save/open control: an invisible control that shows the file dialogs of
// the system. ShowSave proposes a numbered name in StartFolder and shows the
// save dialog with its on-screen keyboard; ShowOpen shows the open dialog.
// Both answer the full (Windows) path chosen, or "" when cancelled, and a
// confirmed choice becomes the next StartFolder. Hosts create it by ProgID
// "YARROW.YarrowCtrl.1" (or kClsidYarrow) and call it through _DYarrow or
// late-bound by the dispids below.
#include <com/unknown.h>
#include <vb/bool.h>

#include <QString>

namespace yarrow {

using namespace com::literals;

inline constexpr com::Guid kLibidYarrowLib = "7a004803-d74e-11d9-bba0-000c6ef8892e"_guid;
inline constexpr com::Guid kClsidYarrow = "7a004806-d74e-11d9-bba0-000c6ef8892e"_guid;
inline constexpr com::Guid kDiidYarrowEvents = "7a004805-d74e-11d9-bba0-000c6ef8892e"_guid; // no events
inline constexpr const char* kProgId = "YARROW.YarrowCtrl.1";

namespace dispid {
inline constexpr int Filter = 1;
inline constexpr int DlgTitle = 2;
inline constexpr int DefaultExt = 3;
inline constexpr int StartFolder = 4;
inline constexpr int AutoNamePrefix = 5;
inline constexpr int ShowSave = 6;
inline constexpr int ShowOpen = 7;
inline constexpr int NoOverwrite = 8;
} // namespace dispid

class _DYarrow : public com::IUnknown {
public:
    static constexpr com::Guid iid = "7a004804-d74e-11d9-bba0-000c6ef8892e"_guid;

    // Description|pattern pairs, ending with "||": "Settings (*.par)|*.par||".
    virtual QString Filter() = 0;
    virtual void setFilter(const QString& v) = 0;
    virtual QString DlgTitle() = 0;
    virtual void setDlgTitle(const QString& v) = 0;
    // Without the dot; appended to a name typed without one, and ends the proposal.
    virtual QString DefaultExt() = 0;
    virtual void setDefaultExt(const QString& v) = 0;
    virtual QString StartFolder() = 0;
    virtual void setStartFolder(const QString& v) = 0;
    // Prefix of the proposed name; a text with path or wildcard characters
    // fails with 380 and the prefix stays.
    virtual QString AutoNamePrefix() = 0;
    virtual void setAutoNamePrefix(const QString& v) = 0;
    virtual QString ShowSave() = 0;
    virtual QString ShowOpen() = 0;
    // True: the next ShowSave replaces an existing file without asking.
    virtual vb::Bool NoOverwrite() = 0;
    virtual void setNoOverwrite(vb::Bool v) = 0;

protected:
    ~_DYarrow() = default;
};

} // namespace yarrow
