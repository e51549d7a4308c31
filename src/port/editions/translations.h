// Text languages: translation catalogs, the text hook every shown text passes through (the
// catalog, then the German text, then the FM Towns Japanese text), and the packet hooks that
// rebuild fonts, pictures, briefings, mid-game scenes and mission modules in translated form.
#pragma once

#include <cstddef>
#include <cstdint>

struct PacketSectionReader;

constexpr int32_t kSdlLanguageEnglish = 0;  // the installed text
constexpr int32_t kSdlLanguageSpanish = 1;
constexpr int32_t kSdlLanguageJapanese = 2;
constexpr int32_t kSdlLanguageFrench = 3;

// 1, or 0 with SDL's error text set: 0 drops any catalog, 1 and 3 load that language's catalog
// from the program's "translations" folder (dropped again, with a line on standard error, when
// the installation's fonts are not the ones it expects), 2 is accepted only while the FM Towns
// Japanese text is in use.
int SdlSetLanguage(int32_t language);
// Loads the catalog at path, dropping any earlier one first: 1, or 0 with SDL's error text.
int SdlLoadTranslationCatalog(const char* path);
// Drops the catalog, its artwork and fonts.
void SdlShutdownTranslations();
// The packet reader's translation hook, offered every section after the data-patch hook: 1 to
// go on (a replacement copy may have been attached to the reader), 0 with nPacketError 6 to
// fail the open.
int SdlTranslatePacketSection(const char* path, int32_t section, PacketSectionReader* reader);
// The translated form of a section's bytes: 1 with *result a new section (malloc'd, the
// caller's) or null for no change, 0 on failure with SDL's error text.
int SdlTranslatePacketData(const char* path, int32_t section, const uint8_t* data, uint32_t size,
                           uint8_t** result, uint32_t* resultSize);
// The text to show for a game text in a context ("font0", "intro", or empty). The same input
// always gives the same pointer, valid until the language changes.
const char* SdlTranslateText(const char* context, const char* text);
// The text to format for a printf format in a context: SdlTranslateText's, unless its printf
// conversions differ from the format's, which would read arguments that were never passed; then
// the format itself.
const char* SdlTranslateFormat(const char* context, const char* format);
// The catalog's text for a context and English text, or text itself.
const char* FindTranslation(const char* context, const char* text);
// The radio-text hook: replaces the terminated text in buffer (size bytes) by the catalog's
// text for that speaker and record of the communication file, when there is one that fits.
void SdlTranslateRadio(const char* file, int32_t speaker, int32_t record, char* buffer,
                       int32_t size);
