// Training-simulator screens, as far as other screens borrow from them.
#pragma once

#include <cstdint>

struct TextContext;

// Clears the context's viewport with its background colour (black when transparent): 0.
int32_t EraseTextContextBackground(TextContext* context);
