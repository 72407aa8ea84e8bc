#include "batch/temporary_name.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "batch/run_error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#include <csignal>
#endif

namespace veltrane::batch {
namespace {

using NativeChar = std::filesystem::path::value_type;

// A handler may run on any thread at any moment, so it only takes names out of these slots
// with one atomic exchange: whoever takes a name owns its copy, and nothing it reads is
// freed under it. Two outputs of a run use two slots at most.
constexpr int kSlots = 16;
std::array<std::atomic<NativeChar*>, kSlots> registered{};

void removeFile(const NativeChar* name) {
#ifdef _WIN32
    DeleteFileW(name);
#else
    unlink(name);
#endif
}

void removeRegistered() {
    for (std::atomic<NativeChar*>& slot : registered)
        if (NativeChar* name = slot.exchange(nullptr)) removeFile(name);
}

#ifdef _WIN32
BOOL WINAPI onConsoleEvent(DWORD) {
    removeRegistered();
    return FALSE;  // then the usual handling, which ends the process
}

void installHandlers() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }
#else
constexpr std::array kStoppingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXCPU, SIGXFSZ};

void onStoppingSignal(int signal) {
    const int savedErrno = errno;
    removeRegistered();
    // Blocked until this handler returns, then the default action ends the process, so that
    // the shell sees the status it expects (130 for Ctrl+C).
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    errno = savedErrno;
}

void installHandlers() {
    for (const int signal : kStoppingSignals) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;  // nohup and background jobs ignore some on purpose
        struct sigaction action {};
        action.sa_handler = onStoppingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}
#endif

int registerName(const std::filesystem::path& file) {
    static std::once_flag installed;
    std::call_once(installed, installHandlers);
    const std::filesystem::path::string_type& name = file.native();
    NativeChar* copy = new NativeChar[name.size() + 1];
    std::memcpy(copy, name.c_str(), (name.size() + 1) * sizeof(NativeChar));
    for (int slot = 0; slot < kSlots; ++slot) {
        NativeChar* expected = nullptr;
        if (registered[slot].compare_exchange_strong(expected, copy)) return slot;
    }
    delete[] copy;
    throw RunError("同时写的输出文件太多");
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
}

// Removed before the name is withdrawn, so that a stop in between finds it still registered.
TemporaryName::~TemporaryName() {
    if (slot_ < 0) return;
    removeFile(path_.c_str());
    withdraw(slot_);
}

void TemporaryName::keep() {
    withdraw(slot_);
    slot_ = -1;
}

}  // namespace veltrane::batch
