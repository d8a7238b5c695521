/*
 * Makes a process started with QUXOR_WALK set report its own crash: handlers for four fatal
 * signals write the signal, the step last given to setStep and the stack to standard error, then
 * let the process die.
 */
#include "CrashTrace.h"

#include <QtCore/QCoreApplication>

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

namespace walkcrash {
namespace {

// A fixed buffer, so the handler can read it without allocating.
char stepName[128] = "başlangıç";

void say(const char *text) { (void)!::write(2, text, std::strlen(text)); }

void onSignal(int sig)
{
    // Only async-signal-safe calls: write, backtrace_symbols_fd, _exit.
    say("\nwalk: signal ");
    say(sig == SIGSEGV ? "SIGSEGV" : sig == SIGABRT ? "SIGABRT" : sig == SIGBUS ? "SIGBUS" : sig == SIGFPE ? "SIGFPE" : "?");
    say(" at step ");
    say(stepName);
    say("\n");
    void *frames[64];
    const int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, 2);
    // With the default action restored, the raised signal ends the process, and its parent still
    // sees which signal it was.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void install()
{
    if (qEnvironmentVariableIsEmpty("QUXOR_WALK"))
        return;
    // backtrace() loads its unwinder on first use, which is not safe inside
    // the handler.
    void *warm[1];
    (void)::backtrace(warm, 1);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
        std::signal(sig, onSignal);
}

}  // namespace

void setStep(const char *name)
{
    std::strncpy(stepName, name, sizeof stepName - 1);
    // strncpy adds no terminator when it cuts a name of 128 bytes or more.
    stepName[sizeof stepName - 1] = '\0';
}

}  // namespace walkcrash

namespace {
void walkcrashInstall() { walkcrash::install(); }
}  // namespace

// Runs install when the QCoreApplication is constructed, so main needs no call.
Q_COREAPP_STARTUP_FUNCTION(walkcrashInstall)
