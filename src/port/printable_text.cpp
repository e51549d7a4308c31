// Quoting of text from the user's files for lines on standard error.
#include "port/printable_text.h"

#include <cstdio>

std::string SdlPrintableText(const char* text, size_t length, bool keepUtf8, size_t limit) {
  std::string out;
  size_t i = 0;
  for (; i < length && out.size() < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= 0x20 && c < 0x7F) || (keepUtf8 && c >= 0x80)) {
      out.push_back(static_cast<char>(c));
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02x", c);
      out += escape;
    }
  }
  if (i < length) out += "...";
  return out;
}
