// Picture and font files through stb (implemented privately in StbImpl.cpp).
#pragma once

#include <string>
#include <vector>

namespace hw::images {

// RGBA8, top row first; free with freeImage. Null with `error` set on failure.
unsigned char* loadPng(const std::string& path, int& w, int& h, std::string& error);
void freeImage(unsigned char* p);
bool writePng(const std::string& path, int w, int h, const unsigned char* rgbaTopRowFirst);

struct BakedGlyph {
  unsigned short x0, y0, x1, y1;  // atlas pixels
  float xoff, yoff, xadvance;     // at the baked size, y down from the baseline
};
bool bakeFont(const unsigned char* ttf, float pixelHeight, unsigned char* bitmap, int bw, int bh, int firstChar,
              int count, BakedGlyph* glyphs, float& ascent, float& descent, float& lineGap);

}  // namespace hw::images
