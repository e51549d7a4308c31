// The remake's cockpit models: their per-model tables, loading and freeing their instrument
// pictures, the components' malfunctions and the speed readouts the game's cockpit hands over.
#include "remake/flight/nrv_cockpit.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/cockpit/comm_menu.h"
#include "game/combat/damage.h"
#include "game/runtime/random.h"
#include "remake/data/nrv_frame_set.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_view.h"

// clang-format off
const NrvModelLayout nrvModelLayouts[kNrvCockpitModels] = {
    // view centre, actual speed, set speed, damage light, hand, status text, scanner face, target hull,
    // scanner, VDU quads (left, right, portrait), damage positions.
    {{160, 100}, {96, 32}, {205, 32}, {156, 45}, {0, 0}, {51, 84}, {139, 151}, {230, 136},
     {159, 171, 148, 160, 169, 181},
     {{{33, 134}, {90, 132}, {90, 188}, {33, 189}}, {{231, 132}, {288, 134}, {288, 189}, {231, 188}},
      {{231, 132}, {287, 135}, {287, 188}, {231, 189}}},
     {{142, 153}, {33, 134}, {231, 132}}},
    {{160, 90}, {103, 47}, {200, 47}, {157, 30}, {133, 172}, {41, 89}, {139, 151}, {230, 132},
     {159, 171, 148, 160, 169, 181},
     {{{34, 134}, {88, 133}, {89, 185}, {34, 186}}, {{232, 132}, {288, 133}, {287, 186}, {232, 185}},
      {{232, 132}, {286, 134}, {286, 184}, {232, 185}}},
     {{141, 154}, {31, 132}, {230, 131}}},
    {{160, 80}, {105, 162}, {195, 162}, {156, 45}, {130, 175}, {51, 84}, {139, 151}, {230, 133},
     {159, 171, 148, 160, 170, 182},
     {{{35, 134}, {89, 132}, {89, 184}, {35, 185}}, {{232, 134}, {285, 136}, {285, 186}, {232, 185}},
      {{231, 134}, {285, 136}, {285, 184}, {231, 186}}},
     {{0, 0}, {0, 0}, {0, 0}}},
    {{160, 70}, {64, 19}, {239, 19}, {157, 44}, {0, 0}, {51, 84}, {139, 153}, {236, 134},
     {159, 173, 148, 162, 169, 183},
     {{{25, 135}, {84, 133}, {84, 190}, {25, 191}}, {{236, 133}, {295, 135}, {295, 191}, {236, 190}},
      {{234, 132}, {297, 134}, {297, 194}, {234, 196}}},
     {{141, 156}, {24, 135}, {235, 133}}},
    {{160, 100}, {96, 32}, {205, 32}, {156, 45}, {0, 0}, {51, 84}, {139, 151}, {230, 136},
     {159, 171, 148, 160, 169, 181},
     {{{33, 134}, {90, 132}, {90, 188}, {33, 189}}, {{231, 132}, {288, 134}, {288, 189}, {231, 188}},
      {{231, 132}, {287, 135}, {287, 188}, {231, 189}}},
     {{142, 153}, {33, 134}, {231, 132}}},
    {{160, 100}, {99, 17}, {201, 17}, {0, 0}, {0, 0}, {51, 84}, {143, 170}, {230, 136},
     {163, 190, 152, 179, 174, 201},
     {{{34, 133}, {90, 132}, {90, 187}, {34, 187}}, {{232, 133}, {287, 134}, {287, 187}, {232, 186}},
      {{231, 133}, {286, 134}, {286, 186}, {231, 189}}},
     {{146, 172}, {33, 134}, {231, 132}}},
};
// clang-format on

NrvScannerGeometry stNrvCockpitScanner = {};
// Starts at the centre of model 0 and is replaced by SdlInitNrvCockpit.
int32_t nrvCockpitViewCenter[2] = {160, 100};
int32_t nrvCockpitOffset[2] = {};
NrvCockpitShape nrvCockpitShapes[kNrvCockpitShapeSlots] = {};
NrvCockpitShape nrvDeadVduShapes[2] = {};
// Indexed by object type and filled when a type is first shown on the target display, as a full
// set would be costly to load at set-up.
NrvCockpitShape nrvTargetShapes[83] = {};
// Filled one portrait at a time, when it first appears on the right VDU.
NrvCockpitShape nrvCommShapes[kNrvCommPortraits] = {};
NrvCockpitState stNrvCockpit = {};

