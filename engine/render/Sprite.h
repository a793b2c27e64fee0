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
  std::shared_ptr<const unsigned char[]> pixels;  // RGBA8 of the whole image, kept for upload
  int imageWidth = 0, imageHeight = 0;
  // Tiles when sampled outside 0..1 (model textures); interface pictures clamp at the edge.
  bool repeat = false;
};

}  // namespace hw
