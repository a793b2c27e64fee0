/*
 * Loads fonts, measures text and bakes glyph atlases on demand. Loading fills the advances, which
 * is all that width needs; the first request for a glyph or the coverage bakes the atlas and drops
 * the file's bytes. Text goes through nextCodepoint and then slot, which maps every code point to
 * a valid index of the glyph tables.
 */
#include "engine/render/internal/Font.h"

#include <iterator>
#include <map>
#include <memory>

#include "core/Assets.h"
#include "core/FileRead.h"
#include "core/Log.h"

namespace hw {

// Needs i < s.size(). The lead byte gives the number of continuation bytes: C3 A9 has one, so 3 <<
// 6 | 0x29 gives E9.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return '?';
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call reads it as a start of its own.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

std::unique_ptr<Font> Font::load(const std::string& contentPath) {
  std::string path = assets::resolve(contentPath);
  std::vector<unsigned char> ttf;
  try {
    std::string bytes = readBoundedFile(path, file_limits::font, "font");
    ttf.assign(bytes.begin(), bytes.end());
  } catch (const FileReadError& e) {
    diagnostic(std::string("render: ") + e.what() + "; text is not drawn with it");
    return nullptr;
  }
  if (ttf.empty()) {
    diagnostic("render: font \"" + path + "\" is empty; text is not drawn with it");
    return nullptr;
  }
  auto f = std::make_unique<Font>();
  if (!images::fontMetrics(ttf.data(), ttf.size(), kBakedSize, kFirst, kCount, f->advances_.data(), f->ascent_,
                           f->descent_, f->lineGap_)) {
    diagnostic("render: font \"" + path + "\" is not a usable TrueType font; text is not drawn with it");
    return nullptr;
  }
  f->path_ = path;
  f->ttf_ = std::move(ttf);
  return f;
}

void Font::bake() const {
  if (baked_) return;
  // Set before baking, so a failure is reported once and not tried again; the coverage keeps its
  // full size either way.
  baked_ = true;
  coverage_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  if (!images::bakeFont(ttf_.data(), kBakedSize, coverage_.data(), kAtlasSize, kAtlasSize, kFirst, kCount,
                        glyphs_.data()))
    diagnostic("render: font \"" + path_ + "\" does not fit its atlas; text is not drawn with it");
  // Swapping with an empty vector frees the memory, which clear() would keep.
  std::vector<unsigned char>().swap(ttf_);
}

const std::vector<unsigned char>& Font::atlasCoverage() const {
  bake();
  return coverage_;
}

const Font* Font::bundled() {
  static const std::unique_ptr<Font> font = load(kInterface);
  return font.get();
}

const Font* Font::named(std::string_view path) {
  if (path.empty() || path == kInterface) return bundled();
  // A failed load is remembered too, so it is reported once.
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  auto it = fonts.find(path);
  if (it == fonts.end()) it = fonts.emplace(std::string(path), load(std::string(path))).first;
  // Still null when the interface font itself failed to load, so callers must check.
  return it->second ? it->second.get() : bundled();
}

// The result lies in 0 to 223: 'A' (65) gives 33, a curly apostrophe (0x2019) becomes 39 and gives
// 7, and anything outside 32 to 255 becomes '?', 31.
int Font::slot(uint32_t cp) {
  if (cp == '\t') cp = ' ';
  if ((cp >= 0x2010 && cp <= 0x2015) || cp == 0x2212) cp = '-';
  if ((cp >= 0x2018 && cp <= 0x201B) || cp == 0x2032) cp = '\'';
  if ((cp >= 0x201C && cp <= 0x201F) || cp == 0x2033) cp = '"';
  if (cp < static_cast<uint32_t>(kFirst) || cp >= static_cast<uint32_t>(kFirst + kCount)) cp = '?';
  return static_cast<int>(cp) - kFirst;
}

const images::BakedGlyph& Font::glyph(uint32_t cp) const {
  bake();
  return glyphs_[static_cast<size_t>(slot(cp))];
}

float Font::width(std::string_view s) const {
  float widest = 0, line = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = nextCodepoint(s, i);
    // Handled before slot, which would turn a newline into '?' and add its width.
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += advances_[static_cast<size_t>(slot(cp))];
  }
  // The last line has no newline after it to compare it, so it is compared here.
  return std::max(widest, line);
}

}  // namespace hw
