// Font baking through stb (implemented privately in StbImpl.cpp, with the picture files of
// ImageFiles.h).
#pragma once

#include <vector>

#include "engine/render/ImageFiles.h"

namespace hw::images {

struct BakedGlyph {
  unsigned short x0, y0, x1, y1;  // atlas pixels
  float xoff, yoff, xadvance;     // at the baked size, y down from the baseline
};
bool bakeFont(const unsigned char* ttf, float pixelHeight, unsigned char* bitmap, int bw, int bh, int firstChar,
              int count, BakedGlyph* glyphs, float& ascent, float& descent, float& lineGap);

}  // namespace hw::images
