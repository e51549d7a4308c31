// The communication menu of the right VDU (mode 4): first the recipient, then the command, sent
// to the recipient through the request handler.
#include "game/cockpit/comm_menu.h"

#include <cstdint>
#include <cstdio>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/music/wave_effects.h"
#include "game/render/palette_colours.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "port/editions/translations.h"
#include "port/input/joystick_buttons.h"

// Runs a two-step radio menu: the pending step picks the builder that fills the shared text and
// command tables, show_communications_disp draws them, and Chosen_communicate_option either moves
// on to the command step or takes the menu off and sends the request. Opening starts from cleared
// tables. While the menu is up, talk_equiv rebuilds it in reuse mode, where each appended entry is
// compared with the one that stood in its place, so the VDU is invalidated only when something
// differs.
const char* apszCommMenuChoiceTextTable[kCommMenuChoiceCount] = {};
uint8_t abCommMenuChoiceCommands[kCommMenuChoiceCount] = {kNoCommCommand, kNoCommCommand,
                                                          kNoCommCommand, kNoCommCommand,
                                                          kNoCommCommand, kNoCommCommand,
                                                          kNoCommCommand};
// -1 until a menu is first built; AppendCommMenuChoice counts a negative value as 0.
int16_t nCommMenuChoiceCount = -1;
int16_t nCommMenuReuseMode = 0;
uint8_t cPendingCommMenuAction = kCommStepNone;
uint8_t cCommMenuRecipient = kNoSlotByte;
const char* pszCommMenuHeading = nullptr;
char szCommMenuHeadingBuf[kCommMenuHeadingBytes] = {};

namespace {

constexpr int32_t kWoundedCondition = 50;
constexpr int kLineBytes = 64;

const char* Text(const char* text) { return SdlTranslateText("", text); }

bool IsFlyingShip(int16_t slot) {
  return IsShipSlot(slot) &&
         (aeObjectClass[slot] == kClassFighter || aeObjectClass[slot] == kClassCapitalShip);
}

// A target byte that is not a fighter or capital ship comes back as kNoSlot, so after one
// comparison with kNoSlot a caller may index the ship tables with the result.
int16_t PlayerTarget() {
  const uint8_t target = acShipTargetTable[kPlayerSlot];
  return IsFlyingShip(target) ? static_cast<int16_t>(target) : kNoSlot;
}

bool TargetActive() { return PlayerTarget() != kNoSlot; }

bool EnemyNear() { return any_enemy(kPlayerSlot, kEnemyNearCommRange) != 0; }

void Append(const char* text, uint8_t command) { AppendCommMenuChoice(Text(text), command); }

// A slot that is no ship is stored as kNoSlotByte, which Chosen_communicate_option tests before it
// sends anything.
void SetRecipient(int16_t slot) {
  cCommMenuRecipient = IsShipSlot(slot) ? static_cast<uint8_t>(slot) : kNoSlotByte;
}

// The pending step's menu; the recipient step falls through to the commands once it decided
// the recipient.
void BuildForPendingStep() {
  // Two separate tests, not an else: the recipient builder may return with no lines and the step
  // already moved on, and the menu would then stay empty until the next rebuild.
  if (cPendingCommMenuAction == kCommStepRecipient) BuildCommunicationRecipientMenu();
  if (cPendingCommMenuAction == kCommStepCommand) BuildCommunicationCommandMenu();
}

}  // namespace

// With reuse the old entries stay in place as the basis for comparison and only the count goes
// back to 0.
void ResetCommMenuChoices(int16_t reuse) {
  if (!reuse) {
    for (int i = 0; i < kCommMenuChoiceCount; ++i) {
      apszCommMenuChoiceTextTable[i] = nullptr;
      abCommMenuChoiceCommands[i] = kNoCommCommand;
    }
  }
  nCommMenuChoiceCount = 0;
  nCommMenuReuseMode = reuse;
}

void AppendCommMenuChoice(const char* text, uint8_t command) {
  const int i = nCommMenuChoiceCount < 0 ? 0 : nCommMenuChoiceCount;
  // Lines beyond the table are dropped.
  if (i >= kCommMenuChoiceCount) return;
  // Texts are compared by pointer, not by content. One difference clears the flag for the rest of
  // the rebuild, and nothing here sets it again.
  if (nCommMenuReuseMode &&
      (apszCommMenuChoiceTextTable[i] != text || abCommMenuChoiceCommands[i] != command)) {
    nCommMenuReuseMode = 0;
  }
  apszCommMenuChoiceTextTable[i] = text;
  abCommMenuChoiceCommands[i] = command;
  nCommMenuChoiceCount = static_cast<int16_t>(i + 1);
}

