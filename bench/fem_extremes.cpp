// The finite-element check of a typical dam and of dams at the edges of what the formula
// accepts, each in a process of its own: the processor time the check took (on a machine busy
// with other work the fair figure; the time on the clock beside it) and the process's peak
// memory (the kernel's largest resident set), beside the budgets of 0.5 s and 100 MB a case.
// A check that outlasts a minute is stopped, and one is given at most 2 GB of address space,
// so that the machine's other work goes on. Usage: fem_extremes.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "fem/fem_check.h"
#include "runtime/error.h"
#include "tests/support/dam_inputs.h"

namespace {

using namespace veltrane;
using testing::DamInputs;

constexpr double kBudgetSeconds = 0.5;
constexpr double kBudgetMB = 100;
constexpr double kTypicalBudgetSeconds = 0.030;
constexpr unsigned kStopAfterSeconds = 60;
constexpr rlim_t kAddressSpace = rlim_t{2} << 30;

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Extreme {
    const char* what;
    DamInputs dam;
};

DamInputs with(void (*change)(DamInputs&)) {
    DamInputs dam;
    change(dam);
    return dam;
}

// The worked example with one thing pushed to its edge, and the sections seen to trouble the
// check: a line reaching the downstream slope, tailwater levels where it did not settle.
const std::vector<Extreme>& extremes() {
    static const std::vector<Extreme> all{
        {"m1 = 1e6", with([](DamInputs& d) { d.m1 = 1e6; })},
        {"m1 = 1e-300", with([](DamInputs& d) { d.m1 = 1e-300; })},
        {"m2 = 1e6", with([](DamInputs& d) { d.m2 = 1e6; })},
        {"b = 1e9", with([](DamInputs& d) { d.b = 1e9; })},
        {"b = 1e12", with([](DamInputs& d) { d.b = 1e12; })},
        {"Hd = 1e6", with([](DamInputs& d) { d.Hd = 1e6; })},
        {"H1 = 3, H2 = 0", with([](DamInputs& d) { d.H1 = 3, d.H2 = 0; })},
        {"H1 = 0.5, H2 = 0", with([](DamInputs& d) { d.H1 = 0.5, d.H2 = 0; })},
        {"H1 = 0.1, H2 = 0", with([](DamInputs& d) { d.H1 = 0.1, d.H2 = 0; })},
        {"H2 = 1e-307", with([](DamInputs& d) { d.H2 = 1e-307; })},
        {"H2 = 4.9e-324 (subnormal)", with([](DamInputs& d) { d.H2 = 4.9e-324; })},
        {"H2 = H1 - 1e-7", with([](DamInputs& d) { d.H2 = d.H1 - 1e-7; })},
        {"L = 0", with([](DamInputs& d) { d.L = 0; })},
        {"k = 1e-300", with([](DamInputs& d) { d.k = 1e-300; })},
        {"16.66,0.85,18.22,2.51,3.37,2.27,1.95,4.8,612.723,521",
         {16.66, 0.85, 18.22, 2.51, 3.37, 2.27, 1.95, 4.8, 612.723, 521}},
        {"75 m dam, H2 = 10.7", {75, 10.7, 80, 3.0, 2.75, 15, 1.5, 10, 10, 600}},
        {"75 m dam, H2 = 13.4", {75, 13.4, 80, 3.0, 2.75, 15, 1.5, 10, 10, 600}},
    };
    return all;
}

struct Measured {
    bool formulaFailed = false;
    bool stopped = false;      // outlasted kStopAfterSeconds
    bool outOfMemory = false;  // bad_alloc within the address space allowed
    double seconds = 0;        // processor time
    double clockSeconds = 0;   // time on the clock
    double peakMB = 0;
    std::string said;  // the check's error, or "ok"
};

// The check of the dam in a child process: what it said and how long it took come back
// through a pipe, its peak memory from the kernel.
Measured measure(const DamInputs& dam) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const rlimit space{kAddressSpace, kAddressSpace};
        setrlimit(RLIMIT_AS, &space);
        alarm(kStopAfterSeconds);
        char line[256];
        int length = 0;
        try {
            const core::Form1Fields completed = testing::calculated(dam);
            const double processorStart = processorSeconds();
            const auto start = std::chrono::steady_clock::now();
            const fem::FemCheck check = fem::checkWithFem(completed);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double processor = processorSeconds() - processorStart;
            const std::string_view error = fem::femErrorText(check.error);
            length = std::snprintf(line, sizeof line, "%.6f %.6f %.*s", processor, took, static_cast<int>(error.size()),
                                   error.data());
        } catch (const runtime::RuntimeError&) {
            length = std::snprintf(line, sizeof line, "formula");
        } catch (const std::bad_alloc&) {
            length = std::snprintf(line, sizeof line, "memory");
        }
        if (write(channel[1], line, static_cast<std::size_t>(length)) != length) _exit(2);
        _exit(0);
    }
    close(channel[1]);
    std::string answer;
    char piece[256];
    for (ssize_t got; (got = read(channel[0], piece, sizeof piece)) > 0;)
        answer.append(piece, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);

    Measured measured;
    measured.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        measured.stopped = true;
        measured.seconds = kStopAfterSeconds;
    } else if (answer == "formula") {
        measured.formulaFailed = true;
    } else if (answer == "memory") {
        measured.outOfMemory = true;
    } else {
        const std::size_t blank = answer.find(' '), second = answer.find(' ', blank + 1);
        measured.seconds = std::stod(answer.substr(0, blank));
        measured.clockSeconds = std::stod(answer.substr(blank + 1, second - blank - 1));
        measured.said = second == std::string::npos || second + 1 == answer.size() ? "ok" : answer.substr(second + 1);
    }
    return measured;
}

