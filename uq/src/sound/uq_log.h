// The uq library's own message output: plain messages, warnings (the call that logs one has no
// effect) and fatal errors (the program ends with status 255).
#pragma once

#include <cstdarg>

// The message as the library's debug output takes it; "(null)" for a null format, dropped when
// it begins with "sleep_for".
void uq_log_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void uq_log_vprintf(const char* format, va_list arguments);
// "Warning [file - line]:" and the message.
void uq_log_warning(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// "Fatal [file - line]:" and the message, also on standard error (the run ends with nothing else
// to tell why), then the end of the program with status 255.
[[noreturn]] void uq_log_fatal(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

#define UQ_WARNING(...) uq_log_warning(__FILE__, __LINE__, __VA_ARGS__)
#define UQ_FATAL(...) uq_log_fatal(__FILE__, __LINE__, __VA_ARGS__)
