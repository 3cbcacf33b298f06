#include "app/interrupt.hpp"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace parkour::app {

namespace {

// The one thing a handler may touch. A signal from outside may land on any
// thread (a sim worker, the Android UI thread) while the main thread polls, so
// the flag is an atomic, not a volatile sig_atomic_t; lock-free keeps it
// signal-safe.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

// Relaxed throughout: the flag is its own message (which signal came); no
// other data is handed over through it, and the poller only needs to see it
// eventually, at its next frame end or settle check.
extern "C" void noteSignal(int signal) { g_signal.store(signal, std::memory_order_relaxed); }

}  // namespace

void installInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking write returns and the frame ends
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
    // A journal piped into a reader that goes away is a failed write (the run
    // ends save_failed and still saves), not a kill in the middle of a line.
    std::signal(SIGPIPE, SIG_IGN);
    // Likewise a write past a file-size cap (ulimit -f) fails with EFBIG, as
    // a full disk does, instead of killing the program with no end line.
    std::signal(SIGXFSZ, SIG_IGN);
}

int pendingInterrupt() { return g_signal.load(std::memory_order_relaxed); }
void clearInterrupt() { g_signal.store(0, std::memory_order_relaxed); }
void requestInterrupt(int signal) { g_signal.store(signal, std::memory_order_relaxed); }

}  // namespace parkour::app
