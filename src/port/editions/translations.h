// Text languages: translation catalogs and their release.
#pragma once

#include <cstdint>

struct PacketSectionReader;

constexpr int32_t kSdlLanguageEnglish = 0;
constexpr int32_t kSdlLanguageSpanish = 1;
constexpr int32_t kSdlLanguageJapanese = 2;
constexpr int32_t kSdlLanguageFrench = 3;

// 1, or 0 with SDL's error text set: 0 drops any catalog, 1 and 3 load that language's catalog,
// 2 is accepted only while the FM Towns Japanese text is in use.
int SdlSetLanguage(int32_t language);
// Drops the catalog, its artwork and fonts.
void SdlShutdownTranslations();
// The packet reader's translation hook, offered every section after the data-patch hook: 1 to
// go on (a replacement copy may have been attached to the reader), 0 to fail the open.
int SdlTranslatePacketSection(const char* path, int32_t section, PacketSectionReader* reader);
// The text to show for a game text in a context ("font0", or empty): the catalog's entry, else
// the text itself. The same input always gives the same pointer, valid for the run.
const char* SdlTranslateText(const char* context, const char* text);
// The radio-text hook: replaces the terminated text in buffer (size bytes) by the catalog's
// text for that speaker and record of the communication file, when there is one that fits.
void SdlTranslateRadio(const char* file, int32_t speaker, int32_t record, char* buffer,
                       int32_t size);
