// A message box's text: lines wrapped to the width the screen leaves, words and paths broken
// where a reader expects, and the characters of UTF-8 text kept whole.
#include <gtest/gtest.h>

#include "port/message_box.h"

namespace {

TEST(MessageBox, ColumnsFitTheScreenAndStayReadable) {
  struct Case {
    int usableWidth;
    int columns;
  };
  // (width - 48 px of padding) / 12 px a character, between 20 and 80.
  const Case cases[] = {{1024, 80}, {2560, 80}, {1008, 80}, {1007, 79}, {640, 49}, {320, 22},
                        {200, 20},  {0, 20},    {-5, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(SdlMessageBoxColumns(c.usableWidth), c.columns) << c.usableWidth << " px";
  }
}

TEST(MessageBox, TextIsWrappedBetweenWordsAndLongWordsBreak) {
  struct Case {
    const char* text;
    int columns;
    const char* wrapped;
  };
  const Case cases[] = {
      {"Invalid music selection.", 80, "Invalid music selection."},
      {"", 20, ""},
      // Between words; the space at a break goes.
      {"Cannot load game language: Couldn't open", 20, "Cannot load game\nlanguage: Couldn't\nopen"},
      {"exactly twenty chars", 20, "exactly twenty chars"},
      // A path longer than a line starts on the line it follows and breaks after a slash.
      {"open /home/player/Games/Zerovane/translations/es.dat", 20,
       "open /home/player/\nGames/Zerovane/\ntranslations/es.dat"},
      // With no separator in the second half of the room, a long word breaks where the line ends.
      {"/abcdefghijklmnopqrstuvwxyz", 10, "/abcdefghi\njklmnopqrs\ntuvwxyz"},
      {"xxxxxxxxxxxxxxxxxxxxxxxxx", 10, "xxxxxxxxxx\nxxxxxxxxxx\nxxxxx"},
      // A long word after a nearly full line begins on the next one.
      {"nearly full line /a/long/path/to/a/file", 20, "nearly full line\n/a/long/path/to/a/\nfile"},
      // The lines the text has are kept and each is wrapped on its own.
      {"Unable to open INSTALL.DAT\nThere is no INSTALL.DAT in /tmp", 16,
       "Unable to open\nINSTALL.DAT\nThere is no\nINSTALL.DAT in\n/tmp"},
      // UTF-8 characters count once and are never cut.
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 5,
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n\xc3\xa9\xc3\xa9"},
      {"caf\xc3\xa9 cr\xc3\xa8me", 10, "caf\xc3\xa9 cr\xc3\xa8me"},
      // Even a one-character line takes every character.
      {"ab c", 1, "a\nb\nc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlWrapMessageBoxText(c.text, c.columns), c.wrapped)
        << "\"" << c.text << "\" at " << c.columns;
  }
}

}  // namespace
