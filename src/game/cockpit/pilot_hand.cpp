// The pilot's hand on the stick: its pose follows the rotation input, composed off screen over
// a backdrop of the hand area and copied onto the panel when the pose changes.
#include <algorithm>
#include <cstdint>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_layout.h"
#include "game/flight/player_controls.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"

namespace {

constexpr int32_t kNoHandFrame = -1;
// PilotHandFrame yields 0 to 16, so -1 equals no pose and makes the next animate_pilot draw.
int32_t nDrawnPilotHandFrame = kNoHandFrame;

bool HandReady() {
  return pCurrentPilotHandShapePtr != nullptr && stPilotHandComposite.pPixels != nullptr &&
         stPilotHandBackdropView.pPixels != nullptr && ViewportIsUsable(&stPilotHandView);
}

}  // namespace

// Yaw wins over pitch, and -1 to 1 on both axes rests at frame 0. Each direction has four frames,
// reached in steps of two: yaw 2 gives 9 and 8 or more gives 12, yaw -2 gives 5, pitch 2 gives 13,
// pitch -8 or less gives 4.
int32_t PilotHandFrame(int32_t pitch, int32_t yaw) {
  if (yaw >= 2) return std::min(yaw / 2 + 8, 12);
  if (yaw < -1) return std::min(-yaw / 2 + 4, 8);
  if (pitch >= 2) return std::min(pitch / 2 + 12, 16);
  if (pitch < -1) return std::min(-pitch / 2, 4);
  return 0;
}

void animate_pilot() {
  if (!HandReady()) return;
  const int32_t frame = PilotHandFrame(stRotationInput.pitch, stRotationInput.yaw);
  if (frame == nDrawnPilotHandFrame) return;
  const CockpitLayout& layout = CurrentCockpitLayout();
  auto* hand = static_cast<RLEShape*>(pCurrentPilotHandShapePtr);
  // The backdrop wipes the previous pose, and the panel is touched only by the finished picture.
  CopyViewportContents(&stPilotHandBackdropView, &stPilotHandComposite);
  // The composite starts at the hand area's corner, so the anchor is made relative to it.
  const int32_t x = layout.stHandAnchor.x - layout.stHandArea.left;
  const int32_t y = layout.stHandAnchor.y - layout.stHandArea.top;
  const CockpitPoint& stick = asPilotHandOffsets[frame];
  DrawSpriteDefault(&stPilotHandComposite, x, y, hand, frame);
  DrawSpriteDefault(&stPilotHandComposite, x + stick.x, y + stick.y, hand, kPilotStickFrame);
  CopyViewportContents(&stPilotHandComposite, &stPilotHandView);
  nDrawnPilotHandFrame = frame;
}

void ResetPilotHandAnimation() {
  if (!HandReady()) return;
  nDrawnPilotHandFrame = kNoHandFrame;
  // Takes the backdrop from the panel itself, so the panel must show no hand at this moment.
  CopyViewportContents(&stPilotHandView, &stPilotHandBackdropView);
  animate_pilot();
}

void ForcePilotHandRedraw() { nDrawnPilotHandFrame = kNoHandFrame; }