namespace {

constexpr int kCockpitFontSize = 9;
constexpr uint8_t kReadoutColour = 132;

// kPc means the model's own chunk in the cockpit file, kCkpt the "CKPT" chunk that the models
// share in the space file.
enum class Source { kPc, kCkpt };

// Where one instrument slot gets its picture. The frame count is what the chunk must hold, not a
// limit, so a wrong number here makes set-up fail. A white slot is loaded with every colour white,
// so that a tint drawn later comes out as exactly the tint's colour.
struct SlotSource {
  Source eSource;
  uint32_t nId;
  uint32_t anFrames[3];  // models 0 and 4, models 1-3, model 5
  bool bWhite;
};

// A row's position is its slot number, the same index the drawing code uses for nrvCockpitShapes,
// so rows cannot be reordered alone.
constexpr SlotSource kSlots[kNrvCockpitShapeSlots] = {
    {Source::kPc, 10, {7, 7, 7}, false},     {Source::kPc, 15, {11, 10, 11}, false},
    {Source::kPc, 16, {14, 15, 15}, false},  {Source::kPc, 17, {14, 15, 15}, false},
    {Source::kPc, 18, {1, 1, 1}, false},     {Source::kCkpt, 31, {13, 13, 13}, false},
    {Source::kPc, 9, {2, 2, 2}, false},      {Source::kCkpt, 1, {14, 14, 14}, false},
    {Source::kPc, 12, {1, 1, 1}, false},     {Source::kPc, 13, {1, 1, 1}, false},
    {Source::kPc, 14, {2, 1, 1}, false},     {Source::kPc, 7, {3, 3, 3}, false},
    {Source::kCkpt, 6, {8, 8, 8}, false},    {Source::kPc, 6, {16, 16, 24}, false},
    {Source::kPc, 19, {1, 1, 1}, true},      {Source::kCkpt, 36, {4, 4, 4}, true},
    {Source::kCkpt, 5, {4, 4, 4}, false},
};

// Picks the column of anFrames for a model.
int FramesColumn(int32_t model) {
  if (model == 0 || model == 4) return 0;
  return model == 5 ? 2 : 1;
}

// Also handles partly loaded shapes and frames without a texture. Emptying the shape at the end
// makes a second call harmless and lets the loader fill it again.
void FreeShape(NrvCockpitShape* shape) {
  if (shape->pFrames != nullptr) {
    for (uint32_t i = 0; i < shape->nCount; ++i) {
      if (shape->pFrames[i].pTexture != nullptr) SDL_DestroyTexture(shape->pFrames[i].pTexture);
      SdlFreeNrvRasterImage(&shape->pFrames[i].image);
    }
    SDL_free(shape->pFrames);
  }
  *shape = NrvCockpitShape{};
}

// A palette of 256 four-byte entries, filled at set-up before the white slots load.
uint8_t abWhite[1024];

}  // namespace

// Puts the state back to idle without losing what set-up gave it. The whole structure is wiped, so
// a field that must outlive a reset has to be saved before the wipe and put back after it; the
// font is kept because this function does not destroy it.
void NrvResetCockpitState() {
  SDL_Renderer* renderer = stNrvCockpit.pRenderer;
  SDL_Texture* canvas = stNrvCockpit.pCanvas;
  NrvCMFile* cockpit = stNrvCockpit.pCockpitFile;
  NrvCMFile* space = stNrvCockpit.pSpaceFile;
  const int32_t model = stNrvCockpit.nModel;
  const NrvTextFont font = stNrvCockpit.stFont;
  uint8_t colours[1024];
  std::memcpy(colours, stNrvCockpit.abColours, sizeof colours);
  stNrvCockpit = NrvCockpitState{};
  stNrvCockpit.pRenderer = renderer;
  stNrvCockpit.pCanvas = canvas;
  stNrvCockpit.pCockpitFile = cockpit;
  stNrvCockpit.pSpaceFile = space;
  stNrvCockpit.nModel = model;
  stNrvCockpit.stFont = font;
  std::memcpy(stNrvCockpit.abColours, colours, sizeof colours);
  // Zero is a real frame or index for these fields, so idle has to be written as -1 after the
  // wipe.
  stNrvCockpit.nHandFrame = -1;
  stNrvCockpit.nEnemyArrow = -1;
  stNrvCockpit.nScannerEnemy = -1;
  stNrvCockpit.nSparkFrame = -1;
  stNrvCockpit.nRadioSound = -1;
  stNrvCockpit.nPlayerVoice = -1;
  stNrvCockpit.nVoiceNavPoint = -1;
  stNrvCockpit.anLeadPip[0] = 32767;
  stNrvCockpit.anLeadPip[1] = 32767;
  // The scanner skips ships with a negative blip frame; zero would draw one for each slot.
  for (int32_t& blip : stNrvCockpit.anBlipFrames) blip = -1;
  stNrvCockpit.stCurrent.nVoice = -1;
  nrvCockpitOffset[0] = 0;
  nrvCockpitOffset[1] = 0;
  nrvMessageRead = 0;
  nrvMessageCount = 0;
  std::memset(nrvMessages, 0, sizeof nrvMessages);
  nCommSpeakerObject = -1;
  nCommSpeakerRating = -1;
  nCommPortraitIndex = -1;
  bNrvWaitingForEscort = 0;
}

