// Font baking through stb (implemented privately in StbImpl.cpp, with the picture files of
// ImageFiles.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageFiles.h"
#include "engine/render/Sprite.h"

namespace hw {

struct MipChain;  // Gl.h

// The sprite's RGBA8 pixels (top row first), its picture file decoded on the first call
// (waiting for a worker already at it); null when it has none or its file cannot be
// decoded, which is said once on the diagnostics stream, naming the file.
const unsigned char* spritePixels(const Sprite& sprite);
// Its file was found not to decode: draw the fallback instead.
bool spriteUndecodable(const Sprite& sprite);
// The texture levels the worker that decoded the sprite's picture made ahead, handed over
// once; null when none did.
std::shared_ptr<const MipChain> takeMipChain(const Sprite& sprite);
// Pictures loaded while a context was expected (gl::expectContext) start decoding: the
// context is up. Their workers would have slowed the driver's own start.
void decodeWaitingPictures();
// Once uploaded, a picture read from a file gives its pixels back; they are decoded again if
// ever wanted (a new GL context).
void pixelsUploaded(const Sprite& sprite);

}  // namespace hw

namespace hw::images {

// A PNG or JPEG held in memory, as RGBA8 top row first; free with freeImage. Null with
// `error` set on failure.
unsigned char* decodeImage(const unsigned char* bytes, int size, int& w, int& h, std::string& error);

// The size a PNG or JPEG in memory says it has, read from its header alone (cheap); false
// with `error` set when it is neither or claims more pixels than any texture we draw.
bool imageInfo(const unsigned char* bytes, size_t size, int& w, int& h, std::string& error);

struct BakedGlyph {
  unsigned short x0, y0, x1, y1;  // atlas pixels
  float xoff, yoff, xadvance;     // at the baked size, y down from the baseline
};
// The advance of each of `count` characters from `firstChar` and the line metrics, at
// `pixelHeight`, as bakeFont lays them out; false when the bytes are no usable font.
bool fontMetrics(const unsigned char* ttf, size_t size, float pixelHeight, int firstChar, int count, float* advances,
                 float& ascent, float& descent, float& lineGap);
// The glyphs' coverage into `bitmap` (the line metrics come from fontMetrics, read at load);
// false when they do not fit.
bool bakeFont(const unsigned char* ttf, float pixelHeight, unsigned char* bitmap, int bw, int bh, int firstChar,
              int count, BakedGlyph* glyphs);

}  // namespace hw::images
