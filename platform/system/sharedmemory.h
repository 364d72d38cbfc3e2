#pragma once
// Named shared memory between the processes of one user and one data root:
// the first process creates the block (zero-filled), later ones open it,
// and each can tell which it did. The block lives while any process has it
// open. Reads and writes of aligned 32-bit fields are single accesses.
#include <QString>
#include <cstddef>
#include <memory>

namespace sys {

class SharedMemory {
public:
    // The block `name` of `size` bytes, created or opened; nullptr when it
    // can be neither (or an existing block is smaller than size).
    static std::unique_ptr<SharedMemory> createOrOpen(const QString& name, std::size_t size);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // True when another process had created the block already.
    bool existed() const { return existed_; }
    void* view() const { return view_; }
    std::size_t size() const { return size_; }

private:
    SharedMemory(int id, void* view, std::size_t size, bool existed) : id_(id), view_(view), size_(size), existed_(existed) {}
    int id_;
    void* view_;
    std::size_t size_;
    bool existed_;
};

} // namespace sys
