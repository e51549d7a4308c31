// The game's text formatter front end that collects text into the current context's buffer.
#pragma once

// Empties the current context's buffer and formats into it; "%P" draws the buffer.
void FormatTextBufferFromStart(const char* format, ...);
