// The background erase of a text context, which the simulator's panels and the modal text panel
// share.
#include "game/render/palette_colours.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/rooms/train_sim.h"

int32_t EraseTextContextBackground(TextContext* context) {
  if (context == nullptr || context->pViewport == nullptr) return 0;
  const uint8_t colour = context->cBackground == 255 ? cBlackColour : context->cBackground;
  ClearViewport(context->pViewport, colour);
  return 0;
}