// Loads in the cockpit's own colours, which set-up must have copied by then.
int NrvLoadCockpitShape(NrvCMFile* file, const char* name, uint32_t id, uint32_t count, NrvCockpitShape* shape) {
  return NrvLoadCockpitShapeIn(file, name, id, count, shape, stNrvCockpit.abColours);
}

int NrvLoadCockpitShapeIn(NrvCMFile* file, const char* name, uint32_t id, uint32_t count, NrvCockpitShape* shape,
                          const uint8_t* colours) {
  // A loaded shape succeeds at once, which lets drawing code call this on every frame. The name,
  // number and colours are not compared, so a shape must be freed before it can take another
  // picture.
  if (shape->pFrames != nullptr) return 0;
  NrvCMChunk chunk{};
  if (file == nullptr || NrvCMGetChunk(file, name, id, &chunk) != 0) return -1;
  uint32_t frames = 0;
  if (NrvGetFrameCount(&chunk, &frames) != 0) {
    SDL_free(chunk.pBytes);
    return -1;
  }
  // Drawing code picks frames by fixed numbers, so a chunk with another count is refused here.
  if (frames != count) {
    SDL_free(chunk.pBytes);
    return SDL_SetError("Unexpected NRV cockpit frame count in %.4s/%u", name, static_cast<unsigned>(id));
  }
  // Zeroed memory lets FreeShape walk an array that was only partly filled. A count of 0 still
  // allocates one element, because a null pointer would mean "not loaded".
  auto* array = static_cast<NrvCockpitFrame*>(SDL_calloc(count == 0 ? 1 : count, sizeof(NrvCockpitFrame)));
  if (array == nullptr) {
    SDL_free(chunk.pBytes);
    return SDL_OutOfMemory();
  }
  NrvCockpitShape made{array, count};
  int result = 0;
  for (uint32_t i = 0; i < count && result == 0; ++i) {
    NrvFrame frame{};
    if (NrvGetFramePtr(&chunk, i, &frame) != 0) {
      result = -1;
      break;
    }
    NrvCockpitFrame& f = array[i];
    f.x = frame.nX;
    f.y = frame.nY;
    f.w = static_cast<uint16_t>(frame.nWidth);
    f.h = static_cast<uint16_t>(frame.nHeight);
    // An empty frame keeps its place in the array, so the numbers of later frames hold; having no
    // texture, it is passed over by NrvDrawTintedFrame.
    if (frame.nWidth == 0 || frame.nHeight == 0) continue;
    // The texture serves upright copies and the raster image the slanted VDU quads, so both are
    // made from the same frame.
    f.pTexture = SdlCreateNrvTexture(stNrvCockpit.pRenderer, &chunk, i, colours);
    if (f.pTexture == nullptr || SdlLoadNrvRasterImage(&chunk, i, &f.image) != 0) result = -1;
  }
  SDL_free(chunk.pBytes);
  if (result != 0) {
    // The caller's shape is assigned only after complete success. A failure frees the partial work
    // and leaves the shape empty, so a later call tries again.
    FreeShape(&made);
    return -1;
  }
  *shape = made;
  return 0;
}

// The reset comes last and keeps the renderer, files, colours and model number; the pictures and
// the font are what goes.
void SdlFreeNrvCockpit() {
  for (NrvCockpitShape& shape : nrvCockpitShapes) FreeShape(&shape);
  for (NrvCockpitShape& shape : nrvDeadVduShapes) FreeShape(&shape);
  for (NrvCockpitShape& shape : nrvTargetShapes) FreeShape(&shape);
  for (NrvCockpitShape& shape : nrvCommShapes) FreeShape(&shape);
  SdlDestroyNrvTextFont(&stNrvCockpit.stFont);
  NrvResetCockpitState();
}

