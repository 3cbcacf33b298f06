#pragma once
// SIGTERM, SIGINT and SIGHUP ask a run to stop: the handler only notes the
// signal, and the runner stops at the end of the current frame, saves,
// writes the journal's end line and exits with 128 + the signal.

namespace parkour::app {

// Installs the handlers and ignores SIGPIPE (the program does; in-process
// callers need not).
void installInterruptHandlers();
// The signal that asked the run to stop, or 0.
int pendingInterrupt();
// Forgets a noted signal (between the runs of a batch that goes on, and tests).
void clearInterrupt();
// Notes `signal` as the handler would (tests).
void requestInterrupt(int signal);

}  // namespace parkour::app
