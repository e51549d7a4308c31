// Translation catalogs written by the tests: what a catalog must be to load, the message keys,
// lookups by context, and the packet hooks that patch fonts, edit pictures and rebuild briefing
// scenes, mission-module records and radio texts.
#include "port/editions/translations.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/crc_forge.h"
#include "fixtures/editions_data.h"
#include "fixtures/packet_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/temp_dir.h"
#include "game/runtime/data_file.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_file.h"
#include "game/runtime/packet_load.h"
#include "port/editions/message_key.h"

namespace {

using zv_fixtures::AsBytes;
using zv_fixtures::Bytes;
using zv_fixtures::CatalogMessage;
using zv_fixtures::CatalogSpec;

// The empty text hashes to the starting value itself, because no byte is mixed into it. The longer
// words show that the bytes are taken in order.
TEST(MessageKeys, AreThePublishedFnv1aHashInSixteenLowerCaseDigits) {
  EXPECT_EQ(SdlHashMessageText(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(SdlHashMessageText("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(SdlHashMessageText("foobar"), 0x85944171f73967e8ull);
  // The buffer must hold the four characters of "zv1:", sixteen digits and the closing NUL, 21
  // bytes in all.
  char key[kSdlMessageKeySize];
  SdlFormatMessageKey("a", key);
  EXPECT_STREQ(key, "zv1:af63dc4c8601ec8c");
  SdlFormatMessageKey("", key);
  EXPECT_STREQ(key, "zv1:cbf29ce484222325");
}

// Runs the catalog functions on real files in a temporary folder. The loaded catalog belongs to
// the library and not to the fixture, so it outlives a test unless TearDown drops it.
class Translations : public ::testing::Test {
 protected:
  void TearDown() override { SdlShutdownTranslations(); }
  // Loads the catalog from a file: 1 or 0 as SdlLoadTranslationCatalog answers.
  int Load(const Bytes& catalog) {
    // Each load writes over the same file. The path is kept in a member because the loader's error
    // text ends with it and the tests compare that text whole.
    path_ = temp_.WriteFile("translations/es.dat", zv_fixtures::AsString(catalog));
    return SdlLoadTranslationCatalog(path_.c_str());
  }
  // The section as the data hook leaves it (the input when it makes no copy).
  Bytes Translate(const char* path, int32_t section, const Bytes& data, int* result = nullptr) {
    // The hook hands out a buffer only when it has changed something. A null pointer afterwards
    // means that the caller goes on with its own data.
    uint8_t* copy = nullptr;
    uint32_t size = 0;
    const int ok = SdlTranslatePacketData(path, section, data.data(),
                                          static_cast<uint32_t>(data.size()), &copy, &size);
    // The return value is stored before the early exit below, because a failed section and one
    // with nothing to change both come back as the input. Only this value tells them apart.
    if (result != nullptr) *result = ok;
    if (copy == nullptr) return data;
    Bytes out(copy, copy + size);
    // The copy belongs to the caller and is released with free, so it is first taken over into a
    // vector.
    std::free(copy);
    return out;
  }
  zv_fixtures::TempDir temp_;
  std::string path_;
};

// One message for each of three contexts: none, a font and the intro. The loader refuses messages
// out of order, so the tests pass this list through SortedMessages first.
const std::vector<CatalogMessage> kMessages = {
    {"", "GAME PAUSED", "JUEGO EN PAUSA"},
    {"font0", "Overwrite autosave? (Y/N)", "¿Sobrescribir? (S/N)"},
    {"intro", "Get Ready", "Preparado"},
};

// Loads a good catalog first, so that the first bad one also shows that a refused load drops what
// was there before. The bad catalogs differ from the good one in one respect each.
TEST_F(Translations, ACatalogIsTakenOnlyWhenEveryRecordChecksOut) {
  const CatalogSpec good = {zv_fixtures::SortedMessages(kMessages), {}, {}};
  ASSERT_EQ(Load(zv_fixtures::BuildTranslationCatalog(good)), 1) << SDL_GetError();

  // Builds a fresh good catalog for each call and lets the caller spoil it, so no change leaks
  // from one case into the next.
  auto catalogWith = [](auto change) {
    CatalogSpec spec = {zv_fixtures::SortedMessages(kMessages), {}, {}};
    change(&spec);
    return zv_fixtures::BuildTranslationCatalog(spec);
  };
  const Bytes goodBytes = zv_fixtures::BuildTranslationCatalog(good);
  Bytes trailing = goodBytes;
  trailing.push_back(0);
  Bytes nulInText = goodBytes;
  // Without fonts or artwork the texts come last in the file, so counting back from its end lands
  // inside the last one.
  nulInText[nulInText.size() - 3] = 0;  // the last text holds a NUL before its end
  struct Case {
    const char* what;
    Bytes catalog;
  };
  const Case cases[] = {
      {"messages out of order",
       catalogWith([](CatalogSpec* s) { std::swap(s->messages[0], s->messages[1]); })},
      {"the same context and key twice", catalogWith([](CatalogSpec* s) {
         // The copy goes right beside its original, so the sequence never steps backwards. What is
         // refused is two equal neighbours: the order has to be strictly rising.
         s->messages.insert(s->messages.begin() + 1, s->messages[1]);
       })},
      {"upper-case hexadecimal digits", catalogWith([](CatalogSpec* s) {
         std::string& key = s->messages[0].key;
         // This raises the prefix as well, so the next line puts "zv1:" back and leaves the digits
         // as the one thing wrong.
         for (char& c : key) c = static_cast<char>(std::toupper(c));
         key.replace(0, 4, "zv1:");
       })},
      {"a key that is no hash",
       catalogWith([](CatalogSpec* s) { s->messages[0].key = "zv1:0123456789abcdeg"; })},
      {"an empty text", catalogWith([](CatalogSpec* s) { s->messages[0].text = ""; })},
      {"one trailing byte", trailing},
      {"a NUL inside a text", nulInText},
      {"no message", zv_fixtures::WithLe32(goodBytes, 4, 0)},
      {"more messages than the file can hold", zv_fixtures::WithLe32(goodBytes, 4, 1000)},
      {"five fonts", zv_fixtures::WithLe32(goodBytes, 8, 5)},
      {"a font index of 4", catalogWith([](CatalogSpec* s) {
         // A font record gives its index, line height, two markers, the CRC-32 of the font section
         // it belongs to, and its glyphs.
         s->fonts = {{4, 8, 1, 2, 0, {}}};
       })},
      {"a font given twice", catalogWith([](CatalogSpec* s) {
         s->fonts = {{1, 8, 1, 2, 0, {}}, {1, 8, 1, 2, 0, {}}};
       })},
      {"a line height of 33", catalogWith([](CatalogSpec* s) {
         s->fonts = {{1, 33, 1, 2, 0, {}}};
       })},
      {"a character given twice", catalogWith([](CatalogSpec* s) {
         // A glyph gives its character, its width and then width times line height bytes of
         // pixels. Both glyphs here are well formed with 1 x 1 = 1 byte, so the repeated character
         // 65 is the fault.
         s->fonts = {{1, 1, 1, 2, 0, {{65, 1, {1}}, {65, 1, {1}}}}};
       })},
      {"a glyph 33 wide", catalogWith([](CatalogSpec* s) {
         // With a line height of 1 the 33 bytes are the right amount, which leaves the width as
         // the reason for the refusal.
         s->fonts = {{1, 1, 1, 2, 0, {{65, 33, Bytes(33)}}}};
       })},
      {"a glyph cut short", catalogWith([](CatalogSpec* s) {
         // Two wide and two high needs 4 bytes, and 3 are given.
         s->fonts = {{1, 2, 1, 2, 0, {{65, 2, Bytes(3)}}}};
       })},
      {"artwork that overlaps itself", catalogWith([](CatalogSpec* s) {
         // An artwork record gives the file, the section, the size and CRC-32 before the edits,
         // the same two after them, and the edits. An edit is an offset, the number of bytes
         // removed and the bytes put in. The first edit here covers bytes 4 to 6 and the second
         // starts at 6.
         s->artwork = {{"TITLE.VGA", 1, 10, 0, 10, 0, {{4, 3, Bytes(3)}, {6, 1, Bytes(1)}}}};
       })},
      {"artwork beyond its section", catalogWith([](CatalogSpec* s) {
         // Removing 3 bytes from offset 8 would reach byte 11 of a section of 10.
         s->artwork = {{"TITLE.VGA", 1, 10, 0, 10, 0, {{8, 3, Bytes(3)}}}};
       })},
      {"artwork whose sizes do not add up", catalogWith([](CatalogSpec* s) {
         // Two bytes replaced by two keep the size at 10, but the record promises 11.
         s->artwork = {{"TITLE.VGA", 1, 10, 0, 11, 0, {{0, 2, Bytes(2)}}}};
       })},
      {"artwork for section -1", catalogWith([](CatalogSpec* s) {
         s->artwork = {{"TITLE.VGA", -1, 10, 0, 10, 0, {{0, 2, Bytes(2)}}}};
       })},
      {"artwork without an edit", catalogWith([](CatalogSpec* s) {
         s->artwork = {{"TITLE.VGA", 1, 10, 0, 10, 0, {}}};
       })},
  };
  for (const Case& c : cases) {
    // All these refusals share one error text, so the case's name in the failure output is what
    // tells them apart.
    EXPECT_EQ(Load(c.catalog), 0) << c.what;
    EXPECT_EQ(std::string(SDL_GetError()), "Invalid ZV1 translation catalog: " + path_) << c.what;
    // With no catalog loaded the lookup answers with the English text it was given. A Spanish
    // answer here would mean that part of a refused catalog, or the earlier one, was still in use.
    EXPECT_STREQ(SdlTranslateText("", "GAME PAUSED"), "GAME PAUSED")
        << c.what << ": nothing was kept";
  }
  // The two counts end at byte 12, so 11 bytes cannot hold them. Such a file is refused for its
  // size, with a text of its own that does not name the path.
  EXPECT_EQ(Load(Bytes(11, 'Z')), 0);
  EXPECT_STREQ(SDL_GetError(), "Invalid translation catalog size");
  EXPECT_EQ(SdlLoadTranslationCatalog(temp_.Join("none.dat").c_str()), 0);

  // Fonts that end right at the last glyph's pixels, with no artwork, are a whole catalog; so
  // is one with a valid artwork section after them, and a glyph of width 0.
  CatalogSpec fonts = good;
  // Glyph 65 takes 2 x 2 = 4 bytes, and glyph 66 has width 0 and so no pixels. The CRC-32 of 7
  // matches no real font, which loading cannot know: it is compared when a font section passes
  // through the hook.
  fonts.fonts = {{1, 2, 1, 2, 7, {{65, 2, Bytes(4, 3)}, {66, 0, {}}}}};
  EXPECT_EQ(Load(zv_fixtures::BuildTranslationCatalog(fonts)), 1) << SDL_GetError();
  // The sizes agree this time: 10 bytes less 2 removed plus 3 put in make 11.
  fonts.artwork = {{"TITLE.VGA", 1, 10, 0, 11, 0, {{0, 2, Bytes(3)}}}};
  EXPECT_EQ(Load(zv_fixtures::BuildTranslationCatalog(fonts)), 1) << SDL_GetError();
}

TEST_F(Translations, TextsAreFoundByContextAndKeepTheirPointer) {
  ASSERT_EQ(
      Load(zv_fixtures::BuildTranslationCatalog({zv_fixtures::SortedMessages(kMessages), {}, {}})),
      1);
  const char* paused = SdlTranslateText("", "GAME PAUSED");
  EXPECT_STREQ(paused, "JUEGO EN PAUSA");
  // This compares addresses, not letters: asking again must give the same pointer, so that callers
  // may hold on to it while the catalog stays loaded.
  EXPECT_EQ(SdlTranslateText("", "GAME PAUSED"), paused);
  // The same English text under a context the catalog does not give it stays English.
  const char* english = "GAME PAUSED";
  // Again a comparison of addresses. A text without a translation comes back as the caller's own
  // pointer, not as a copy.
  EXPECT_EQ(SdlTranslateText("font0", english), english);
  EXPECT_STREQ(SdlTranslateText("font0", "Overwrite autosave? (Y/N)"), "¿Sobrescribir? (S/N)");
  EXPECT_STREQ(FindTranslation("intro", "Get Ready"), "Preparado");
  // From here on the pointer in paused is not read again, as the catalog it came from is gone.
  SdlShutdownTranslations();
  EXPECT_EQ(SdlTranslateText("", english), english);
}

// A translated format is formatted only when it takes the arguments the English one is given.
TEST_F(Translations, AFormatKeepsItsTranslationOnlyWithTheSameConversions) {
  // The second and third translations would make printf read an argument as the wrong type, and %n
  // would even write through it. The fourth changes just width and precision and adds %%, which
  // takes no argument. The last asks for an argument that the English text never gets.
  const std::vector<CatalogMessage> formats = {
      {"", "%s HIT", "%s TOCADO"},
      {"", "%d Unit%c Damaged", "%s%n unidades"},
      {"", "Wait for %s", "Espere a %d"},
      {"", "Space Flight Max FPS : %.1f", "FPS: %5.2f (100%%)"},
      {"", "GAME PAUSED", "PAUSA %s"},
  };
  ASSERT_EQ(Load(zv_fixtures::BuildTranslationCatalog({zv_fixtures::SortedMessages(formats), {}, {}})),
            1);
  // Each row pairs the format asked for with the one expected back. Where the two are equal the
  // English format is used, either because the translation does not match or because there is
  // none.
  const struct {
    const char* format;
    const char* shown;
  } cases[] = {
      {"%s HIT", "%s TOCADO"},
      {"%d Unit%c Damaged", "%d Unit%c Damaged"},
      {"Wait for %s", "Wait for %s"},
      {"Space Flight Max FPS : %.1f", "FPS: %5.2f (100%%)"},
      {"GAME PAUSED", "GAME PAUSED"},
      {"Not in the catalog %d", "Not in the catalog %d"},
  };
  for (const auto& c : cases) EXPECT_STREQ(SdlTranslateFormat("", c.format), c.shown) << c.format;
  // SdlTranslateText makes no such check, since its result is shown as it is and never used as a
  // format.
  EXPECT_STREQ(SdlTranslateText("", "GAME PAUSED"), "PAUSA %s") << "as a text it is shown";
}

// A font section of the game's form: height 2, markers 1 and 2, and glyph "A" 2 wide.
Bytes FontSection() {
  // The empty braces zero the structure, so the characters other than "A" have no width and no
  // pixels.
  zv_fixtures::FontGlyphs font{};
  font.lineHeight = 2;
  font.foregroundMarker = 1;
  font.backgroundMarker = 2;
  // Four bytes for 2 x 2 pixels, each of them one of the two markers.
  font.glyphs['A'] = {1, 2, 2, 1};
  font.widths['A'] = 2;
  return zv_fixtures::BuildFontPacket(font);
}

// In a font section the 256 widths start at byte 4, the low bytes of the glyph offsets at 260,
// their high bytes at 516 and the pixels at 772. A new glyph is added at the end and its three
// table entries are pointed at it.
TEST_F(Translations, FontGlyphsAreAppendedToTheOriginalFontOnly) {
  const Bytes section = FontSection();
  // The catalog names its font by the CRC-32 of the whole section, so it has to be taken before
  // anything is changed.
  const uint32_t crc = zv_fixtures::Crc32(section);
  CatalogSpec spec = {zv_fixtures::SortedMessages(kMessages), {}, {}};
  spec.fonts = {{1, 2, 1, 2, crc, {{0xE9, 3, {1, 1, 1, 2, 2, 2}}, {'A', 0, {}}}}};
  ASSERT_EQ(Load(zv_fixtures::BuildTranslationCatalog(spec)), 1) << SDL_GetError();

  const Bytes patched = Translate("GAMEDAT/fonts.fnt", 1, section);
  // Just the new glyph adds pixels: 3 wide times 2 high is 6 bytes. The width 0 given to "A" adds
  // none.
  ASSERT_EQ(patched.size(), section.size() + 6);
  EXPECT_TRUE(std::equal(section.begin() + 772, section.end(), patched.begin() + 772))
      << "old pixels stay";
  EXPECT_EQ(patched[4 + 0xE9], 3);
  // The shift binds tighter than the or, so this is the low byte joined with the high byte times
  // 256. The offset counts from the start of the section, which is why it equals the old size.
  const size_t offset = patched[260 + 0xE9] | patched[516 + 0xE9] << 8;
  EXPECT_EQ(offset, section.size());
  EXPECT_EQ(Bytes(patched.begin() + static_cast<ptrdiff_t>(offset), patched.end()),
            Bytes({1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(patched[4 + 'A'], 0) << "a glyph of width 0 gives the character no width";
  EXPECT_EQ(Translate("FONTS.FNT", 0, section), section) << "no record for font 0";

  Bytes other = section;
  // Flipping one bit of the first pixel changes the CRC-32. For a font that has a record this is
  // an error and not a reason to leave the section alone, so the result is 0.
  other[772] ^= 1;
  int result = 1;
  Translate("FONTS.FNT", 1, other, &result);
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(SDL_GetError(), "Translation requires the original ZV1 fonts");
}

// Follows one flag through several loads of the picture: a picture that cannot be matched turns
// the intro translations off, and a successful edit turns them on again.
TEST_F(Translations, ArtworkEditsTheKnownPictureAndTheIntroTextsFollowItsLetters) {
  const Bytes title = zv_fixtures::RandomBytes(300, 5);
  Bytes edited;
  // The first edit puts 5 bytes in place of 4 and the second inserts 2 without removing any, so
  // 300 bytes become 303. ArtworkFor also fills edited with the expected outcome.
  const zv_fixtures::CatalogArtwork artwork = zv_fixtures::ArtworkFor(
      "title.vga", 1, title, {{10, 4, AsBytes("HOLA!")}, {200, 0, AsBytes("++")}}, &edited);
  CatalogSpec spec = {zv_fixtures::SortedMessages(kMessages), {}, {artwork}};
  ASSERT_EQ(Load(zv_fixtures::BuildTranslationCatalog(spec)), 1) << SDL_GetError();
  EXPECT_EQ(Translate("TITLE.VGA", 1, title), edited);
  EXPECT_EQ(Translate("TITLE.VGA", 2, title), title) << "no artwork for section 2";
  EXPECT_STREQ(FindTranslation("intro", "Get Ready"), "Preparado");

  // A title picture that is neither the expected nor the edited one: the intro keeps its English
  // texts, the others are translated.
  Bytes changed = title;
  // One changed byte is enough, because the picture is recognised by its CRC-32.
  changed[0] ^= 0xFF;
  EXPECT_EQ(Translate("TITLE.VGA", 1, changed), changed);
  EXPECT_STREQ(FindTranslation("intro", "Get Ready"), "Get Ready");
  EXPECT_STREQ(FindTranslation("", "GAME PAUSED"), "JUEGO EN PAUSA");
  // The already edited picture, or the expected one again, makes the intro texts usable again.
  EXPECT_EQ(Translate("TITLE.VGA", 1, title), edited);
  EXPECT_STREQ(FindTranslation("intro", "Get Ready"), "Preparado");
  // Called for its effect on the flag alone: the intro texts are English again before the next
  // step.
  Translate("TITLE.VGA", 1, changed);
  // A picture that already carries the edits is passed through as it is. That leaves the flag
  // where the changed picture put it, so the intro stays English.
  EXPECT_EQ(Translate("TITLE.VGA", 1, edited), edited);
  EXPECT_STREQ(FindTranslation("intro", "Get Ready"), "Get Ready")
      << "the flag changes only on an edit";

  // An edit list that does not give the edited CRC-32 fails the section.
  spec.artwork[0].editedCrc ^= 1;
  // Loading still succeeds, because the CRC-32 after the edits can be checked only once the
  // picture itself is at hand.
  ASSERT_EQ(Load(zv_fixtures::BuildTranslationCatalog(spec)), 1);
  int result = 1;
  Translate("TITLE.VGA", 1, title, &result);
  EXPECT_EQ(result, 0);
}

// A scene section with one sub-table: its records (13 bytes each: the first byte, the text's
// offset at byte 7) and their texts.
Bytes SceneSection(const std::vector<const char*>& texts) {
  // The header of one sub-table is two 32-bit offsets, to its records and to its texts, so the
  // records begin at byte 8.
  const uint32_t start = 8;
  const uint32_t strings = start + 13 * static_cast<uint32_t>(texts.size());
  Bytes section;
  zv_fixtures::AppendLe32(&section, start);
  zv_fixtures::AppendLe32(&section, strings);
  Bytes area;
  for (const char* text : texts) {
    Bytes record(13, 0);
    // A first byte of 254 stands for a record without a text. It still takes up 13 bytes and a
    // record number.
    record[0] = text == nullptr ? 254 : 1;
    if (text != nullptr) {
      // The offset counts from the start of the text area, low byte first. For the four records of
      // the briefing test it is 0 for the first, 16 for the third (15 letters and a NUL) and 27
      // for the fourth.
      record[7] = static_cast<uint8_t>(area.size());
      record[8] = static_cast<uint8_t>(area.size() >> 8);
      area.insert(area.end(), text, text + std::strlen(text) + 1);
    }
    section.insert(section.end(), record.begin(), record.end());
  }
  section.insert(section.end(), area.begin(), area.end());
  return section;
}

const char* RecordText(const Bytes& section, uint32_t record) {
  // Two bytes of each 32-bit offset are enough for the small sections built here.
  const uint32_t start = section[0] | section[1] << 8;
  const uint32_t strings = section[4] | section[5] << 8;
  const uint32_t at = start + 13 * record;
  // The pointer leads into the section passed in, so that must be a variable that outlives the use
  // of the text.
  return reinterpret_cast<const char*>(section.data() + strings +
                                       (section[at + 7] | section[at + 8] << 8));
}

// The two long translations sit on either side of the limit: 255 characters are taken and 256 are
// not. A text that is too long costs just its own record, and the others are still translated.
TEST_F(Translations, BriefingScenesTakeTranslationsOfUpTo255Characters) {
  const std::string longText(256, 'x');
  std::vector<CatalogMessage> messages = kMessages;
  messages.push_back(
      {"zv1/BRIEFING.000/packet/1/scene/0/record/0", "Welcome, pilot.", "Bienvenido, piloto."});
  // The record number counts the record without a text as well, so "Dismissed." is record 2
  // although it is the second text.
  messages.push_back({"zv1/BRIEFING.000/packet/1/scene/0/record/2", "Dismissed.", longText});
  messages.push_back(
      {"zv1/BRIEFING.000/packet/1/scene/0/record/3", "Good luck.", std::string(255, 'y')});
  ASSERT_EQ(
      Load(zv_fixtures::BuildTranslationCatalog({zv_fixtures::SortedMessages(messages), {}, {}})),
      1);

  const Bytes section = SceneSection({"Welcome, pilot.", nullptr, "Dismissed.", "Good luck."});
  // Through the packet reader as the game loads it: the section is LZW-compressed in its file.
  const std::string file = temp_.WriteFile(
      "GAMEDAT/briefing.000",
      zv_fixtures::AsString(zv_fixtures::BuildPacketFile(
          {zv_fixtures::StoredSection(AsBytes("zero")), zv_fixtures::LzwSection(section)})));
  // Cleared first, so that the number printed on a failure comes from this load.
  nPacketError = 0;
  auto* block = static_cast<uint8_t*>(PacketLoad(file.c_str(), 1, nullptr, kLoadFlagTagged));
  ASSERT_NE(block, nullptr) << nPacketError;
  // The appended translations lie beyond the end of the English section, so the size asked for
  // here has to include them. The copy is made before the block is released.
  const Bytes loaded(block, block + GetPacketSize(file.c_str(), 1));
  ReleasePacketHandle(block);
  EXPECT_STREQ(RecordText(loaded, 0), "Bienvenido, piloto.");
  EXPECT_STREQ(RecordText(loaded, 2), "Dismissed.") << "256 characters are too many";
  EXPECT_EQ(std::string(RecordText(loaded, 3)), std::string(255, 'y'));
  // Past the 8-byte header and four records of 13 bytes, at byte 60. The comparison starts there
  // because the records before it do change: their text offsets now lead to the translations.
  const ptrdiff_t strings = 8 + 4 * 13;
  EXPECT_TRUE(std::equal(section.begin() + strings, section.end(), loaded.begin() + strings))
      << "the English texts stay where they were; translations are appended";

  // Another briefing file, a section whose tables do not check out, or another section of the
  // same file are left as they are.
  EXPECT_EQ(Translate("BRIEFING.001", 1, section), section);
  Bytes broken = section;
  // The texts would then start 1 byte after the records begin at 8, and 1 is no multiple of 13.
  broken[4] = 9;  // the string area no longer ends a whole record
  EXPECT_EQ(Translate("BRIEFING.000", 1, broken), broken);
  EXPECT_EQ(Translate("BRIEFING.000", 2, section), section);
}

TEST_F(Translations, MissionModuleRecordsAreTranslatedInTheirFields) {
  std::vector<CatalogMessage> messages = kMessages;
  messages.push_back(
      {"zv1/MODULE.000/objective/mission/1/record/0", "Destroy the base", "Destruir la base"});
  messages.push_back({"zv1/MODULE.000/series-name/record/1", "ARGOS", "ARGOS (ES)"});
  // Forty letters need 41 bytes with their NUL, one more than the 40-byte record offers.
  messages.push_back({"zv1/MODULE.000/mission-name/record/0", "Patrol", std::string(40, 'p')});
  ASSERT_EQ(
      Load(zv_fixtures::BuildTranslationCatalog({zv_fixtures::SortedMessages(messages), {}, {}})),
      1);

  // Objectives are records of 64 bytes, sixteen to a mission, with the text at byte 4. The
  // seventeenth, number 16, is therefore record 0 of mission 1.
  Bytes objectives(17 * 64, 0);
  std::memcpy(&objectives[16 * 64 + 4], "Destroy the base", 17);
  const Bytes translated = Translate("gamedat/module.000", 2, objectives);
  EXPECT_STREQ(reinterpret_cast<const char*>(&translated[16 * 64 + 4]), "Destruir la base");

  Bytes series(2 * 40, 0);
  std::memcpy(&series[40], "ARGOS", 6);
  // The pointer leads into a temporary vector, which lasts until the comparison on this statement
  // is done.
  EXPECT_STREQ(reinterpret_cast<const char*>(&Translate("MODULE.000", 5, series)[40]),
               "ARGOS (ES)");
  Bytes names(40, 0);
  std::memcpy(&names[0], "Patrol", 7);
  EXPECT_EQ(Translate("MODULE.000", 4, names), names)
      << "a translation that does not fit its field";
  // Sections 0 and 3, or a size that is no whole number of records, are never changed.
  EXPECT_EQ(Translate("MODULE.000", 3, series), series);
  EXPECT_EQ(Translate("MODULE.000", 0, series), series);
  Bytes odd = objectives;
  // This makes 1,089 bytes, which 64 does not divide. The objective inside would otherwise be
  // translated, so it is the size that keeps it English.
  odd.push_back(0);
  EXPECT_EQ(Translate("MODULE.000", 2, odd), odd);
  EXPECT_EQ(Translate("MODULE.003", 2, objectives), objectives);
}

// Radio texts are replaced in the caller's buffer, so a text that is not translated has to be left
// there untouched.
TEST_F(Translations, RadioTextsAreReplacedWhenTheyFit) {
  std::vector<CatalogMessage> messages = kMessages;
  messages.push_back(
      {"common/COMMUNIC.DAT/speaker/2/record/3", "Break and attack!", "¡Rompan y ataquen!"});
  messages.push_back({"dw2/COMMDW2.DAT/speaker/0/record/0", "Form on me.", std::string(84, 'z')});
  ASSERT_EQ(
      Load(zv_fixtures::BuildTranslationCatalog({zv_fixtures::SortedMessages(messages), {}, {}})),
      1);
  char buffer[84] = "Break and attack!";
  // The file is recognised in lower case and behind a backslash, although the catalog key spells
  // it in capitals.
  SdlTranslateRadio("GAMEDAT\\communic.dat", 2, 3, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "¡Rompan y ataquen!");
  char other[84] = "Break and attack!";
  // Same speaker and same words but record 4, for which the catalog has no key: the English text
  // alone is not enough for a match.
  SdlTranslateRadio("COMMUNIC.DAT", 2, 4, other, sizeof other);
  EXPECT_STREQ(other, "Break and attack!");
  SdlTranslateRadio("COMMUNIC.000", 2, 3, other, sizeof other);
  EXPECT_STREQ(other, "Break and attack!");
  char form[84] = "Form on me.";
  // The translation has 84 letters and would need 85 bytes with its NUL. It is dropped whole and
  // not cut to fit.
  SdlTranslateRadio("COMMDW2.DAT", 0, 0, form, sizeof form);
  EXPECT_STREQ(form, "Form on me.") << "84 characters do not fit an 84-byte buffer";
}

}  // namespace
