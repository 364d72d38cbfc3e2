#pragma once
// What an on-line window's scan holds that no file took yet. The window hands
// every record it gives its control (a probe position with what was read
// there, an indication with its place and size) to record(); the scan is
// unsaved once a record changed what the scan holds: a place it had not
// recorded, or another value there. A tick that re-plots what the scan holds
// already (the probe standing still) changes nothing, so the question before
// the scan is dropped comes only when something would be lost.
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_set>

class QWidget;

namespace tmpl {

class WizardPage;

class UnsavedScan {
public:
    // The kinds of record a window hands over; two records of different
    // kinds at one place are two records.
    enum Kind : uint8_t { Position = 0, Indication = 1 };

    // A record of the scan at (L, X, depth) with its value (a size class, a
    // reading's class): true when the scan did not hold it. Places are taken
    // to a tenth of the display unit, values as given.
    bool record(float L, float X, int32_t value = 0, Kind kind = Position, float depth = 0);
    // A stored value changed another way (a capture kept by the control).
    void changed() { m_unsaved = true; }
    // The scan written to a file: what it holds now is saved.
    void saved() { m_unsaved = false; }
    // The same for a scan written to `fileName` (the window's path, C:\...),
    // and the screen says for a while which file that is and in which folder
    // on disk, until `window` (the window that saved) is left.
    void savedTo(const QString& fileName, QWidget* window = nullptr);
    // The scan dropped (cleared, or gone with its window): nothing to save.
    void cleared();

    // Whether the scan holds something no file took. A scan whose only record
    // is the probe's first place (it never moved, nothing was found) has
    // nothing worth keeping.
    bool unsaved() const { return m_unsaved && m_records.size() > 1; }
    // Whether the question is up (a second Exit, Clear or Back waits for it).
    bool asking() const { return m_asking; }

    // Before Exit, Clear, Back or the window's close drop an unsaved scan,
    // the operator is asked "The scan is not saved. Discard it?" (Yes/No, No
    // the default): true to go on. While the box is up `pause(true)` holds
    // the recording, `pause(false)` gives it back, and the host's hot keys
    // rest, so that a key pressed meanwhile queues nothing; asked again while
    // the box is up (a click that reached the window), it answers false.
    // With nobody to answer (the host ends on a signal) the scan is saved
    // instead: `save` is the window's own Save, whose dialog then takes the
    // name it proposes in the module's results folder; true once it is saved,
    // and true as well where the save failed: a line on stderr says so, and
    // forms::NoteLostUnasked gives the host's exit status.
    bool ConfirmDiscard(WizardPage& window, const std::function<void(bool)>& pause,
                        const std::function<void()>& save);

private:
    // The scan saved through `save` without asking; it is dropped after.
    bool saveUnasked(const std::function<void()>& save);

    struct Key {
        int32_t l, x, depth, value;
        uint8_t kind;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept;
    };
    std::unordered_set<Key, KeyHash> m_records;
    bool m_unsaved = false;
    bool m_asking = false;
};

// The strongest point of a trace as one value: its height in sixteen classes
// over the screen's 0 to 1023 (a saturated point is the top class) and its
// place in 64 along the trace. What a map records from the trace (an
// amplitude, a thickness) is taken to change when this value does.
// What the screen says after a save: "The scan was saved as <name> in
// <folder on disk> (<folder as the window names it>)".
QString SavedNotice(const QString& fileName);

int32_t TraceClass(std::span<const int16_t> trace);

// The question's text.
QString DiscardQuestion();

} // namespace tmpl
