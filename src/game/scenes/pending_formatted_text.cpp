// Stand-in for the game's text formatter until the scenes are built: it knows only "%%" and
// "%P" (draw the buffer), which is all the modal panel hands it; other codes give their letter.
#include "game/scenes/formatted_text.h"

#include "game/render/frame_layer.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"

void FormatTextBufferFromStart(const char* format, ...) {
  TextContext* context = pCurTextContext;
  if (context == nullptr || format == nullptr) return;
  ResetStringBuilder(context);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      AppendTextCharacter(static_cast<uint8_t>(*p));
      continue;
    }
    if (*++p == '\0') break;
    if (*p == 'P') {
      if (context->pTextBuffer != nullptr) DrawTextString(context->pTextBuffer);
      ResetStringBuilder(context);
    } else {
      AppendTextCharacter(static_cast<uint8_t>(*p));
    }
  }
  if (ViewportIsOnScreen(context->pViewport)) DIBslam();
}
