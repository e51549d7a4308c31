// The German text of the DOS executable: the printf conversion signatures, the reading of a
// synthetic executable of the German build's size whose head is forged to its CRC-32, and the
// lookup that keeps the English text when the conversions differ.
#include "port/editions/german_text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "fixtures/editions_data.h"
#include "fixtures/packet_builder.h"
#include "fixtures/temp_dir.h"

namespace {

using zv_fixtures::Bytes;

TEST(GermanText, NextConversionGivesEachConversionsSignature) {
  struct Case {
    const char* text;
    std::vector<std::string> signatures;
  };
  const Case cases[] = {
      {"no conversion", {}},
      {"%d", {"d"}},
      {"%-08d and % +#5x", {"d", "x"}},     // flags and width digits do not count
      {"100%% done", {}},                   // "%%" is no conversion
      {"%%%d%%", {"d"}},
      {"%*.*ls", {"**ls"}},                 // asterisk width and precision, the modifier l
      {"%***d", {"**d"}},                   // at most two width asterisks
      {"%.*s %5.2f", {"*s", "f"}},
      {"%lld %hhu %zd", {"lld", "hhu", "zd"}},
      {"%Lf %jd %td %qd", {"Lf", "jd", "td", "qd"}},
      {"%lllllllld %d", {"lllllll", "d"}},  // modifiers stop at six; the next one is the letter
      {"ends with %", {"?"}},
      {"ends with %-0", {"?"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    char signature[kConversionSignatureSize];
    for (const char* p = NextConversion(c.text, signature); p != nullptr;
         p = NextConversion(p, signature)) {
      got.emplace_back(signature);
    }
    EXPECT_EQ(got, c.signatures) << c.text;
  }
}

TEST(GermanText, ConversionsMustMatchOneByOne) {
  struct Case {
    const char* english;
    const char* german;
    int same;
  };
  const Case cases[] = {
      {"%d kills", "%d Abschüsse", 1},
      {"%5d", "%-3d", 1},
      {"%s has %d", "%d hat %s", 0},
      {"%d", "%d %d", 0},          // one conversion more
      {"%d %d", "%d", 0},
      {"%s", "%d", 0},
      {"100%% %d", "%d zu 100%%", 1},
      {"plain", "schlicht", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SdlSameConversions(c.english, c.german), c.same) << c.english;
}

using zv_fixtures::GermanExecutable;
using zv_fixtures::PutText;

class GermanExecutableRead : public ::testing::Test {
 protected:
  int Count(const Bytes& bytes) {
    return SdlCountGermanText(temp_.WriteFile("ZV.EXE", zv_fixtures::AsString(bytes)).c_str());
  }
  zv_fixtures::TempDir temp_;
};

TEST_F(GermanExecutableRead, TheTextsAtTheTablesPlacesAreReadWhenTheyReadAsGerman) {
  ASSERT_EQ(nSdlExecutableTextCount, 4) << "the table holds the four records known here";
  Bytes bytes = GermanExecutable();
  // Offsets and lengths of the known records; \x81 is the letter u with umlaut, \xE1 sharp s.
  PutText(&bytes, 86507, "Gr\x81\xE1""e");
  PutText(&bytes, 91671, "F\x81r");
  PutText(&bytes, 81322, std::string(18 + 31, 'x'));  // its NUL lies at length + 31
  PutText(&bytes, 83649, std::string(9 + 32, 'y'));   // and this one's one byte too far
  EXPECT_EQ(Count(bytes), 3);

  const std::string path = temp_.WriteFile("ZV.EXE", zv_fixtures::AsString(bytes));
  const char* texts[kGermanTextRecords];
  int32_t count = 0;
  uint8_t* image = ReadGermanText(path.c_str(), texts, &count);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(count, 3);
  EXPECT_STREQ(texts[0], "Gr\x81\xE1""e");
  EXPECT_EQ(texts[3], nullptr);
  SDL_free(image);

  EXPECT_EQ(SdlLoadGermanText(path.c_str()), 3);
  EXPECT_EQ(SdlUsingGermanText(), 1);
  SdlShutdownGermanText();
  EXPECT_EQ(SdlUsingGermanText(), 0);
}

TEST_F(GermanExecutableRead, AnythingButTheGermanBuildGivesNoText) {
  Bytes german = GermanExecutable();
  PutText(&german, 86507, "Gr\x81\xE1""e");
  PutText(&german, 91671, "F\x81r");
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes shorter(german.begin(), german.end() - 1);
  Bytes otherHead = german;
  otherHead[4000] ^= 1;
  Bytes french = german;
  PutText(&french, 86507, "\x82\x85\x87\x88\x81\x81\x81");  // three German letters, four French
  Bytes fewLetters = GermanExecutable();
  PutText(&fewLetters, 86507, "Gr\x81\xE1");  // only two German letters
  const Case cases[] = {
      {"one byte short", shorter},
      {"another build's head", otherHead},
      {"French letters", french},
      {"two German letters", fewLetters},
  };
  for (const Case& c : cases) EXPECT_EQ(Count(c.bytes), 0) << c.what;
  EXPECT_EQ(SdlCountGermanText(temp_.Join("missing.exe").c_str()), 0);
  EXPECT_EQ(SdlLoadGermanText(temp_.Join("missing.exe").c_str()), 0);
  EXPECT_EQ(SdlUsingGermanText(), 0);
}

TEST_F(GermanExecutableRead, ATextEqualToTheEnglishOneIsNotUsedAndConversionsDecideTheLookup) {
  Bytes bytes = GermanExecutable();
  // A table of this test's own: the English texts' hashes with the places of their German forms.
  std::vector<SdlExecutableText> table = {
      {zv_fixtures::Fnv1a64("%d KILLS"), 1000 + kGermanHeadBytes, 20},
      {zv_fixtures::Fnv1a64("SHIELDS"), 2000 + kGermanHeadBytes, 20},
      {zv_fixtures::Fnv1a64("%s HAS %d"), 3000 + kGermanHeadBytes, 20},
      {zv_fixtures::Fnv1a64("FUEL \x84\x84\x84"), 4000 + kGermanHeadBytes, 20},
  };
  std::sort(table.begin(), table.end(), [](auto& a, auto& b) { return a.qwHash < b.qwHash; });
  auto offsetOf = [&table](const std::string& english) {
    for (const auto& record : table) {
      if (record.qwHash == zv_fixtures::Fnv1a64(english)) return record.dwOffset;
    }
    return 0u;
  };
  PutText(&bytes, offsetOf("%d KILLS"), "%d ABSCH\x9A""SSE");
  PutText(&bytes, offsetOf("SHIELDS"), "SCHILDE \x8E\x99");
  PutText(&bytes, offsetOf("%s HAS %d"), "%d HAT %s");
  PutText(&bytes, offsetOf("FUEL \x84\x84\x84"), "FUEL \x84\x84\x84");  // the English text itself
  const std::string path = temp_.WriteFile("ZV.EXE", zv_fixtures::AsString(bytes));
  const char* texts[4];
  int32_t count = 0;
  uint8_t* image = SdlReadExecutableTexts(path.c_str(), table.data(), 4, texts, &count);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(count, 3);
  EXPECT_STREQ(SdlFindExecutableText(table.data(), 4, texts, "%d KILLS"), "%d ABSCH\x9A""SSE");
  EXPECT_STREQ(SdlFindExecutableText(table.data(), 4, texts, "SHIELDS"), "SCHILDE \x8E\x99");
  EXPECT_EQ(SdlFindExecutableText(table.data(), 4, texts, "%s HAS %d"), nullptr)
      << "conversions swapped";
  EXPECT_EQ(SdlFindExecutableText(table.data(), 4, texts, "FUEL \x84\x84\x84"), nullptr);
  EXPECT_EQ(SdlFindExecutableText(table.data(), 4, texts, "UNKNOWN"), nullptr);
  SDL_free(image);
}

}  // namespace
