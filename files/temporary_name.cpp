#include "files/temporary_name.h"

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

#include "files/temporary_name_native.h"

namespace veltrane::files {
namespace {

// A handler may run on any thread at any moment, so it only takes names out of these slots
// with one atomic exchange: whoever takes a name owns its copy, and nothing it reads is
// freed under it. Two outputs of a run use two slots at most.
constexpr int kSlots = 16;
std::array<std::atomic<NativeChar*>, kSlots> registered{};

void removeRegistered() {
    for (std::atomic<NativeChar*>& slot : registered)
        if (NativeChar* name = slot.exchange(nullptr)) removeFile(name);
}

// The slot that holds a copy of the name; -1 when all are taken.
int registerName(const std::filesystem::path& file) {
    static std::once_flag installed;
    std::call_once(installed, [] { onStop(removeRegistered); });
    const std::filesystem::path::string_type& name = file.native();
    NativeChar* copy = new NativeChar[name.size() + 1];
    std::memcpy(copy, name.c_str(), (name.size() + 1) * sizeof(NativeChar));
    for (int slot = 0; slot < kSlots; ++slot) {
        NativeChar* expected = nullptr;
        if (registered[slot].compare_exchange_strong(expected, copy)) return slot;
    }
    delete[] copy;
    return -1;
}

// A handler that took the name first owns its copy; the process is ending then anyway.
void withdraw(int slot) { delete[] registered[slot].exchange(nullptr); }

}  // namespace

TemporaryName::TemporaryName(std::filesystem::path file) : path_(std::move(file)) {
    try {
        slot_ = registerName(path_);
    } catch (...) {
        removeFile(path_.c_str());
        throw;
    }
    if (slot_ == kNoSlot) removeFile(path_.c_str());
}

// Removed before the name is withdrawn, so that a stop in between finds it still registered.
TemporaryName::~TemporaryName() {
    if (slot_ == kNoSlot) return;
    removeFile(path_.c_str());
    withdraw(slot_);
}

void TemporaryName::keep() {
    if (slot_ == kNoSlot) return;
    withdraw(slot_);
    slot_ = kNoSlot;
}

}  // namespace veltrane::files
