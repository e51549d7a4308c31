// The language choice, the text hook and the packet hooks of the translation catalogs.
#include "port/editions/translations.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/runtime/data_file.h"
#include "game/runtime/packet_file.h"
#include "port/editions/german_text.h"
#include "port/editions/message_key.h"
#include "port/editions/scene_tables.h"
#include "port/editions/section_content.h"
#include "port/editions/towns.h"
#include "port/editions/translation_catalog.h"
#include "port/graphics/hires_hud.h"
#include "port/le_bytes.h"
#include "port/paths.h"
#include "port/tarvex_lzw.h"
#include "port/whole_file.h"

namespace {

// Keeps one loaded catalog in file-wide state and applies it to texts and to packet sections. Text
// lookups, scene records, module fields and radio lines all go through FindTranslation, which
// answers with the very pointer it was given when it has nothing, and callers compare pointers to
// notice that. SdlTranslatePacketSection obtains a section's bytes, SdlTranslatePacketData picks a
// rebuilder by file name, and the result replaces the reader's copy. EditArtwork also decides,
// through introFontUnavailable, whether intro texts may be translated. Loading or dropping a
// catalog resets all of this state.
constexpr uint32_t kSectionLimit = kPacketSectionLimit;
// Height (2 bytes), foreground and background, then 256 widths at 4, 256 low offset bytes at 260
// and 256 high offset bytes at 516: 4 + 3 x 256 = 772.
constexpr uint32_t kFontHeader = 772;
// Glyph offsets are stored in 16 bits.
constexpr uint32_t kFontLimit = 65535;
constexpr size_t kLongestSceneText = 255;
constexpr uint32_t kSceneTextReach = 32768;  // a record's u16 offset reaches this far

// FindTranslation hands out pointers into this catalog's image, so replacing or dropping it
// invalidates the texts returned earlier.
TranslationCatalog catalog;
bool catalogLoaded = false;
// Nonzero while the title letters seen last match neither the picture the catalog edits nor its
// edited form; texts of the "intro" context then stay untranslated.
int introFontUnavailable = 0;

// Indexed by the kSdlLanguage constants, so the order must follow them. The English entry is only
// a placeholder, as English loads no file.
const char* const kLanguageCodes[] = {"", "es", "ja", "fr"};

void DropCatalog() {
  catalog = {};
  catalogLoaded = false;
  introFontUnavailable = 0;
  SdlResetHiResHudFont();
}

// Only name is folded to upper case, so prefix must be given in upper case. A shorter name stops
// at its NUL, which differs from the prefix character.
bool NameStarts(const char* name, const char* prefix) {
  for (; *prefix != '\0'; ++prefix, ++name) {
    char c = *name;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != *prefix) return false;
  }
  return true;
}

// A name of the form prefix + one digit lowest..highest, without regard to case: the digit, or -1.
int NumberedName(const char* name, const char* prefix, char lowest, char highest) {
  const size_t length = std::strlen(prefix);
  // The exact length keeps longer names out: with "MIDGAME.V0", "midgame.v03" gives 3 but
  // "MIDGAME.V010" gives -1.
  if (std::strlen(name) != length + 1 || !NameStarts(name, prefix)) return -1;
  const char digit = name[length];
  return digit >= lowest && digit <= highest ? digit - '0' : -1;
}

bool IsArtworkFile(const char* name) {
  for (const char* artwork :
       {"TITLE.VGA", "TITLE1.VGA", "COCKPIT.VGA", "RECROOM.VGA", "SERIES.VGA"}) {
    if (SdlEqualIgnoringCase(name, artwork)) return true;
  }
  return false;
}

// A coarse test made before a section's content is read. It may let through names such as
// "MODULE.009", which SdlTranslatePacketData then leaves unchanged.
bool IsTranslatedFile(const char* name) {
  return NameStarts(name, "BRIEFING.") || NameStarts(name, "MODULE.") ||
         NameStarts(name, "MIDGAME.V0") || SdlEqualIgnoringCase(name, "FONTS.FNT") ||
         IsArtworkFile(name);
}

