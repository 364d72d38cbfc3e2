/*
 * Keeps a shared list of installed keyboard layouts, read from the settings on first use or set by
 * a caller, and for each thread an index to its active one. A mutex guards the list and its
 * generation number. Each install raises that number, and a thread that finds it changed starts
 * again at the first layout. Switching moves the index under the lock, then tells the notices of
 * the same thread after releasing it. Key states are a separate table of atomics that needs no
 * lock.
 */
#include "system/keyboard.h"

#include "system/settings.h"

#include <QSettings>
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <string_view>
#include <vector>

namespace sys {
namespace {

// The index of a key code here is also the index of its character in each string below, so their
// order must agree. Key 89 is at index 19, which holds y in the EN string and z in the DE one.
constexpr std::array<int, 47> kPositions = {
    192, 49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 189, 187, 220,      // ` 1 … 0 - = \ .
    81,  87, 69, 82, 84, 89, 85, 73, 79, 80, 219, 221,               // Q … P [ ]
    65,  83, 68, 70, 71, 72, 74, 75, 76, 186, 222,                   // A … L ; '
    90,  88, 67, 86, 66, 78, 77, 188, 190, 191,                      // Z … M , . /
};

constexpr std::u16string_view kEnNormal = u"`1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./";
constexpr std::u16string_view kEnShifted = u"~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?";
constexpr std::u16string_view kDeNormal = u"^1234567890ß´#qwertzuiopü+asdfghjklöäyxcvbnm,.-";
constexpr std::u16string_view kDeShifted = u"°!\"§$%&/()=?`'QWERTZUIOPÜ*ASDFGHJKLÖÄYXCVBNM;:_";
constexpr std::u16string_view kRuNormal = u"ё1234567890-=\\йцукенгшщзхъфывапролджэячсмитьбю.";
constexpr std::u16string_view kRuShifted = u"Ё!\"№;%:?*()_+/ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,";
// These catch a missing or extra character at compile time, but not two that are swapped.
static_assert(kEnNormal.size() == kPositions.size() && kEnShifted.size() == kPositions.size());
static_assert(kDeNormal.size() == kPositions.size() && kDeShifted.size() == kPositions.size());
static_assert(kRuNormal.size() == kPositions.size() && kRuShifted.size() == kPositions.size());

const std::array<KeyboardLayout, 3>& known()
{
    static const std::array<KeyboardLayout, 3> layouts = {{
        {QStringLiteral("EN"), 0, kEnNormal.data(), kEnShifted.data()},
        {QStringLiteral("DE"), 0, kDeNormal.data(), kDeShifted.data()},
        {QStringLiteral("RU"), 204, kRuNormal.data(), kRuShifted.data()},
    }};
    return layouts;
}

std::mutex g_keyboardMutex;
// Points into the static table of known(), so the layouts themselves outlive any change to this
// list.
std::vector<const KeyboardLayout*> g_installed;
bool g_read = false;
unsigned g_generation = 0;

thread_local size_t t_active = 0;
// Starts at a value that differs from the first generation, so a thread's first use sets its
// index.
thread_local unsigned t_generation = ~0u;

struct Notice {
    int id;
    InputLanguageNotice::Proc proc;
};
// Both the list and the ids belong to one thread, so an InputLanguageNotice has to be destroyed on
// the thread that made it.
thread_local std::vector<Notice> t_notices;
thread_local int t_nextNotice = 0;

// Tells this thread's notices, outside the lock; each is looked up afresh
// because a notice may make or drop others.
void announce(const KeyboardLayout& layout)
{
    std::vector<int> ids;
    for (const Notice& n : t_notices)
        ids.push_back(n.id);
    for (int id : ids) {
        const auto it = std::find_if(t_notices.begin(), t_notices.end(), [id](const Notice& n) { return n.id == id; });
        if (it != t_notices.end()) {
            // Calls a copy, because the notice may remove its own entry while it runs.
            InputLanguageNotice::Proc proc = it->proc;
            proc(layout);
        }
    }
}

// The caller holds g_keyboardMutex. Order is kept, while unknown and repeated names are dropped:
// "de", " EN", "xx", "DE" install DE, then EN.
void install(const QStringList& languages)
{
    g_installed.clear();
    for (const QString& name : languages) {
        const QString n = name.trimmed().toUpper();
        for (const KeyboardLayout& l : known())
            if (l.language == n && std::find(g_installed.begin(), g_installed.end(), &l) == g_installed.end())
                g_installed.push_back(&l);
    }
    // The list must not stay empty, since the active index and the modulo in the switching
    // functions rely on at least one entry.
    if (g_installed.empty())
        g_installed.push_back(&known()[0]);
    g_read = true;
    ++g_generation;
}

void read()
{
    const QSettings s(settingsFile(), QSettings::IniFormat);
    // A missing setting splits into one empty name, which matches nothing and so leaves EN.
    install(s.value(QStringLiteral("Keyboard/Layouts")).toString().split(u','));
}

void ensureRead()
{
    if (!g_read)
        read();
}

// The installed list and this thread's index into it (reset when the list changed).
size_t& activeIndex()
{
    // Must come before the comparison, as a first read raises the generation.
    ensureRead();
    if (t_generation != g_generation) {
        t_generation = g_generation;
        t_active = 0;
    }
    return t_active;
}

} // namespace

// Gives a null QChar for a key outside the table, such as Enter (13).
QChar KeyboardLayout::character(int virtualKey, bool shift) const
{
    const auto it = std::find(kPositions.begin(), kPositions.end(), virtualKey);
    if (it == kPositions.end())
        return {};
    return QChar((shift ? shifted : normal)[it - kPositions.begin()]);
}

std::span<const int> keyboardPositions() { return kPositions; }

QStringList knownKeyboardLayouts()
{
    QStringList names;
    for (const KeyboardLayout& l : known())
        names << l.language;
    return names;
}

std::span<const KeyboardLayout* const> installedKeyboardLayouts()
{
    std::lock_guard lock(g_keyboardMutex);
    ensureRead();
    return g_installed;
}

void loadKeyboardLayouts()
{
    std::lock_guard lock(g_keyboardMutex);
    read();
}

// Also marks the list as read, so a later first use does not replace it from the settings.
void setInstalledKeyboardLayouts(const QStringList& languages)
{
    std::lock_guard lock(g_keyboardMutex);
    install(languages);
}

const KeyboardLayout& activeKeyboardLayout()
{
    std::lock_guard lock(g_keyboardMutex);
    return *g_installed[activeIndex()];
}

const KeyboardLayout& activateNextKeyboardLayout()
{
    const KeyboardLayout* layout = nullptr;
    {
        std::lock_guard lock(g_keyboardMutex);
        size_t& i = activeIndex();
        i = (i + 1) % g_installed.size();
        layout = g_installed[i];
    }
    // The lock is released by now, because a notice may ask for the active layout, which takes the
    // same non-recursive mutex.
    announce(*layout);
    return *layout;
}

const KeyboardLayout& activatePreviousKeyboardLayout()
{
    const KeyboardLayout* layout = nullptr;
    {
        std::lock_guard lock(g_keyboardMutex);
        size_t& i = activeIndex();
        // Adding the size first keeps the unsigned index from going below zero: from 0 of 3 it
        // goes to (0 + 3 - 1) % 3 = 2.
        i = (i + g_installed.size() - 1) % g_installed.size();
        layout = g_installed[i];
    }
    announce(*layout);
    return *layout;
}

InputLanguageNotice::InputLanguageNotice(Proc proc) : id_(++t_nextNotice)
{
    t_notices.push_back({id_, std::move(proc)});
}

InputLanguageNotice::~InputLanguageNotice()
{
    std::erase_if(t_notices, [this](const Notice& n) { return n.id == id_; });
}

namespace {
std::array<std::atomic<bool>, 256> g_keysDown{};
} // namespace

int16_t GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    // The pressed value is -32768, an int16_t with only its top bit set, so callers can test for a
    // negative result. The low bit is never set.
    return g_keysDown[size_t(virtualKey)].load() ? int16_t(0x8000 - 0x10000) : int16_t(0);
}

void setKeyDown(int virtualKey, bool down)
{
    if (virtualKey >= 0 && virtualKey <= 255)
        g_keysDown[size_t(virtualKey)].store(down);
}

void releaseAllKeys()
{
    // Keys are cleared one at a time, so another thread may see some still down meanwhile.
    for (auto& k : g_keysDown)
        k.store(false);
}

} // namespace sys
