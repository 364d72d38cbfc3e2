/*
 * Answers each read under one mutex, so one thread may add answers while another reads.
 */
#include "ports/scripted.h"

namespace ports {

void ScriptedBackend::setValue(uint16_t port, uint16_t value)
{
    std::lock_guard lock(m_);
    fixed_[port] = value;
}

void ScriptedBackend::queue(uint16_t port, std::initializer_list<uint16_t> values)
{
    std::lock_guard lock(m_);
    auto& q = queued_[port];
    q.insert(q.end(), values.begin(), values.end());
}

uint16_t ScriptedBackend::answer(uint16_t port, uint16_t none)
{
    std::lock_guard lock(m_);
    // A drained queue keeps its map entry, so it must be tested for emptiness before front() is
    // used.
    if (auto q = queued_.find(port); q != queued_.end() && !q->second.empty()) {
        const uint16_t v = q->second.front();
        q->second.pop_front();
        return v;
    }
    const auto f = fixed_.find(port);
    return f == fixed_.end() ? none : f->second;
}

} // namespace ports