int IsCommChoiceMenuOpen() { return get_mode(kRightVdu) == kVduModeCommMenu ? 1 : 0; }
uint8_t GetPendingMenuAction() { return cPendingCommMenuAction; }
void SetPendingMenuAction(uint8_t step) { cPendingCommMenuAction = step; }
int wingman_dead() { return IsFlyingShip(nYourWingman) ? 0 : 1; }
// Someone must be there to talk to: a living wingman or a ship as target.
int CanOpenCommMenu() { return !wingman_dead() || TargetActive() ? 1 : 0; }

// Closing a menu that is not on the VDU once stopped the program ("!stop"); it only has nothing
// to take off now.
void CloseCommChoiceMenu() {
  if (IsCommChoiceMenuOpen()) pop_mode(kRightVdu);
}

void BuildCommunicationRecipientMenu() {
  ResetCommMenuChoices(nCommMenuReuseMode);
  pszCommMenuHeading = Text("VID-COM SYSTEM\n\nSend message to?\n\n");
  CockpitMessage(Text("SELECT"), cYellowColour, kMessageUntilReplaced);
  const int16_t target = PlayerTarget();
  // With at most one possible recipient there is no question to ask: a dead wingman leaves the
  // target (or nobody), and no target, or the wingman as target, leaves the wingman. Past both
  // tests the target is a valid ship other than the wingman, so the tables below can be indexed
  // with it.
  if (wingman_dead()) {
    SetRecipient(target);
    cPendingCommMenuAction = kCommStepCommand;
    return;
  }
  if (target == kNoSlot || target == nYourWingman) {
    SetRecipient(nYourWingman);
    cPendingCommMenuAction = kCommStepCommand;
    return;
  }
  AppendCommMenuChoice(ShipCallName(nYourWingman), kRecipientWingman);
  const bool fighter = aeObjectClass[target] == kClassFighter;
  // An enemy is offered only if it is a fighter. A friend is offered if it is a carrier, or a
  // fighter while an enemy is near. With any other target the menu holds just the wingman and the
  // way out.
  if (aeShipSide[target] == kSideEnemy && fighter) {
    Append("ENEMY TARGET", kRecipientEnemyTarget);
  } else if (aeShipSide[target] == kSidePlayer &&
             ((fighter && EnemyNear()) || aeObjectTypeList[target] == kTypeCarrier)) {
    const char* type = GetObjectTypeName(aeObjectTypeList[target]);
    Append(type != nullptr ? type : "", kRecipientFriendlyTarget);
  }
  Append("Never mind...", kRecipientCancel);
}

// Lines depend on how the recipient stands to the player, and the blocks add up: a wingman on the
// player's side gets the wingman lines and the own-side lines.
void BuildCommunicationCommandMenu() {
  ResetCommMenuChoices(nCommMenuReuseMode);
  const int16_t r = cCommMenuRecipient == kNoSlotByte ? kNoSlot : cCommMenuRecipient;
  const bool valid = IsShipSlot(r);
  const bool wingman = valid && r == nYourWingman;
  const bool ownSide = valid && aeShipSide[r] == kSidePlayer;
  const bool enemy = valid && aeShipSide[r] == kSideEnemy;
  if (wingman) {
    const bool formation = aeShipObjectiveList[r] == kAiObjectiveFormation;
    if (formation && EnemyNear()) Append("Break and attack.", kRequestBreakAndAttack);
    // While the timer is not -1, "Keep formation!" is offered whatever the wingman is doing; at
    // -1, "Form on my wing." appears unless he already flies formation.
    if (nAutoEngageTimer != -1) {
      Append("Keep formation!", kRequestKeepFormation);
    } else if (!formation) {
      Append("Form on my wing.", kRequestFormOnMyWing);
    }
    if (bRadioSilence == 0) {
      Append("Keep radio silence", kRequestRadioSilence);
    } else {
      Append("Broadcast freely", kRequestBroadcast);
    }
  }
  if (ownSide) {
    if (aeObjectTypeList[r] == kTypeCarrier && bLandingAuthorized == 0) {
      Append("Request Landing", kRequestLanding);
    }
    const int16_t target = PlayerTarget();
    if (target != kNoSlot && aeShipSide[target] == kSideEnemy) {
      Append("Attack my target!", kRequestAttackMyTarget);
    }
    if (evaluate_damage(kPlayerSlot) < kWoundedCondition && EnemyNear()) {
      Append("Help me out here", kRequestHelpMe);
    }
  }
  if (wingman) Append("Return to base.", kRequestReturnToBase);
  if (enemy) {
    Append("Die furball!", 4);
    Append("Slag off!", 5);
    Append("Bite it cat face.", 6);
  }
  Append("Never mind...", 0);
  // A count of 1 means that "Never mind..." stands alone, as for a friendly ship that is no
  // carrier when there is no enemy target and no need of help. The menu then takes itself off.
  if (nCommMenuChoiceCount == 1 && !enemy) {
    CloseCommChoiceMenu();
    return;
  }
  if (IsCommChoiceMenuOpen()) {
    // Translated names may be long: the heading is cut to its 64 bytes.
    std::snprintf(szCommMenuHeadingBuf, sizeof szCommMenuHeadingBuf, "%s%s\n",
                  Text("VID-COM SYSTEM\n\nTo: "), valid ? ShipCallName(r) : "");
    // Going from the recipient heading to this buffer changes the pointer, which talk_equiv reads
    // as a change.
    pszCommMenuHeading = szCommMenuHeadingBuf;
    CockpitMessage(Text("CHOOSE"), cYellowColour, kMessageUntilReplaced);
  }
}

