// The game's exit routine, its fatal-error path and the shutdown steps every exit runs.
#pragma once

// A fatal error: the shutdown steps, the message on standard error, status 1; never returns.
[[noreturn]] void exit_squadron(const char* message);
// The game's normal end (quitting in the barracks, the end of a developer's run): the shutdown
// steps, the message to the debug output only, status 0; never returns.
[[noreturn]] void QuitSquadron(const char* message);
// Formats a fatal message (at most 255 characters, longer text is cut), stops the event manager
// and leaves through exit_squadron.
[[noreturn]] void FatalErrorAndExit(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with a line of our own after the message on standard error, kept whole however long
// the message is: what the game's text leaves unsaid.
[[noreturn]] void FatalErrorWithCauseAndExit(const char* cause, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The shutdown steps run on every exit (the event manager stops, the current directory goes
// back to the installation folder): 0.
int LogMemoryUsage();
// Reports the guarded allocator's byte counts to the debug output: 0.
int AbortToDesktop();
