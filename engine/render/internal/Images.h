// Font baking through stb (implemented privately in StbImpl.cpp, with the picture files of
// ImageFiles.h).
#pragma once

#include <string>
#include <vector>

#include "engine/render/ImageFiles.h"

namespace hw::images {

// A PNG or JPEG held in memory, as RGBA8 top row first; free with freeImage. Null with
// `error` set on failure.
unsigned char* decodeImage(const unsigned char* bytes, int size, int& w, int& h, std::string& error);

struct BakedGlyph {
  unsigned short x0, y0, x1, y1;  // atlas pixels
  float xoff, yoff, xadvance;     // at the baked size, y down from the baseline
};
bool bakeFont(const unsigned char* ttf, float pixelHeight, unsigned char* bitmap, int bw, int bh, int firstChar,
              int count, BakedGlyph* glyphs, float& ascent, float& descent, float& lineGap);

}  // namespace hw::images
