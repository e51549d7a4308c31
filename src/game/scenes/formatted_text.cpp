// The game's text formatter and the campaign tokens of scene texts.
#include "game/scenes/formatted_text.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/campaign/mission_scoring.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/render/frame_layer.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/scenes/scene_shots.h"
#include "port/editions/towns.h"
#include "port/editions/translations.h"

namespace {

// Turns a printf-like format into characters handed one at a time to a sink, and separately
// expands dollar tokens in scene texts from the campaign's state. FormatTextTokens is the one
// parser behind both front ends: DrawFormattedText gives it the drawing sink, while
// FormatTextBufferFromStart empties the context's string builder and fills it through the
// appending sink. Colour, alignment and cursor codes emit nothing; they change the current text
// context and stay in force after the call. AddPCName stands apart from these and builds its
// result in a shared workspace.
void Produce(TextCharacterSink sink, const char* text) {
  for (const char* p = text; *p != '\0'; ++p) sink(static_cast<uint8_t>(*p));
}

// Text drawn into an off-screen viewport is not presented here; it appears when its buffer is
// shown.
void ShowWhenOnScreen() {
  const TextContext* context = pCurTextContext;
  if (context != nullptr && ViewportIsOnScreen(context->pViewport)) {
    DIBslam();
    DIBslamReal();
  }
}

// The token text is appended to the workspace, cut at its end.
class Workspace {
 public:
  // Empties the shared buffer at once, so the text given to AddPCName must not be an earlier
  // result of that function: it would be gone before it was read.
  Workspace() { szTxtWorkspaceBuffer[0] = '\0'; }

  void Append(const char* text, size_t count) {
    for (size_t i = 0; i < count && text[i] != '\0'; ++i) {
      if (used_ + 1 >= sizeof szTxtWorkspaceBuffer) return;
      szTxtWorkspaceBuffer[used_++] = text[i];
    }
    szTxtWorkspaceBuffer[used_] = '\0';
  }
  void Append(const char* text) { Append(text, std::strlen(text)); }
  // Both numbers are passed on every call; a format with a single conversion ignores the second,
  // as C allows.
  void Printf(const char* format, int a, int b = 0) {
    char number[32];
    std::snprintf(number, sizeof number, format, a, b);
    Append(number);
  }

 private:
  size_t used_ = 0;
};

const PilotEntry& PlayerRecord() {
  return stCampaignState.pPlayer != nullptr ? *stCampaignState.pPlayer
                                            : aPilotEntriesList[kPlayerRosterEntry];
}

// A pilot's name field fills its 14 bytes without a terminator when the name is that long.
void AppendName(Workspace* out, const char* field) {
  out->Append(field, strnlen(field, kPilotNameSize));
}

}  // namespace

void FormatTextTokens(TextCharacterSink sink, const char* format, va_list arguments) {
  if (sink == nullptr || format == nullptr) return;
  TextContext* context = pCurTextContext;
  char number[32];
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      sink(static_cast<uint8_t>(*p));
      continue;
    }
    if (*++p == '\0') break;
    switch (*p) {
      // In this code and the four after it the argument is read before the context is tested, so
      // that without a context the later arguments still line up with their codes.
      case 'B': {
        const uint8_t value = static_cast<uint8_t>(va_arg(arguments, int));
        if (context != nullptr) context->cBackground = value;
        break;
      }
      case 'F': {
        const uint8_t value = static_cast<uint8_t>(va_arg(arguments, int));
        if (context != nullptr) context->cForeground = value;
        break;
      }
      case 'J': {
        const uint8_t value = static_cast<uint8_t>(va_arg(arguments, int));
        if (context != nullptr) context->cAlignment = value;
        break;
      }
      case 'X': {
        const int16_t value = static_cast<int16_t>(va_arg(arguments, int));
        if (context != nullptr) context->nCursorX = value;
        break;
      }
      case 'Y': {
        const int16_t value = static_cast<int16_t>(va_arg(arguments, int));
        if (context != nullptr) context->nCursorY = value;
        break;
      }
      // Draws what the builder holds at this point and empties it, so text after the code starts a
      // new run. A buffered format without %P leaves its text collected but undrawn.
      case 'P':
        if (context != nullptr && context->pTextBuffer != nullptr) {
          DrawTextString(context->pTextBuffer);
          ResetStringBuilder(context);
        }
        break;
      case 'c': sink(static_cast<uint8_t>(static_cast<int16_t>(va_arg(arguments, int)))); break;
      // The plain number codes keep only 16 bits: 40000 prints as -25536 with %d and as 40000 with
      // %u, and 70000 prints as 4464 with %u. Larger values need %D or %U.
      case 'd':
        std::snprintf(number, sizeof number, "%d", static_cast<int16_t>(va_arg(arguments, int)));
        Produce(sink, number);
        break;
      case 'u':
        std::snprintf(number, sizeof number, "%u",
                      static_cast<unsigned>(static_cast<uint16_t>(va_arg(arguments, int))));
        Produce(sink, number);
        break;
      case 'x':
        std::snprintf(number, sizeof number, "%X",
                      static_cast<unsigned>(static_cast<uint16_t>(va_arg(arguments, int))));
        Produce(sink, number);
        break;
      // The caller must pass a true 64-bit integer here and for %U; a plain int would be read with
      // the wrong type.
      case 'D':
        std::snprintf(number, sizeof number, "%" PRId64, va_arg(arguments, int64_t));
        Produce(sink, number);
        break;
      case 'U':
        std::snprintf(number, sizeof number, "%" PRIu64, va_arg(arguments, uint64_t));
        Produce(sink, number);
        break;
      case 's': {
        const char* text = va_arg(arguments, const char*);
        if (text != nullptr) Produce(sink, text);
        break;
      }
      // An unknown code prints its own letter, which is also how %% yields a single percent sign.
      default: sink(static_cast<uint8_t>(*p)); break;
    }
  }
}

