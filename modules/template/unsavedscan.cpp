/*
 * Keeps the set of distinct records a scan holds and guards the moment it would be dropped.
 * record() raises the unsaved flag only for a key the set did not have; saved() lowers it and
 * cleared() empties the set too. ConfirmDiscard() asks the operator or, with nobody there, saves
 * through the window's own function.
 */
#include "unsavedscan.h"

#include "wizardpage.h"

#include <com/dispatch.h>
#include <forms/msgbox.h>
#include <system/paths.h>
#include <vb/error.h>

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tmpl {

namespace {

int32_t tenths(float v)
{
    // INT32_MIN is kept for NaN and infinity; the clamp starts one above it. So 12.34 gives 123,
    // and no finite value shares the key of an unreadable one.
    if (!std::isfinite(v))
        return INT32_MIN;
    return int32_t(std::clamp(std::lround(double(v) * 10.0), long(INT32_MIN + 1), long(INT32_MAX)));
}

} // namespace

size_t UnsavedScan::KeyHash::operator()(const Key& k) const noexcept
{
    uint64_t h = 1469598103934665603ull;
    for (uint32_t v : {uint32_t(k.l), uint32_t(k.x), uint32_t(k.depth), uint32_t(k.value), uint32_t(k.kind)}) {
        h ^= v;
        h *= 1099511628211ull;
    }
    return size_t(h);
}

void UnsavedScan::savedTo(const QString& fileName, QWidget* window)
{
    saved();
    forms::ShowNotice(SavedNotice(fileName), 10000, window);
    if (forms::NobodyToAnswer())
        std::fprintf(stderr, "%s\n", qPrintable(SavedNotice(fileName)));
}

QString SavedNotice(const QString& fileName)
{
    const QString host = sys::hostPath(fileName);
    if (host.isEmpty())
        return QStringLiteral("The scan was saved as %1").arg(fileName);
    const QFileInfo file(host);
    const QString onDisk = file.absolutePath();
    return QStringLiteral("The scan was saved as %1 in %2 (%3)").arg(file.fileName(), onDisk, sys::windowsPath(onDisk));
}

bool UnsavedScan::record(float L, float X, int32_t value, Kind kind, float depth)
{
    const bool added = m_records.insert(Key{tenths(L), tenths(X), tenths(depth), value, uint8_t(kind)}).second;
    if (added)
        m_unsaved = true;
    return added;
}

void UnsavedScan::cleared()
{
    m_records.clear();
    m_unsaved = false;
}

bool UnsavedScan::ConfirmDiscard(WizardPage& window, const std::function<void(bool)>& pause,
                                 const std::function<void()>& save)
{
    if (m_asking)
        return false;
    if (!unsaved())
        return true;
    if (forms::NobodyToAnswer())
        return saveUnasked(save);
    m_asking = true;
    bool discard = false;
    {
        // The host's hot keys rest while the box is up.
        const HotKeysAtRest resting(window.hotKeySource());
        if (pause)
            vb::quietly([&] { pause(true); });
        // A box that fails counts as No, so the scan is kept.
        try {
            discard = forms::MsgBox(DiscardQuestion(), forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                                    kSystemTitle) == forms::vbYes;
        } catch (...) {
            discard = false;
        }
        m_asking = false;
    }
    // Runs after the inner block, so the hot keys are back before the recording goes on.
    if (pause)
        vb::quietly([&] { pause(false); });
    if (discard)
        cleared();
    return discard;
}

bool UnsavedScan::saveUnasked(const std::function<void()>& save)
{
    m_asking = true;
    try {
        if (save)
            save();
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "The scan could not be saved: %s\n", qPrintable(e.description()));
    } catch (...) {
        std::fprintf(stderr, "The scan could not be saved.\n");
    }
    m_asking = false;
    // Asked of the state and not of the call: a save that returned without an error but never
    // reported saved() still counts as lost.
    if (unsaved()) {
        std::fprintf(stderr, "The scan is not saved; nobody is there to ask, so it goes.\n");
        forms::NoteLostUnasked();
    }
    cleared();
    return true;
}

int32_t TraceClass(std::span<const int16_t> trace)
{
    int32_t peak = 0;
    size_t at = 0;
    // Samples are read as unsigned, and of equal peaks the first counts. A peak of 512 at index
    // 256 of 512 samples has height 512*16/1024 = 8 and place 256*64/512 = 32, which gives 8*64+32
    // = 544.
    for (size_t i = 0; i < trace.size(); ++i)
        if (const int32_t v = uint16_t(trace[i]); v > peak) {
            peak = v;
            at = i;
        }
    const int32_t height = std::min(peak, 1023) * 16 / 1024;
    const int32_t place = trace.empty() ? 0 : int32_t(at * 64 / trace.size());
    return height * 64 + place;
}

QString DiscardQuestion()
{
    return QStringLiteral("The scan is not saved. Discard it?");
}

} // namespace tmpl
