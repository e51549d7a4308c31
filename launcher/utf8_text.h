// UTF-8 checks of texts the launcher takes from files and the folder picker.
#pragma once

#include <string_view>

namespace zv1_launcher {

// Well-formed UTF-8: no stray continuation bytes, no cut sequences, no over-long forms, no
// surrogates and nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace zv1_launcher
