#include "keyhook.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace yarrow {
namespace {

struct Entry {
    int id;
    KeyboardProc proc;
};
thread_local std::vector<Entry> t_hooks;
thread_local int t_nextId = 0;

} // namespace

KeyboardHook::KeyboardHook(KeyboardProc proc) : id_(++t_nextId) { t_hooks.push_back({id_, std::move(proc)}); }

KeyboardHook::~KeyboardHook()
{
    std::erase_if(t_hooks, [this](const Entry& e) { return e.id == id_; });
}

void callKeyboardHooks(int virtualKey, bool released)
{
    // A hook may install or remove hooks while it runs, so each is looked up afresh.
    std::vector<int> ids;
    for (auto it = t_hooks.rbegin(); it != t_hooks.rend(); ++it)
        ids.push_back(it->id);
    for (int id : ids) {
        const auto it = std::find_if(t_hooks.begin(), t_hooks.end(), [id](const Entry& e) { return e.id == id; });
        if (it != t_hooks.end()) {
            KeyboardProc proc = it->proc;
            proc(virtualKey, released);
        }
    }
}

} // namespace yarrow
