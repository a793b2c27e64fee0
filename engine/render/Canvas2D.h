// Flat drawing on top of the 3D picture: what the interface widgets and the immediate-mode
// pass draw with. Coordinates are screen pixels with the origin at the bottom-left and y up,
// the same space as touches. With no picture being made (headless without a GL surface)
// every call does nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace hw {

class World;
class Sprite;
class Material;

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
  bool contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

enum class TextAlign { Left, Center, Right };

class Canvas2D {
 public:
  virtual ~Canvas2D() = default;
  virtual void rect(const PixelRect& r, Color color) = 0;
  virtual void image(const PixelRect& r, const Sprite& sprite, Color tint) = 0;
  // Text with its baseline block vertically centred in r; `size` is the line height in pixels.
  // `font` is a content path ("fonts/Humor-Sans.ttf"); empty: the interface font.
  virtual void text(const PixelRect& r, std::string_view text, float size, Color color, TextAlign align,
                    std::string_view font = {}) = 0;
  virtual float textWidth(std::string_view text, float size, std::string_view font = {}) = 0;
  // Draws a texture through a material (immediate-mode pass).
  virtual void texture(const PixelRect& r, const Sprite& sprite, Material* material) = 0;
};

// Breaks a text into lines no wider than `width` (pixels) at `size`, between words: a word
// wider than a whole line stands on its own; '\n' always breaks. Spaces at a break vanish.
std::vector<std::string> wrapText(Canvas2D& canvas, std::string_view text, float width, float size,
                                  std::string_view font = {});

// The world's canvas (created with the renderer; a do-nothing canvas when headless).
Canvas2D& canvas2D(World& world);

// The immediate-mode interface measures rectangles from the top-left corner with y down;
// this gives the same rectangle in canvas pixels.
PixelRect fromTopLeft(World& world, float left, float top, float width, float height);

}  // namespace hw