int SdlInitNrvCockpit(SDL_Renderer* renderer, NrvCMFile* cockpitFile, NrvCMFile* spaceFile, const uint8_t* colours,
                      SDL_Texture* canvas, int32_t model) {
  // Tested before anything is freed, so a bad number leaves the present cockpit as it was.
  if (model < 0 || model >= kNrvCockpitModels) return SDL_SetError("Invalid NRV cockpit model %d", model);
  // Needed before loading: the loader returns early for filled slots and would keep the previous
  // model's pictures.
  SdlFreeNrvCockpit();
  const NrvModelLayout& layout = nrvModelLayouts[model];
  stNrvCockpit.nModel = model;
  stNrvCockpitScanner = NrvScannerGeometry{layout.asScanner[0], layout.asScanner[1], layout.asScanner[2],
                                           layout.asScanner[3], layout.asScanner[4], layout.asScanner[5]};
  nrvCockpitViewCenter[0] = layout.anViewCentre[0];
  nrvCockpitViewCenter[1] = layout.anViewCentre[1];
  stNrvCockpit.pRenderer = renderer;
  stNrvCockpit.pCanvas = canvas;
  stNrvCockpit.pCockpitFile = cockpitFile;
  stNrvCockpit.pSpaceFile = spaceFile;
  // Must come before the loads below, which read the colours from the state. The caller's table
  // has to hold 1,024 bytes.
  std::memcpy(stNrvCockpit.abColours, colours, sizeof stNrvCockpit.abColours);
  std::memset(abWhite, 255, sizeof abWhite);
  char pc[8];
  // Model 4 shares the pictures of model 0, "PC00"; model 3 reads "PC03".
  std::snprintf(pc, sizeof pc, "PC%02d", static_cast<int>(model == 4 ? 0 : model));
  const int column = FramesColumn(model);
  for (int slot = 0; slot < kNrvCockpitShapeSlots; ++slot) {
    const SlotSource& s = kSlots[slot];
    NrvCMFile* file = s.eSource == Source::kPc ? cockpitFile : spaceFile;
    const char* name = s.eSource == Source::kPc ? pc : "CKPT";
    if (NrvLoadCockpitShapeIn(file, name, s.nId, s.anFrames[column], &nrvCockpitShapes[slot],
                              s.bWhite ? abWhite : stNrvCockpit.abColours) != 0) {
      // Shapes loaded so far stay until SdlFreeNrvCockpit runs, which the next set-up does itself.
      return -1;
    }
  }
  for (int vdu = 0; vdu < 2; ++vdu) {
    // Chunk 1 is for the left VDU and chunk 2 for the right, four frames of static each.
    if (NrvLoadCockpitShape(spaceFile, "VDUS", static_cast<uint32_t>(vdu + 1), 4, &nrvDeadVduShapes[vdu]) != 0) {
      return -1;
    }
  }
  return SdlCreateNrvTextFont(renderer, &stNrvCockpit.stFont, kCockpitFontSize) != 0 ? -1 : 0;
}

// Tells whether a component fails at this call. Asking changes the state: each call either uses up
// one count of a running failure or draws for a new one, so extra calls shorten failures and make
// new ones likelier.
int SdlNrvComponentMalfunction(int32_t component) {
  if (component < 0 || component >= kNrvComponentCount) return 0;
  int16_t& countdown = stNrvCockpit.anMalfunction[component];
  // A running failure goes on without a draw. A countdown of 5 gives six failing calls: the one
  // that set it and the five that count it down.
  if (countdown > 0) {
    --countdown;
    return 1;
  }
  const int32_t level = acPlayerComponentDamageList[component];
  // The chance grows with the square of the damage: at level 2 the draw must be below 4, at level
  // 3 below 9.
  if (RandomBelowOrEqual(14) < level * level) {
    countdown = static_cast<int16_t>(5 + RandomBelowOrEqual(4));
    return 1;
  }
  return 0;
}

// False from the first failure on, so that later drawing is skipped and SDL's error text stays
// that of the first fault.
bool NrvCockpitDrawing() { return stNrvCockpit.nDrawResult == 0; }

// Records a failure until SdlDrawNrvCockpit clears it, and returns this call's own result as 0 or
// -1. Helpers that return nothing depend on the record to report their errors.
int NrvHoldDrawFailure(int result) {
  if (result != 0 && stNrvCockpit.nDrawResult == 0) stNrvCockpit.nDrawResult = -1;
  return result != 0 ? -1 : 0;
}

// Packs a palette entry with red in the lowest byte and full opacity: bytes 255, 128, 0 become
// 0xFF0080FF. The entry's fourth byte is ignored, and the index wraps at 256.
uint32_t NrvCockpitTextColour(int32_t colour) {
  const uint8_t* c = stNrvCockpit.abColours + 4 * (colour & 0xFF);
  return 0xFF000000u | uint32_t{c[2]} << 16 | uint32_t{c[1]} << 8 | c[0];
}

