// PNG encoding into an open file, for writers that claim their file name themselves.
#pragma once

#include <cstdint>
#include <cstdio>

// Encodes an 8-bit RGB PNG (rows flipped top to bottom when asked) into the file: 1 when every
// byte was written.
int SdlEncodePngToFile(std::FILE* file, const uint8_t* rgb, int32_t width, int32_t height,
                       int32_t flip);
