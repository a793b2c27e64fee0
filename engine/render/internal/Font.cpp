#include "engine/render/internal/Font.h"

#include <iterator>
#include <memory>

#include "core/Assets.h"
#include "core/FileRead.h"
#include "core/Log.h"

namespace hw {

uint32_t nextCodepoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return '?';
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

const Font* Font::bundled() {
  static const std::unique_ptr<Font> font = []() -> std::unique_ptr<Font> {
    std::string path = assets::resolve("fonts/DejaVuSans.ttf");
    std::vector<unsigned char> ttf;
    try {
      std::string bytes = readBoundedFile(path, file_limits::font, "font");
      ttf.assign(bytes.begin(), bytes.end());
    } catch (const FileReadError& e) {
      diagnostic(std::string("render: ") + e.what() + "; text is not drawn");
      return nullptr;
    }
    if (ttf.empty()) {
      diagnostic("render: font \"" + path + "\" is empty; text is not drawn");
      return nullptr;
    }
    auto f = std::make_unique<Font>();
    std::vector<unsigned char> alpha(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    if (!images::bakeFont(ttf.data(), kBakedSize, alpha.data(), kAtlasSize, kAtlasSize, kFirst, kCount,
                          f->glyphs_.data(), f->ascent_, f->descent_, f->lineGap_)) {
      diagnostic("render: font \"" + path + "\" is not a usable TrueType font; text is not drawn");
      return nullptr;
    }
    // White glyphs with coverage as alpha, so one textured-quad shader draws text too.
    f->rgba_.resize(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
      f->rgba_[i * 4 + 0] = f->rgba_[i * 4 + 1] = f->rgba_[i * 4 + 2] = 255;
      f->rgba_[i * 4 + 3] = alpha[i];
    }
    return f;
  }();
  return font.get();
}

const images::BakedGlyph& Font::glyph(uint32_t cp) const {
  if (cp == '\t') cp = ' ';
  if (cp < static_cast<uint32_t>(kFirst) || cp >= static_cast<uint32_t>(kFirst + kCount)) cp = '?';
  return glyphs_[cp - kFirst];
}

float Font::width(std::string_view s) const {
  float widest = 0, line = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = nextCodepoint(s, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += glyph(cp).xadvance;
  }
  return std::max(widest, line);
}

}  // namespace hw
