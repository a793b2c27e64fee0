// A TrueType font baked once into an atlas covering Latin-1: the bundled interface font
// (content/fonts/DejaVuSans.ttf) or another of content/fonts (the notes' hand). Loading reads
// the metrics only, which work without a GL context; the atlas is baked when first drawn.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/internal/Images.h"

namespace hw {

class Font {
 public:
  static constexpr int kFirst = 32, kCount = 224, kAtlasSize = 1024;
  static constexpr float kBakedSize = 48;

  static constexpr const char* kInterface = "fonts/DejaVuSans.ttf";

  // Null (after one diagnostic) when the font file is missing or broken.
  static const Font* bundled();
  // The font at a content path, loaded once; an empty path, or one that cannot be loaded
  // (one diagnostic), gives the interface font.
  static const Font* named(std::string_view path);

  // Typographic dashes and quotes beyond Latin-1 draw as their plain forms; any
  // other code point outside the atlas as '?'.
  // Bakes the atlas on first use.
  const images::BakedGlyph& glyph(uint32_t codepoint) const;
  float ascent() const { return ascent_; }    // at the baked size
  float descent() const { return descent_; }  // negative
  // The glyphs' coverage, one byte a texel in the atlas' rows as uploaded; baked on first use.
  // Kept for the upload into each new context.
  const std::vector<unsigned char>& atlasCoverage() const;
  // Width of the widest line at the baked size.
  float width(std::string_view utf8) const;

 private:
  static std::unique_ptr<Font> load(const std::string& path);
  static int slot(uint32_t codepoint);
  void bake() const;

  std::string path_;
  mutable std::vector<unsigned char> ttf_;  // kept until baked
  std::array<float, kCount> advances_{};
  mutable bool baked_ = false;
  mutable std::vector<unsigned char> coverage_;
  mutable std::array<images::BakedGlyph, kCount> glyphs_{};
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Decodes one UTF-8 code point and advances i; malformed bytes read as '?'.
uint32_t nextCodepoint(std::string_view s, size_t& i);

}  // namespace hw
