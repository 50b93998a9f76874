// SPDX-License-Identifier: MIT
// Texts placed right next to memory that cannot be read, so that a read one
// byte past a text's end, or one byte before its start, faults on every
// platform, without a sanitizer.
#ifndef ABSOLUTE_URL_TESTS_GUARDED_TEXT_H
#define ABSOLUTE_URL_TESTS_GUARDED_TEXT_H

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace support {

// Readable pages between two that are not.
class GuardedPages {
  public:
    explicit GuardedPages(std::size_t bytes) {
        page_ = pageSize();
        readable_ = (bytes / page_ + 1) * page_;
        const std::size_t total = readable_ + 2 * page_;
#ifdef _WIN32
        void *block = VirtualAlloc(nullptr, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        DWORD old = 0;
        if (block == nullptr || !VirtualProtect(block, page_, PAGE_NOACCESS, &old) ||
            !VirtualProtect(static_cast<char *>(block) + page_ + readable_, page_, PAGE_NOACCESS,
                            &old))
            std::abort();
#else
        void *block = mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED ||
            mprotect(static_cast<char *>(block) + page_, readable_, PROT_READ | PROT_WRITE) != 0)
            std::abort();
#endif
        block_ = static_cast<char *>(block);
    }
    GuardedPages(const GuardedPages &) = delete;
    GuardedPages &operator=(const GuardedPages &) = delete;
    ~GuardedPages() {
#ifdef _WIN32
        VirtualFree(block_, 0, MEM_RELEASE);
#else
        munmap(block_, readable_ + 2 * page_);
#endif
    }

    char *begin() const { return block_ + page_; }
    char *end() const { return block_ + page_ + readable_; }

  private:
    static std::size_t pageSize() {
#ifdef _WIN32
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize;
#else
        return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
    }

    char *block_ = nullptr;
    std::size_t page_ = 0;
    std::size_t readable_ = 0;
};

// Where a text goes: its last byte (or its NUL) against the guard that
// follows, or its first byte against the guard before it.
enum class Placement { againstEnd, againstStart };

// `text` (and a NUL after it when `terminated`) copied against a guard.
class GuardedText {
  public:
    GuardedText(std::string_view text, Placement placement, bool terminated = false)
        : pages_(text.size() + 1), size_(text.size()) {
        const std::size_t bytes = text.size() + (terminated ? 1 : 0);
        data_ = placement == Placement::againstEnd ? pages_.end() - bytes : pages_.begin();
        if (!text.empty())
            std::memcpy(data_, text.data(), text.size());
        if (terminated)
            data_[text.size()] = '\0';
    }

    const char *data() const { return data_; }
    std::size_t size() const { return size_; }

  private:
    GuardedPages pages_;
    char *data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace support

#endif // ABSOLUTE_URL_TESTS_GUARDED_TEXT_H
