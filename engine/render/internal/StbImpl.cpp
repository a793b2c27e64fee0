// The stb implementations, compiled with static linkage so they stay private to the renderer.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/render/internal/Images.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace hw::images {

// Judges a picture by its header, without decoding pixels, so an oversized one can be refused
// before decodeImage allocates memory for it.
bool imageInfo(const unsigned char* bytes, size_t size, int& w, int& h, std::string& error) {
  // stb takes the length as an int, so a larger size would be changed by the cast below.
  if (size > static_cast<size_t>(INT32_MAX)) {
    error = "too large";
    return false;
  }
  int channels = 0;
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG or JPEG picture";
    return false;
  }
  // A small file may claim a huge picture: refuse one larger than any texture we draw.
  constexpr int kMaxSide = 16384;
  // A side of exactly 16384 passes and 16385 is refused; w and h keep the claimed size even then.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error =
        std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " + std::to_string(kMaxSide) + " a side";
    return false;
  }
  return true;
}

// The final 4 makes stb return RGBA whatever the file holds, so the buffer is w * h * 4 bytes. The
// caller owns it and returns it through freeImage; on failure the result is null and error is set.
unsigned char* decodeImage(const unsigned char* bytes, int size, int& w, int& h, std::string& error) {
  int channels = 0;
  unsigned char* p = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
  if (!p) error = stbi_failure_reason() ? stbi_failure_reason() : "unknown error";
  return p;
}

void freeImage(unsigned char* p) { stbi_image_free(p); }

// stb's own file writer does not look at what fwrite and fclose return: a full disk would
// pass for a written picture. The picture is made in memory and written here.
bool writePng(const std::string& path, int w, int h, const unsigned char* rgbaTopRowFirst) {
  std::vector<unsigned char> png;
  // stb hands over the encoded bytes through this callback; it captures nothing, so it converts to
  // a plain function pointer and gets the vector through out.
  auto append = [](void* out, void* data, int size) {
    auto* bytes = static_cast<unsigned char*>(data);
    static_cast<std::vector<unsigned char>*>(out)->insert(static_cast<std::vector<unsigned char>*>(out)->end(), bytes,
                                                          bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, w, h, 4, rgbaTopRowFirst, w * 4)) return false;
  // Opened only once encoding has succeeded, since "wb" empties an existing file.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose runs first so the file is closed even after a short write; it also flushes buffered
  // bytes, which can fail by itself.
  return std::fclose(f) == 0 && written;
}

bool fontMetrics(const unsigned char* ttf, size_t size, float pixelHeight, int firstChar, int count, float* advances,
                 float& ascent, float& descent, float& lineGap) {
  if (size < 12) return false;
  int offset = stbtt_GetFontOffsetForIndex(ttf, 0);
  // Index 0 is the first font of a collection, or the only font of a plain file; a negative offset
  // means there is none.
  if (offset < 0) return false;
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf, offset)) return false;
  int a, d, g;
  stbtt_GetFontVMetrics(&info, &a, &d, &g);
  // Maps ascent minus descent to pixelHeight: with 1600 and -400 units at 20 pixels the scale is
  // 0.01, giving ascent 16 and descent -4.
  float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  ascent = a * scale;
  descent = d * scale;
  lineGap = g * scale;
  for (int i = 0; i < count; ++i) {
    int advance, bearing;
    // A character the font lacks maps to glyph 0, so it gets that glyph's advance.
    stbtt_GetGlyphHMetrics(&info, stbtt_FindGlyphIndex(&info, firstChar + i), &advance, &bearing);
    advances[i] = scale * advance;  // as stbtt_BakeFontBitmap sets xadvance
  }
  return true;
}

bool bakeFont(const unsigned char* ttf, float pixelHeight, unsigned char* bitmap, int bw, int bh, int firstChar,
              int count, BakedGlyph* glyphs) {
  // Baked into stb's own struct first, then copied to BakedGlyph, which keeps stb's types inside
  // this source.
  std::vector<stbtt_bakedchar> baked(static_cast<size_t>(count));
  if (stbtt_BakeFontBitmap(ttf, 0, pixelHeight, bitmap, bw, bh, firstChar, count, baked.data()) == 0) return false;
  for (int i = 0; i < count; ++i) {
    auto& b = baked[static_cast<size_t>(i)];
    glyphs[i] = {b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance};
  }
  return true;
}

}  // namespace hw::images
