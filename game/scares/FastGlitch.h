// A full-screen glitch on its camera: the rendered picture is copied through the glitch
// material with a pulsing chromatic split, a flickering frame roll and a block shift that
// jumps twelve times a second, each scaled by its configured amount (0 turns it off).
// Scares show a burst by activating a camera that carries it.
#pragma once

#include <memory>

#include "core/World.h"

namespace hw {

class Material;

class FastGlitch : public Behaviour {
 public:
  std::shared_ptr<Material> material;
  float ChromaticGlitch = 0;
  float FrameGlitch = 0;
  float PixelGlitch = 0;

  void onRenderImage(RenderTarget& source, RenderTarget& destination) override;

  // The material's settings for real time `t`; the pass itself only adds the copy.
  void feed(float t);

 private:
  Vector2 rand1{5, 1};
  Vector2 rand2{31, 1};
  Vector2 randMul2{127.1f, 311.7f};
};

}  // namespace hw