// Draws a frame at its own position plus x, y. A negative colour means no tint; otherwise the
// colour multiplies the picture, which is why pictures meant for tinting are loaded white.
int NrvDrawTintedFrame(NrvCockpitShape* shape, int32_t frame, int32_t x, int32_t y, int32_t colour) {
  if (!NrvCockpitDrawing()) return -1;
  if (shape->pFrames == nullptr || frame < 0 || static_cast<uint32_t>(frame) >= shape->nCount) {
    SDL_SetError("Invalid NRV instrument frame %d", frame);
    return NrvHoldDrawFailure(-1);
  }
  const NrvCockpitFrame& f = shape->pFrames[frame];
  if (f.pTexture == nullptr) return 0;
  const SDL_Rect to = {f.x + x, f.y + y, f.w, f.h};
  int result = 0;
  if (colour >= 0) {
    const uint8_t* c = stNrvCockpit.abColours + 4 * (colour & 0xFF);
    result |= SDL_SetTextureColorMod(f.pTexture, c[0], c[1], c[2]);
  }
  result |= SDL_RenderCopy(stNrvCockpit.pRenderer, f.pTexture, nullptr, &to);
  // The texture is kept between draws, so the tint has to be taken off or the next untinted draw
  // would show it.
  if (colour >= 0) result |= SDL_SetTextureColorMod(f.pTexture, 255, 255, 255);
  return NrvHoldDrawFailure(result);
}

int NrvDrawCockpitFrame(NrvCockpitShape* shape, int32_t frame, int32_t x, int32_t y) {
  return NrvDrawTintedFrame(shape, frame, x, y, -1);
}

// Unlike the flat instruments, the picture is stretched over the model's four corners, so it is
// drawn as a polygon from the raster image.
int NrvDrawVduShape(int vdu, NrvCockpitShape* shape, int32_t frame) {
  if (!NrvCockpitDrawing()) return -1;
  if (vdu < 0 || vdu > 2 || stNrvCockpit.nModel < 0 || shape->pFrames == nullptr || frame < 0 ||
      static_cast<uint32_t>(frame) >= shape->nCount) {
    SDL_SetError("Invalid NRV instrument frame %d", frame);
    return NrvHoldDrawFailure(-1);
  }
  const int32_t(&corners)[4][2] = nrvModelLayouts[stNrvCockpit.nModel].aanVdu[vdu];
  NrvQuad quad{};
  for (int k = 0; k < 4; ++k) {
    // Corners are in 1/256 pixel: with a sway of (2, -1), model 0's left corner (33, 134) becomes
    // (8960, 34048).
    quad.aCorners[k] = {(corners[k][0] + stNrvCockpit.anDrawOffset[0]) * 256,
                        (corners[k][1] + stNrvCockpit.anDrawOffset[1]) * 256};
  }
  return NrvHoldDrawFailure(SdlDrawNrvPolygon(stNrvCockpit.pRenderer, stNrvCockpit.pCanvas,
                                              &shape->pFrames[frame].image, stNrvCockpit.abColours, &quad));
}

// Receives the speed texts from the game's readout code. It draws nothing unless bDrawingReadouts
// is set, which Readouts does around its one call, so updates at other times leave no mark on the
// screen.
void SdlDrawNrvCockpitReadout(int32_t readout, const char* text) {
  if (!stNrvCockpit.bDrawingReadouts || !NrvCockpitDrawing() || text == nullptr || stNrvCockpit.nModel < 0) return;
  // Readout 2 is the set speed and 3 the actual speed; others are ignored.
  if (readout != 2 && readout != 3) return;
  const NrvModelLayout& layout = nrvModelLayouts[stNrvCockpit.nModel];
  const int32_t* at = readout == 2 ? layout.anSetSpeed : layout.anActualSpeed;
  char digits[16];
  // The text is read as a number and padded to four digits: "85" becomes "0085", and text that is
  // no number becomes "0000".
  std::snprintf(digits, sizeof digits, "%04d", std::atoi(text));
  NrvHoldDrawFailure(SdlDrawNrvProportionalText(stNrvCockpit.pRenderer, &stNrvCockpit.stFont,
                                                at[0] + stNrvCockpit.anDrawOffset[0],
                                                at[1] + stNrvCockpit.anDrawOffset[1],
                                                NrvCockpitTextColour(kReadoutColour), digits));
}