void print(const char* what, const Measured& m) {
    if (m.formulaFailed) {
        std::printf("  %-52s the formula fails: no check\n", what);
        return;
    }
    const std::string outcome = m.stopped       ? "STOPPED after " + std::to_string(kStopAfterSeconds) + " s"
                                : m.outOfMemory ? "out of memory within 2 GB"
                                                : m.said;
    if (m.outOfMemory)
        std::printf("  %-52s %10s %10s %8.1f MB  %s\n", what, "-", "-", m.peakMB, outcome.c_str());
    else
        std::printf("  %-52s %8.3f s %8.3f s %8.1f MB  %s\n", what, m.seconds, m.clockSeconds, m.peakMB,
                    outcome.c_str());
}

}  // namespace

int main() {
    std::printf(
        "The finite-element check, a process a case (processor time of the check, its time on the clock; peak memory "
        "of the process):\n");
    const Measured typical = measure({});
    print("worked example (typical)", typical);
    double worstSeconds = 0, worstMB = 0;
    bool beyondLimit = false;  // a check stopped or out of its address space: its peak is a lower bound
    for (const Extreme& extreme : extremes()) {
        const Measured m = measure(extreme.dam);
        print(extreme.what, m);
        if (m.formulaFailed) continue;
        worstSeconds = std::max(worstSeconds, m.seconds);
        worstMB = std::max(worstMB, m.peakMB);
        beyondLimit = beyondLimit || m.stopped || m.outOfMemory;
    }
    const auto verdict = [](bool within) { return within ? "" : ": OVER BUDGET"; };
    std::printf("typical: %.1f ms of processor time (budget %.0f ms%s)\n", typical.seconds * 1e3,
                kTypicalBudgetSeconds * 1e3, verdict(typical.seconds <= kTypicalBudgetSeconds));
    std::printf("worst of the extremes: %s%.3f s of processor time (budget %.1f s%s), %s%.0f MB (budget %.0f MB%s)\n",
                beyondLimit ? "at least " : "", worstSeconds, kBudgetSeconds,
                verdict(!beyondLimit && worstSeconds <= kBudgetSeconds), beyondLimit ? "at least " : "", worstMB,
                kBudgetMB, verdict(!beyondLimit && worstMB <= kBudgetMB));
}
