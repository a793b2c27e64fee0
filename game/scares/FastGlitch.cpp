/*
 * Turns real time into material settings and then copies the picture through that material. feed
 * runs before the blit in each pass, so the copy uses the settings of the same moment.
 */
#include "game/scares/FastGlitch.h"

#include <cmath>

#include "core/FieldCodecs.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"

namespace hw {

HW_REGISTER(FastGlitch) {
  HW_FIELD(material);
  HW_FIELD(ChromaticGlitch);
  HW_FIELD(FrameGlitch);
  HW_FIELD(PixelGlitch);
}

namespace {

struct GlitchIds {
  int amount = Material::propertyId("_Amount");
  int frame = Material::propertyId("_Frame");
  int pixel = Material::propertyId("_Pixel");
};
// The property ids are looked up once, on first use, and shared by all instances.
const GlitchIds& ids() {
  static const GlitchIds resolved;
  return resolved;
}
constexpr const char* kFrameKeyword = "FRAME";
constexpr const char* kPixelKeyword = "PIXEL";

// Also maps negative input into 0 to 1: -0.25 gives 0.75. The hash below is negative about half
// the time.
float fraction(float v) { return v - std::floor(v); }

float hash(Vector2 seed, float f, Vector2 mul) {
  return std::sin((f * seed.x) * mul.x + (f * seed.y) * mul.y) * 43758.547f;
}

}  // namespace

void FastGlitch::feed(float t) {
  float amount = 0;
  if (ChromaticGlitch != 0) {
    // The first factor spans 0 to 2 and the others 0.25 to 0.75, so a cannot pass 2 * 0.75^3,
    // about 0.84. Cubing and halving then keep the amount under about 0.31 times ChromaticGlitch.
    float a = (std::sin(6 * t) + 1) * (0.25f * std::sin(16 * t) + 0.5f) * (0.25f * std::sin(19 * t) + 0.5f) *
              (0.25f * std::sin(27 * t) + 0.5f);
    amount = ChromaticGlitch * a * a * a * 0.5f;
  }
  material->setFloat(ids().amount, amount);
  if (FrameGlitch == 0) {
    material->disableKeyword(kFrameKeyword);
  } else {
    material->setFloat(ids().frame, FrameGlitch * (std::cos(80 * t) + 1) * 0.02f);
    material->enableKeyword(kFrameKeyword);
  }
  if (PixelGlitch == 0) {
    material->disableKeyword(kPixelKeyword);
  } else {
    // Constant for a twelfth of a second, so the shift holds and then jumps: t = 1.00 and t = 1.05
    // both give 12.
    float f = std::floor(12 * t);
    float b = fraction(hash(rand1, f, randMul2)) * PixelGlitch * 0.1f;
    float c = fraction(hash(rand2, f, randMul2)) * PixelGlitch * 0.1f;
    material->setVector(ids().pixel, {b, c, 0, 0});
    material->enableKeyword(kPixelKeyword);
  }
}

void FastGlitch::onRenderImage(RenderTarget& source, RenderTarget& destination) {
  feed(static_cast<float>(world().time().realtime));
  blit(world(), source, destination, material.get());
}

}  // namespace hw
