// An image a camera renders into, handed to image passes as source and destination.
#pragma once

#include <memory>

namespace hw {

class World;
class Material;

class RenderTarget {
 public:
  RenderTarget();
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  struct Impl;  // GPU side (engine/render only)
  Impl& impl() { return *impl_; }

 private:
  friend struct RenderTargetAccess;
  int width_ = 0, height_ = 0;
  std::unique_ptr<Impl> impl_;
};

// Draws `source` over the whole of `destination` through `material` (a plain copy when null).
// Does nothing when there is no picture being made (headless).
void blit(World& world, RenderTarget& source, RenderTarget& destination, Material* material = nullptr);

}  // namespace hw
