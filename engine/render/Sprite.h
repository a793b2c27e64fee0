// A picture for interface images and world-space sprite renderers: a texture region.
#pragma once

#include <memory>

#include "core/Assets.h"
#include "core/Math.h"

namespace hw {

class Texture;  // GPU side, owned by the renderer (engine/render)

class Sprite : public Asset {
 public:
  int width = 0, height = 0;  // pixels of the region
  Vector4 uv{0, 0, 1, 1};     // u0, v0, u1, v1 within the texture
  // Null until the renderer uploads it; the renderer fills it in from const sprites too.
  mutable std::shared_ptr<Texture> texture;
  // RGBA8 of the whole image, top row first, kept for upload. A picture file's are decoded
  // the first time they are wanted (the renderer's first draw of it), not at load, and let go
  // once uploaded.
  mutable std::shared_ptr<const unsigned char[]> pixels;
  int imageWidth = 0, imageHeight = 0;  // known from the file's header at load
  // Tiles when sampled outside 0..1 (model textures); interface pictures clamp at the edge.
  bool repeat = false;
  // A picture file read and checked at load but not decoded yet (the renderer's own).
  struct Undecoded;
  mutable std::shared_ptr<Undecoded> undecoded;
};

}  // namespace hw