// Hands the built section to the caller in a buffer of the C library's allocator.
int HandOver(const std::vector<uint8_t>& out, uint8_t** result, uint32_t* resultSize) {
  // At least one byte is requested because malloc(0) may return null, which would look like a lack
  // of memory here and like "no change" to the caller.
  auto* copy = static_cast<uint8_t*>(std::malloc(out.empty() ? 1 : out.size()));
  if (copy == nullptr) {
    SDL_OutOfMemory();
    return 0;
  }
  std::memcpy(copy, out.data(), out.size());
  *result = copy;
  *resultSize = static_cast<uint32_t>(out.size());
  return 1;
}

bool FontMatches(const TranslationFont& font, const uint8_t* data, uint32_t size) {
  // The size test comes first because the header bytes are read directly after it.
  return size >= kFontHeader && SdlReadLe16(data, size, 0) == font.height &&
         data[2] == font.foreground && data[3] == font.background &&
         SDL_crc32(0, data, size) == font.crc;
}

// The font section with the catalog's glyphs appended and pointed at.
int TranslateFont(const TranslationFont& font, const uint8_t* data, uint32_t size, uint8_t** result,
                  uint32_t* resultSize) {
  if (!FontMatches(font, data, size)) {
    SDL_SetError("Translation requires the original ZV1 fonts");
    return 0;
  }
  // The original pixels stay in place; only the table entries of replaced codes are redirected to
  // the appended glyphs, so other codes keep working.
  std::vector<uint8_t> out(data, data + size);
  const uint8_t* glyph = font.glyphs;
  for (uint16_t g = 0; g < font.count; ++g) {
    const uint8_t code = glyph[0];
    const uint8_t width = glyph[1];
    const size_t pixels = size_t{width} * font.height;
    const size_t offset = out.size();
    if (offset + pixels > kFontLimit) {
      SDL_SetError("Translation requires the original ZV1 fonts");
      return 0;
    }
    // For code 65 and a section that has grown to 3000 bytes (0x0BB8), the width goes to 69, 0xB8
    // to 325 and 0x0B to 581. The offset must be taken before the pixels are appended.
    out[4 + code] = width;
    out[260 + code] = static_cast<uint8_t>(offset & 0xFF);
    out[516 + code] = static_cast<uint8_t>(offset >> 8);
    out.insert(out.end(), glyph + 2, glyph + 2 + pixels);
    glyph += 2 + pixels;
  }
  return HandOver(out, result, resultSize);
}

int EditArtwork(const char* name, int32_t section, const uint8_t* data, uint32_t size,
                uint8_t** result, uint32_t* resultSize) {
  const TranslationArtwork* entry = nullptr;
  for (const TranslationArtwork& artwork : catalog.artwork) {
    if (artwork.section == section && SdlEqualIgnoringCase(artwork.name, name)) {
      entry = &artwork;
      break;
    }
  }
  // Success with *result still null tells the caller to keep the section as it is.
  if (entry == nullptr) return 1;
  const bool titleLetters = section == 1 && SdlEqualIgnoringCase(name, "TITLE.VGA");
  const uint32_t crc = SDL_crc32(0, data, size);
  // The edits fit only the exact picture they were made for. One that already equals the edited
  // form needs no work and leaves the intro flag alone; any other picture is shown unedited,
  // without an error.
  if (size != entry->size || crc != entry->crc) {
    // The intro's drawn letters are not the ones the catalog's intro texts were written for.
    if (titleLetters && !(size == entry->editedSize && crc == entry->editedCrc))
      introFontUnavailable = 1;
    return 1;
  }
  std::vector<uint8_t> out;
  out.reserve(entry->editedSize);
  const uint8_t* edit = entry->edits;
  uint32_t read = 0;
  // Alternates untouched bytes with inserted ones. For offset 10, replaced 4 and inserted 6 it
  // copies bytes 0 to 9, adds the 6 new bytes and resumes reading at 14. No bounds are tested
  // here: the parser checked the edits against entry->size, which data has just been found to
  // match.
  for (uint32_t e = 0; e < entry->editCount; ++e) {
    const uint32_t offset = SdlReadLe32(edit, 12, 0);
    const uint32_t replaced = SdlReadLe32(edit, 12, 4);
    const uint32_t inserted = SdlReadLe32(edit, 12, 8);
    out.insert(out.end(), data + read, data + offset);
    out.insert(out.end(), edit + 12, edit + 12 + inserted);
    read = offset + replaced;
    edit += 12 + inserted;
  }
  out.insert(out.end(), data + read, data + size);
  // The parser could check only the resulting length; the content is first verified here.
  if (out.size() != entry->editedSize || SDL_crc32(0, out.data(), out.size()) != entry->editedCrc) {
    SDL_SetError("The translated picture of %s section %d does not come out as expected", name,
                 section);
    return 0;
  }
  if (!HandOver(out, result, resultSize)) return 0;
  if (titleLetters) introFontUnavailable = 0;
  return 1;
}

