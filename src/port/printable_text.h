// Text from the user's files made safe to quote in a line on standard error.
#pragma once

#include <cstddef>
#include <string>

// Printable ASCII as it stands and every other byte as "%" and two hexadecimal digits, so that
// a damaged file cannot drive the terminal; with keepUtf8, bytes from 0x80 up stay as they are
// (names of keys such as "ü"). At most limit characters are written; "..." marks a cut.
std::string SdlPrintableText(const char* text, size_t length, bool keepUtf8 = false,
                             size_t limit = std::string::npos);
