// Stand-in for the training simulator until it is built: the background erase the modal panel
// borrows from it.
#include "game/palette_colours.h"
#include "game/text_fonts.h"
#include "game/train_sim.h"
#include "game/viewport.h"

int32_t EraseTextContextBackground(TextContext* context) {
  if (context == nullptr || context->pViewport == nullptr) return 0;
  const uint8_t colour = context->cBackground == 255 ? cBlackColour : context->cBackground;
  ClearViewport(context->pViewport, colour);
  return 0;
}