// Briefing and mid-game scene tables with each translated record text appended to its
// sub-table and the record pointed at it. A section whose tables do not check out stays as it is.
int TranslateBriefing(const char* tag, const char* file, int32_t section, uint32_t subTables,
                      const uint8_t* data, uint32_t size, uint8_t** result, uint32_t* resultSize) {
  std::vector<SceneSubTable> tables;
  if (!SdlReadSceneTables(data, size, subTables, &tables)) return 1;
  // Everything before the first sub-table is kept, including the offset pairs rewritten below.
  std::vector<uint8_t> out(data, data + tables[0].start);
  for (uint32_t i = 0; i < tables.size(); ++i) {
    const SceneSubTable& table = tables[i];
    const uint32_t records = (table.strings - table.start) / kSceneRecordBytes;
    // Worst case for this sub-table: its own bytes plus 256 for each record, which is the longest
    // text of 255 and its NUL. Checking it first means the appends below need no size test against
    // the section limit.
    const uint64_t room = out.size() + uint64_t{table.end - table.start} + 256ull * records;
    if (room > kSectionLimit) {
      SDL_SetError("The translated scenes of %s section %d are too large", file, section);
      return 0;
    }
    out.reserve(static_cast<size_t>(room));
    const auto start = static_cast<uint32_t>(out.size());
    // The strings keep their distance from the start, so text offsets that are not rewritten
    // remain valid after the sub-table has moved.
    const uint32_t strings = start + (table.strings - table.start);
    // Each sub-table has an 8-byte entry at the front of the section: its start, then its strings.
    SdlWriteLe32(out.data(), out.size(), i * 8u, start);
    SdlWriteLe32(out.data(), out.size(), i * 8u + 4, strings);
    out.insert(out.end(), data + table.start, data + table.end);
    for (uint32_t j = 0; j < records; ++j) {
      // Read from the original data, whose offsets table describes, not from the copy being built.
      const char* text = SdlSceneRecordText(data, table, j);
      if (text == nullptr) continue;
      char context[96];
      std::snprintf(context, sizeof context, "%s/%s/packet/%d/scene/%u/record/%u", tag, file,
                    section, i, j);
      const char* translated = FindTranslation(context, text);
      // The same pointer means no translation; the record keeps its old text.
      if (translated == text) continue;
      const size_t length = std::strlen(translated);
      // A text that is too long, or would end beyond the reach, is skipped and the original stays.
      // With strings at 1000 and the output at 1400, a 9-letter text ends at 410 and is stored as
      // offset 400.
      if (length > kLongestSceneText || out.size() + length + 1 - strings > kSceneTextReach)
        continue;
      const auto offset = static_cast<uint16_t>(out.size() - strings);
      out.insert(out.end(), translated, translated + length + 1);
      SdlWriteLe16(out.data(), out.size(), start + j * kSceneRecordBytes + kSceneTextOffsetField,
                   offset);
    }
  }
  return HandOver(out, result, resultSize);
}

// Where a module section's fixed-size records hold their text. fieldSize includes the NUL, so a
// "nav" text has at most 29 bytes.
struct ModuleRecords {
  int32_t section;
  const char* kind;
  uint32_t recordSize;
  uint32_t textAt;
  uint32_t fieldSize;
  bool byMission;  // records 16 to a mission
};
constexpr ModuleRecords kModuleRecords[] = {
    {1, "nav", 77, 0, 30, true},
    {2, "objective", 64, 4, 60, true},
    {4, "mission-name", 40, 0, 40, false},
    {5, "series-name", 40, 0, 40, false},
};