uint8_t* DrawFormattedText(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FormatTextTokens(DrawTextCharacter, format, arguments);
  va_end(arguments);
  ShowWhenOnScreen();
  const TextContext* context = pCurTextContext;
  return context != nullptr && context->pViewport != nullptr ? context->pViewport->pPixels
                                                             : nullptr;
}

void FormatTextBufferFromStart(const char* format, ...) {
  TextContext* context = pCurTextContext;
  if (context == nullptr || format == nullptr) return;
  ResetStringBuilder(context);
  va_list arguments;
  va_start(arguments, format);
  FormatTextTokens(AppendTextCharacter, format, arguments);
  va_end(arguments);
  ShowWhenOnScreen();
}

// Copies the text between tokens as it stands and replaces each dollar sign and letter: "Hi $C."
// becomes "Hi ", the call sign, then ".". A null text gives an empty string. The result holds
// until the next call, so a caller that needs it longer must copy it.
char* AddPCName(const char* text) {
  Workspace out;
  if (text == nullptr) return szTxtWorkspaceBuffer;
  const CampaignState& state = stCampaignState;
  const bool japanese = SdlUsingTownsJapanese() != 0;
  const char* p = text;
  for (;;) {
    const char* dollar = std::strchr(p, '$');
    if (dollar == nullptr) {
      out.Append(p);
      break;
    }
    out.Append(p, static_cast<size_t>(dollar - p));
    const char token = dollar[1];
    // A "$" that ends the text is dropped; the terminator is never stepped over.
    if (token == '\0') break;
    p = dollar + 2;
    switch (token) {
      case 'A': {
        const int16_t medal = nCurrentConversationMedalIndex;
        if (medal >= 0 && medal < kMedalCount) {
          out.Append(SdlTranslateText("font0", apszMedalNames[medal]));
        }
        break;
      }
      case 'C': AppendName(&out, PlayerRecord().szCallSign); break;
      case 'D':
        // With asDate {7, 654} the token gives "654.007". In Japanese it gives only "007", and $Y
        // supplies the "654"; in other languages $Y gives nothing.
        if (japanese) {
          out.Printf("%03d", state.asDate[0]);
        } else {
          out.Printf("%03d.%03d", state.asDate[1], state.asDate[0]);
        }
        break;
      case 'E': out.Printf("%03d.%03d", stSavedCampaignDate[1], stSavedCampaignDate[0]); break;
      case 'K': out.Printf("%d", nPlayerKillTotal); break;
      case 'L': out.Printf("%d", nWingmanKillCount); break;
      case 'N':
      case 'P': AppendName(&out, PlayerRecord().szName); break;
      case 'R': {
        const int16_t rank = PlayerRecord().nRank;
        if (rank < 0 || rank >= kRankCount) break;
        const char* name = SdlTranslateText("font0", apszPilotRankNames[rank]);
        size_t length = std::strlen(name);
        // A rank name that ends in a full stop loses it when the text brings its own, so "Lt."
        // before "." does not end in two.
        if (length > 0 && name[length - 1] == '.' && *p == '.') --length;
        out.Append(name, length);
        break;
      }
      case 'S': {
        // One byte longer than the data and zeroed, so the name is terminated even when it fills
        // the whole field.
        char system[kMissionAuxDataSize + 1] = {};
        std::memcpy(system, abSeriesAuxData, kMissionAuxDataSize);
        out.Append(SdlTranslateTownsText(system));
        break;
      }
      case 'T': out.Printf("%02d:%02d", state.acClock[0], state.acClock[1]); break;
      case 'W':
        // Mended: the digit named any of ten entries of the nine-entry roster (and a "$W" at the
        // end of the text read past it). A digit past the roster gives nothing.
        if (*p >= '0' && *p <= '9') {
          const int entry = *p - '0';
          ++p;
          if (entry < kRosterSize) AppendName(&out, aPilotEntriesList[entry].szName);
        }
        break;
      case 'Y':
        if (japanese) out.Printf("%03d", state.asDate[1]);
        break;
      // An unknown token vanishes whole, dollar sign and letter, since p is already past both.
      default: break;
    }
  }
  return szTxtWorkspaceBuffer;
}
