// Memory that a read fills at once: a whole file, a run of records.
//
//     os::ReadBuffer bytes;
//     if (ReadWholeFile(path, bytes) == 0) Use(bytes.view());
//
// A std::string or a std::vector made as large as the file sets every new
// byte to zero first, only for the read to write over each of them at once;
// for the large files of a run that clearing is a pass over all of the
// memory for nothing. This buffer leaves new bytes as they are (the read
// writes them), and a buffer used again keeps its memory and so its pages.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/os/memory.h"

namespace zido::os {

class ReadBuffer {
public:
    ReadBuffer() = default;
    ReadBuffer(ReadBuffer&&) noexcept = default;
    ReadBuffer& operator=(ReadBuffer&&) noexcept = default;
    ReadBuffer(const ReadBuffer&) = delete;
    ReadBuffer& operator=(const ReadBuffer&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char* data() { return data_.get(); }
    const char* data() const { return data_.get(); }
    std::string_view view() const { return {data_.get(), size_}; }
    std::span<char> span() { return {data_.get(), size_}; }

    // The size becomes n: the first bytes up to the old size are kept, the
    // bytes after them are left as they are, to be written by the caller.
    void resize(std::size_t n) {
        if (n > capacity_) {
            // new char[] leaves the bytes as they are (no value-initialisation).
            std::unique_ptr<char[]> grown(new char[n]);
            PreferHugePages(grown.get(), n);
            if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
            data_ = std::move(grown);
            capacity_ = n;
        }
        size_ = n;
    }
    void clear() { size_ = 0; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The allocator of a vector of plain records that a read fills: resize
// leaves the new records as they are instead of setting them to zero.
template <class T>
struct UnclearedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };
    UnclearedAllocator() = default;
    template <class U>
    UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) {
        // A plain record (an aggregate of plain bytes, which its memory
        // holds as soon as it is allocated) is left as it is even where its
        // fields name values of their own; anything else is default-made.
        if constexpr (!(std::is_aggregate_v<U> && std::is_trivially_copyable_v<U> &&
                        std::is_trivially_destructible_v<U>))
            ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A vector of records read from a file (ReadWholeRecords).
template <class T>
using RecordVector = std::vector<T, UnclearedAllocator<T>>;

}  // namespace zido::os