// Unlike the scene texts, these are overwritten inside their fields, so the section keeps its size
// and layout. A copy is handed over even if no field changed.
int TranslateModule(const char* tag, const char* file, int32_t section, const uint8_t* data,
                    uint32_t size, uint8_t** result, uint32_t* resultSize) {
  const ModuleRecords* kind = nullptr;
  for (const ModuleRecords& records : kModuleRecords) {
    if (records.section == section) kind = &records;
  }
  // A size that is not a whole number of records means another layout, so the section is left
  // alone.
  if (kind == nullptr || size % kind->recordSize != 0) return 1;
  auto* copy = static_cast<uint8_t*>(std::malloc(size > 0 ? size : 1));
  if (copy == nullptr) {
    SDL_OutOfMemory();
    return 0;
  }
  std::memcpy(copy, data, size);
  for (uint32_t r = 0; r < size / kind->recordSize; ++r) {
    char* field = reinterpret_cast<char*>(copy + r * kind->recordSize + kind->textAt);
    // FindTranslation needs a terminated text; a field without a NUL is passed over.
    if (std::memchr(field, 0, kind->fieldSize) == nullptr) continue;
    char context[96];
    if (kind->byMission) {
      // Record 35 becomes mission 2, record 3.
      std::snprintf(context, sizeof context, "%s/%s/%s/mission/%u/record/%u", tag, file, kind->kind,
                    r / 16, r % 16);
    } else {
      std::snprintf(context, sizeof context, "%s/%s/%s/record/%u", tag, file, kind->kind, r);
    }
    const char* translated = FindTranslation(context, field);
    const size_t length = std::strlen(translated);
    // A translation that does not fit with its NUL is dropped, not cut.
    if (translated != field && length < kind->fieldSize) std::memcpy(field, translated, length + 1);
  }
  *result = copy;
  *resultSize = size;
  return 1;
}

}  // namespace

int SdlLoadTranslationCatalog(const char* path) {
  // The earlier catalog goes first, so a failed load leaves none in force.
  SdlShutdownTranslations();
  std::vector<uint8_t> bytes;
  switch (SdlReadBoundedFile(path, kTranslationCatalogLowest, kTranslationCatalogHighest, &bytes)) {
    case SdlBoundedRead::kRead:
      break;
    case SdlBoundedRead::kCannotOpen:
      SDL_SetError("Couldn't open %s: %s", path, std::strerror(errno));
      return 0;
    case SdlBoundedRead::kWrongSize:
      SDL_SetError("Invalid translation catalog size");
      return 0;
    case SdlBoundedRead::kFailed:
      SDL_SetError("Couldn't read %s", path);
      return 0;
  }
  if (!SdlParseTranslationCatalog(std::move(bytes), &catalog)) {
    // The parser has emptied the catalog already; this brings the flags and the HUD font in line
    // with it.
    DropCatalog();
    SDL_SetError("Invalid ZV1 translation catalog: %s", path);
    return 0;
  }
  // Set only after a complete parse, since every hook takes this flag as leave to use the tables.
  catalogLoaded = true;
  introFontUnavailable = 0;
  SdlResetHiResHudFont();
  return 1;
}

void SdlShutdownTranslations() { DropCatalog(); }

