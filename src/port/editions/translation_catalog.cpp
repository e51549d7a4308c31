// Reading a translation catalog: every length, string, order and edit list is checked before
// the tables point into the image, so that a damaged catalog is refused whole.
#include "port/editions/translation_catalog.h"

#include <cstring>
#include <utility>

#include "port/editions/message_key.h"
#include "port/le_bytes.h"

namespace {

// Turns an untrusted-length byte image into pointer tables in one forward pass. The parser moves
// the bytes into the catalog first, then a single Cursor walks the header, the messages, the fonts
// and, if bytes remain, the artwork, so the order of these readers is the file's order. Texts,
// glyphs and edits are not copied: the tables point into the image, which must therefore stay
// unmodified as long as they are used. A failed check anywhere ends the pass and empties the
// catalog.
constexpr uint32_t kSectionLimit = 16777216;

// A reader of the image that fails once, and then stays failed.
class Cursor {
 public:
  Cursor(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  // Cannot wrap below zero, because position_ moves only after this test has passed and so never
  // exceeds size_.
  bool Has(size_t count) const { return ok_ && size_ - position_ >= count; }
  size_t left() const { return size_ - position_; }
  bool ok() const { return ok_; }
  bool Fail() { return ok_ = false; }

  // The number readers return 0 once failed, which can also be a real value, so callers read a
  // group of fields and then test ok() before using them.
  uint8_t U8() { return Has(1) ? bytes_[position_++] : (Fail(), 0); }
  uint16_t U16() {
    if (!Has(2)) return Fail(), 0;
    position_ += 2;
    return SdlReadLe16(bytes_, size_, position_ - 2);
  }
  uint32_t U32() {
    if (!Has(4)) return Fail(), 0;
    position_ += 4;
    return SdlReadLe32(bytes_, size_, position_ - 4);
  }
  // A string of exactly length bytes whose only NUL is its last byte, or null.
  const char* String(size_t length) {
    if (length == 0 || !Has(length)) return Fail(), nullptr;
    const auto* text = reinterpret_cast<const char*>(bytes_ + position_);
    // The first NUL must be the last byte: "ab" is stored with length 3 and its NUL has to be at
    // text + 2. A length of 1 is the empty string.
    if (std::memchr(text, 0, length) != text + length - 1) return Fail(), nullptr;
    position_ += length;
    return text;
  }
  const uint8_t* Skip(size_t count) {
    if (!Has(count)) return Fail(), nullptr;
    position_ += count;
    return bytes_ + position_ - count;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t position_ = 0;
  bool ok_ = true;
};

bool ReadMessages(Cursor* in, uint32_t count, std::vector<TranslationMessage>* messages) {
  messages->reserve(count);
  for (uint32_t m = 0; m < count; ++m) {
    const uint16_t contextLength = in->U16();
    const uint16_t keyLength = in->U16();
    const uint16_t textLength = in->U16();
    // Lengths include the NUL, so a context may be empty (1) while a text needs at least one
    // character (2).
    if (!in->ok() || contextLength < 1 || keyLength != kSdlMessageKeySize || textLength < 2)
      return false;
    TranslationMessage message;
    message.context = in->String(contextLength);
    message.key = in->String(keyLength);
    message.text = in->String(textLength);
    if (!in->ok()) return false;
    if (!SdlIsMessageKey(reinterpret_cast<const uint8_t*>(message.key), keyLength)) return false;
    // Strictly ascending: a repeated (context, key) pair is as wrong as one out of order.
    if (!messages->empty() && SdlComparePlaceAndKey(messages->back().context, messages->back().key,
                                                    message.context, message.key) >= 0) {
      return false;
    }
    messages->push_back(message);
  }
  return true;
}

bool ReadFonts(Cursor* in, uint32_t count, TranslationFont* fonts) {
  for (uint32_t f = 0; f < count; ++f) {
    const uint8_t index = in->U8();
    TranslationFont font{};
    font.height = in->U8();
    font.foreground = in->U8();
    font.background = in->U8();
    font.crc = in->U32();
    font.count = in->U16();
    // A non-null glyphs pointer marks an index already filled, so a second record for the same
    // font is refused.
    if (!in->ok() || index >= kTranslationFonts || fonts[index].glyphs != nullptr) return false;
    if (font.height < 1 || font.height > 32 || font.count > 256) return false;
    // Skipping 0 bytes yields the current position without moving. It is non-null even for a font
    // with no glyph records, which thus still counts as present.
    font.glyphs = in->Skip(0);
    bool seen[256] = {};
    for (uint16_t g = 0; g < font.count; ++g) {
      const uint8_t code = in->U8();
      const uint8_t width = in->U8();
      if (!in->ok() || seen[code] || width > 32) return false;
      seen[code] = true;
      in->Skip(size_t{width} * font.height);
      if (!in->ok()) return false;
    }
    fonts[index] = font;
  }
  return true;
}

bool ReadArtwork(Cursor* in, std::vector<TranslationArtwork>* artwork) {
  // Tested up front so that the Skip below cannot return null to memcmp.
  if (!in->Has(8)) return false;
  const uint8_t* magic = in->Skip(4);
  if (std::memcmp(magic, "ZVA1", 4) != 0) return false;
  const uint32_t count = in->U32();
  if (count < 1 || count > 256) return false;
  for (uint32_t a = 0; a < count; ++a) {
    TranslationArtwork record{};
    const uint16_t nameLength = in->U16();
    record.section = static_cast<int16_t>(in->U16());
    record.size = in->U32();
    record.crc = in->U32();
    record.editedSize = in->U32();
    record.editedCrc = in->U32();
    record.editCount = in->U32();
    // A stored section above 32767 turns negative in the cast and is refused here.
    if (!in->ok() || nameLength < 2 || nameLength > 64 || record.section < 0) return false;
    if (record.size < 1 || record.size > kSectionLimit || record.editedSize < 1 ||
        record.editedSize > kSectionLimit || record.editCount < 1 || record.editCount > 65536) {
      return false;
    }
    record.name = in->String(nameLength);
    if (record.name == nullptr) return false;
    record.edits = in->Skip(0);
    uint64_t end = 0;  // where the previous edit's replaced bytes end
    int64_t size = record.size;
    for (uint32_t e = 0; e < record.editCount; ++e) {
      const uint32_t offset = in->U32();
      const uint32_t replaced = in->U32();
      const uint32_t inserted = in->U32();
      // Edits may touch but not overlap. The sum is made in 64 bits so that a huge offset plus
      // length cannot wrap past the size test. EditArtwork copies by these numbers without
      // checking them again.
      if (!in->ok() || offset < end || uint64_t{offset} + replaced > record.size) return false;
      in->Skip(inserted);
      if (!in->ok()) return false;
      end = uint64_t{offset} + replaced;
      // Tracks the resulting length: a section of 100 bytes with 4 replaced by 6 must declare an
      // editedSize of 102.
      size += int64_t{inserted} - int64_t{replaced};
    }
    if (size != int64_t{record.editedSize}) return false;
    artwork->push_back(record);
  }
  return true;
}

}  // namespace

bool SdlParseTranslationCatalog(std::vector<uint8_t> bytes, TranslationCatalog* catalog) {
  *catalog = {};
  catalog->image = std::move(bytes);
  const size_t size = catalog->image.size();
  Cursor in(catalog->image.data(), size);
  bool ok = size >= kTranslationCatalogLowest && size <= kTranslationCatalogHighest;
  if (ok) {
    const uint8_t* magic = in.Skip(4);
    const uint32_t messages = in.U32();
    const uint32_t fonts = in.U32();
    // Limiting the count to size / 12 keeps the reserve in ReadMessages in proportion to the file,
    // at most 1398101 entries for the largest image. The size test above guarantees the 12 header
    // bytes, so magic is not null.
    ok = std::memcmp(magic, "ZVT2", 4) == 0 && messages >= 1 && messages <= size / 12 &&
         fonts <= 4 && ReadMessages(&in, messages, &catalog->messages) &&
         ReadFonts(&in, fonts, catalog->fonts);
  }
  if (ok && in.left() > 0) ok = ReadArtwork(&in, &catalog->artwork);
  // Bytes after the last artwork record are a fault too.
  if (ok && in.left() != 0) ok = false;
  if (!ok) *catalog = {};
  return ok;
}