// An open menu is taken off first, so a repeated request starts again with the recipient. A
// showing message or nobody to talk to ends it there.
void HandleCommunicationMenuRequest() {
  if (IsCommChoiceMenuOpen()) CloseCommChoiceMenu();
  if (message_showing() || IsCommChoiceMenuOpen() || !CanOpenCommMenu()) return;
  // The mode goes on before the menu is built, because the command builder sets its heading only
  // on an open menu and may close it again.
  push_mode(kRightVdu, kVduModeCommMenu);
  cPendingCommMenuAction = kCommStepRecipient;
  ResetCommMenuChoices(0);
  BuildForPendingStep();
}

void talk_equiv() {
  if (!IsCommChoiceMenuOpen()) return;
  const int16_t before = nCommMenuChoiceCount;
  const char* heading = pszCommMenuHeading;
  nCommMenuReuseMode = 1;
  BuildForPendingStep();
  // The count is compared too, since a shorter rebuild whose lines all match their old places
  // leaves the flag at 1.
  const bool changed = nCommMenuReuseMode == 0 || nCommMenuChoiceCount != before ||
                       pszCommMenuHeading != heading;
  if (changed) {
    nCommMenuReuseMode = 0;
    InvalidateVduMode(kRightVdu);
  }
}

void RefreshCommunicationMenu() { talk_equiv(); }

void show_communications_disp() {
  if (!IsCommChoiceMenuOpen()) HandleCommunicationMenuRequest();
  // Opening can be refused, or the menu can close itself while being built, so the mode is tested
  // again before anything is drawn.
  if (!IsCommChoiceMenuOpen()) return;
  set_new_vdu(kRightVdu);
  TextContext* context = &stRightVduTxtContext;
  const Viewport& vdu = stRightVduViewport;
  DrawTextAt(context, vdu.left, vdu.top, pszCommMenuHeading != nullptr ? pszCommMenuHeading : "",
             kCentredAlignment);
  SetTextContext(context);
  const int32_t highlighted = SdlGetCommunicationMenuSelection();
  const uint8_t colour = context->cForeground;
  for (int i = 0; i < nCommMenuChoiceCount && i < kCommMenuChoiceCount; ++i) {
    char line[kLineBytes];
    const char* text = apszCommMenuChoiceTextTable[i];
    // Each line brings its own line break, and the number shown is the index plus one: entry 0
    // reads "1". Longer texts are cut to fit the buffer.
    std::snprintf(line, sizeof line, "\n%d %s", i + 1, text != nullptr ? text : "");
    context->cForeground = i == highlighted ? cYellowColour : colour;
    DrawTextString(line);
  }
  // The highlight changes the shared context's colour, so the original goes back for later text.
  context->cForeground = colour;
  nCommMenuReuseMode = 1;
}

// The line counts from 0; one outside the menu is ignored without a sound.
void Chosen_communicate_option(int16_t line) {
  if (line < 0 || line >= nCommMenuChoiceCount || line >= kCommMenuChoiceCount) return;
  PlaySfxWaveFileByNumber(kCommChoiceSound, -1, 0);
  const uint8_t code = abCommMenuChoiceCommands[line];
  switch (cPendingCommMenuAction) {
    case kCommStepCommand:
      CloseCommChoiceMenu();
      // Code 0 of "Never mind..." goes out through request like the other commands.
      if (cCommMenuRecipient != kNoSlotByte) request(kPlayerSlot, cCommMenuRecipient, code);
      return;
    case kCommStepRecipient:
      if (code == kRecipientCancel) {
        CloseCommChoiceMenu();
        return;
      }
      // The target is looked up at the moment of choice. If there is none any more, the recipient
      // becomes kNoSlotByte and the rebuild below finds nothing to offer and closes the menu.
      SetRecipient(code == kRecipientWingman ? nYourWingman : PlayerTarget());
      cPendingCommMenuAction = kCommStepCommand;
      talk_equiv();
      return;
    default:
      CloseCommChoiceMenu();
      return;
  }
}