int SdlSetLanguage(int32_t language) {
  if (language == kSdlLanguageEnglish) {
    DropCatalog();
    return 1;
  }
  // This and the next test come before anything is dropped, so a refused language leaves the
  // current catalog in use.
  if (language == kSdlLanguageJapanese && !SdlUsingTownsJapanese()) {
    SDL_SetError("Japanese requires FM Towns game data");
    return 0;
  }
  // Also keeps out-of-range numbers from indexing kLanguageCodes below.
  if (language != kSdlLanguageSpanish && language != kSdlLanguageFrench &&
      language != kSdlLanguageJapanese) {
    SDL_SetError("Unknown language code %d", language);
    return 0;
  }
  char* base = SDL_GetBasePath();
  if (base == nullptr) return 0;
  const std::string path = std::string(base) + "translations/" + kLanguageCodes[language] + ".dat";
  SDL_free(base);
  // The length excludes the NUL, hence >=.
  if (path.size() >= kSdlPathSize) {
    SDL_SetError("The translation catalog's path is too long");
    return 0;
  }
  if (!SdlLoadTranslationCatalog(path.c_str())) return 0;
  if (language == kSdlLanguageJapanese) return 1;

  char fonts[kSdlPathSize];
  std::vector<uint8_t> image;
  // Without a readable font file there is nothing to compare, and the catalog stays loaded.
  if (!SdlResolvePath("GAMEDAT/FONTS.FNT", fonts, sizeof fonts) ||
      SdlReadBoundedFile(fonts, 0, kSectionLimit * 2ull, &image) != SdlBoundedRead::kRead) {
    return 1;
  }
  for (int32_t index = 0; index < kTranslationFonts; ++index) {
    const TranslationFont& font = catalog.fonts[index];
    // Fonts the catalog does not replace may differ freely.
    if (font.glyphs == nullptr) continue;
    uint8_t* section = nullptr;
    uint32_t size = 0;
    // The order matters: the section is compared only after it was extracted. Freeing it
    // afterwards is right in either case, as free accepts null.
    const bool matches =
        SdlExtractTarvexPacketSection(image.data(), image.size(), static_cast<uint32_t>(index),
                                      &section, &size) &&
        FontMatches(font, section, size);
    std::free(section);
    if (!matches) {
      std::fprintf(
          stderr, "FONTS.FNT is patched; showing the installed text, not the selected language.\n");
      DropCatalog();
      // Still a success: the game goes on with its installed text.
      return 1;
    }
  }
  return 1;
}

const char* FindTranslation(const char* context, const char* text) {
  if (!catalogLoaded || text == nullptr || context == nullptr) return text;
  // Intro texts are written for the catalog's own title letters, so they are withheld while those
  // cannot be shown.
  if (introFontUnavailable && std::strcmp(context, "intro") == 0) return text;
  char key[kSdlMessageKeySize];
  // The lookup goes by a key made from the text itself, so callers need no message numbers; the
  // context separates equal texts used in different places.
  SdlFormatMessageKey(text, key);
  const TranslationMessage* message = SdlFindPlaceAndKey(
      catalog.messages, context, key, [](const TranslationMessage& m) { return m.context; },
      [](const TranslationMessage& m) { return m.key; });
  return message != nullptr ? message->text : text;
}

const char* SdlTranslateText(const char* context, const char* text) {
  if (text == nullptr) return text;
  const char* result = FindTranslation(context != nullptr ? context : "", text);
  // The German text is only a fallback for texts the catalog left alone, whereas the Towns step
  // below receives whichever text was chosen.
  if (result == text && SdlUsingGermanText()) {
    if (const char* german = SdlFindGermanText(text)) result = german;
  }
  return SdlTranslateTownsText(result);
}

const char* SdlTranslateFormat(const char* context, const char* format) {
  const char* text = SdlTranslateText(context, format);
  // An unchanged pointer needs no comparison of conversions.
  return text == format || SdlSameConversions(format, text) ? text : format;
}

int SdlTranslatePacketData(const char* path, int32_t section, const uint8_t* data, uint32_t size,
                           uint8_t** result, uint32_t* resultSize) {
  *result = nullptr;
  *resultSize = size;
  // The results were set to "no change" above, so each early return of 1 leaves the section alone.
  if (section < 0 || size > kSectionLimit || !catalogLoaded || path == nullptr || data == nullptr)
    return 1;
  const char* name = SdlPathBaseName(path);
  if (SdlEqualIgnoringCase(name, "FONTS.FNT")) {
    // The section number of the font file is the font's index in the catalog.
    if (section >= kTranslationFonts || catalog.fonts[section].glyphs == nullptr) return 1;
    return TranslateFont(catalog.fonts[section], data, size, result, resultSize);
  }
  if (const int digit = NumberedName(name, "MIDGAME.V0", '0', '8'); digit >= 0) {
    if (section != 5 && section != 6) return 1;
    char file[32];
    // The name is rebuilt in upper case because it becomes part of the context, which must not
    // depend on how the path is spelled.
    std::snprintf(file, sizeof file, "MIDGAME.V0%c", '0' + digit);
    return TranslateBriefing("common", file, section, 1, data, size, result, resultSize);
  }
  if (IsArtworkFile(name)) return EditArtwork(name, section, data, size, result, resultSize);
  // Indexed by the file's last digit, so "MODULE.001" is looked up under "dw1".
  static const char* const kTags[] = {"zv1", "dw1", "dw2"};
  if (const int digit = NumberedName(name, "BRIEFING.00", '0', '2'); digit >= 0) {
    char file[32];
    std::snprintf(file, sizeof file, "%s.00%d", "BRIEFING", digit);
    return TranslateBriefing(kTags[digit], file, section, SdlBriefingSubTables(section), data, size,
                             result, resultSize);
  }
  if (const int digit = NumberedName(name, "MODULE.00", '0', '2'); digit >= 0) {
    char file[32];
    std::snprintf(file, sizeof file, "%s.00%d", "MODULE", digit);
    return TranslateModule(kTags[digit], file, section, data, size, result, resultSize);
  }
  return 1;
}

