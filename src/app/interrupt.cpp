#include "app/interrupt.hpp"

#include <csignal>
#include <initializer_list>

namespace parkour::app {

namespace {

// The one thing a handler may touch: a lock-free atomic flag.
volatile std::sig_atomic_t g_signal = 0;

extern "C" void noteSignal(int signal) { g_signal = signal; }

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
}

int pendingInterrupt() { return g_signal; }
void clearInterrupt() { g_signal = 0; }
void requestInterrupt(int signal) { g_signal = signal; }

}  // namespace parkour::app
