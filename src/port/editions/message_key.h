// Message keys: texts found by the 64-bit FNV-1a hash of their English wording, as the
// translation catalogs, the German text table and the voice catalog name them.
#pragma once

#include <cstddef>
#include <cstdint>

// "zv1:" and 16 lower-case hexadecimal digits, with its terminator.
constexpr size_t kSdlMessageKeySize = 21;

// The published 64-bit FNV-1a hash of the text's bytes up to its terminator.
uint64_t SdlHashMessageText(const char* text);
// Writes the key of the text ("zv1:%08x%08x", the high half first) into key.
void SdlFormatMessageKey(const char* text, char key[kSdlMessageKeySize]);
// 1 when the length bytes at bytes are a key in that form, its terminator the last byte.
int SdlIsMessageKey(const uint8_t* bytes, size_t length);