int SdlTranslatePacketSection(const char* path, int32_t section, PacketSectionReader* reader) {
  if (!catalogLoaded || path == nullptr || reader == nullptr ||
      !IsTranslatedFile(SdlPathBaseName(path)) || reader->dwSectionSize == 0) {
    return 1;
  }
  uint8_t* content = nullptr;
  uint32_t contentSize = 0;
  bool ok = reader->dwSectionSize <= kSectionLimit;
  bool owned = false;
  // A copy already attached takes precedence over the file, so the translation builds on it. It
  // belongs to the reader, and owned stays false so that it is not freed below.
  if (ok && reader->pReplacementCopy != nullptr) {
    content = reader->pReplacementCopy;
    contentSize = reader->dwSectionSize;
  } else if (ok) {
    ok = SdlReadSectionContent(reader, &content, &contentSize);
    owned = ok;
  }
  uint8_t* translated = nullptr;
  uint32_t translatedSize = 0;
  if (ok)
    ok = SdlTranslatePacketData(path, section, content, contentSize, &translated,
                                &translatedSize) != 0;
  if (owned) std::free(content);
  // Puts the descriptor back at the section's start, on failure as well, whatever was read before.
  if (SeekDataFile(reader->nDescriptor, reader->dwSectionOffset, kSeekFromStart) < 0) ok = false;
  if (!ok) {
    // May hold a finished section if only the seek failed; otherwise it is null.
    std::free(translated);
    nPacketError = kPacketErrorDamaged;
    return 0;
  }
  if (translated != nullptr) {
    // The old copy may have been the source of the translation, so it is released only now. The
    // reader takes over the new one, and its size must change with it.
    std::free(reader->pReplacementCopy);
    reader->pReplacementCopy = translated;
    reader->dwSectionSize = translatedSize;
    reader->nSectionType = 0;
  }
  return 1;
}

void SdlTranslateRadio(const char* file, int32_t speaker, int32_t record, char* buffer,
                       int32_t size) {
  if (!catalogLoaded || file == nullptr || buffer == nullptr || size <= 0) return;
  const char* name = SdlPathBaseName(file);
  const char* tag;
  const char* upper;
  if (SdlEqualIgnoringCase(name, "COMMUNIC.DAT")) {
    tag = "common";
    upper = "COMMUNIC.DAT";
  } else if (SdlEqualIgnoringCase(name, "COMMDW2.DAT")) {
    tag = "dw2";
    upper = "COMMDW2.DAT";
  } else {
    return;
  }
  // The lookup and strlen need a NUL within the buffer; without one the buffer is left as it is.
  if (std::memchr(buffer, 0, static_cast<size_t>(size)) == nullptr) return;
  char context[96];
  // Uses the fixed upper-case name, so the spelling in the path does not affect the context.
  std::snprintf(context, sizeof context, "%s/%s/speaker/%d/record/%d", tag, upper, speaker, record);
  const char* translated = FindTranslation(context, buffer);
  const size_t length = std::strlen(translated);
  // Strictly less leaves room for the NUL: a buffer of 80 bytes takes at most 79. A longer
  // translation is ignored and the original stays.
  if (translated != buffer && length < static_cast<size_t>(size))
    std::memcpy(buffer, translated, length + 1);
}
