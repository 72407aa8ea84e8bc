// POSIX systems: the signals that stop a program from outside remove the temporary files first.

#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "files/temporary_name_native.h"

namespace veltrane::files {
namespace {

constexpr std::array kStoppingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXCPU, SIGXFSZ};

void (*removeBeforeStopping)() = nullptr;

void onStoppingSignal(int signal) {
    const int savedErrno = errno;
    removeBeforeStopping();
    // Blocked until this handler returns, then the default action ends the process, so that
    // the shell sees the status it expects (130 for Ctrl+C).
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    errno = savedErrno;
}

}  // namespace

void removeFile(const NativeChar* name) { unlink(name); }

void onStop(void (*removeAll)()) {
    removeBeforeStopping = removeAll;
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

}  // namespace veltrane::files
