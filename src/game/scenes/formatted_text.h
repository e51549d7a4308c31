// The game's text formatter: %-codes that produce characters or set the current text context's
// cursor, colours and alignment, its two front ends (to the screen, into the context's buffer),
// and the $-tokens of scene texts that stand for campaign data.
#pragma once

#include <cstdarg>
#include <cstdint>

// Receives each character the formatter produces.
using TextCharacterSink = void (*)(int32_t character);

// Formats into the sink: %B %F %J (byte) set the context's background, foreground and alignment,
// %X %Y (int16) its cursor, %P draws its text buffer now; %c (int16) a character, %d (int16),
// %u %x (uint16), %D (int64), %U (uint64) numbers, %s a string; "%" before any other character
// produces that character. Context codes without a current context change nothing.
void FormatTextTokens(TextCharacterSink sink, const char* format, va_list arguments);
// Formats with each character drawn at the cursor; shows the screen when the context draws on
// it. The context's viewport pixels (null without a context).
uint8_t* DrawFormattedText(const char* format, ...);
// Empties the current context's buffer and formats into it; "%P" draws the buffer. Shows the
// screen when the context draws on it.
void FormatTextBufferFromStart(const char* format, ...);
// The text with its $-tokens replaced by campaign data, in szTxtWorkspaceBuffer (cut to it).
char* AddPCName(const char* text);
