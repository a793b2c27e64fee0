// A sprite drawn as a world-space quad in its object's x-y plane, seen from the side its
// forward points away from (a camera looking along the object's forward sees it). Its size
// is the sprite's pixels at 100 pixels per unit, times the object's scale.
#pragma once

#include <memory>

#include "core/Component.h"
#include "engine/render/RenderMember.h"
#include "engine/render/Sprite.h"

namespace hw {

class SpriteRenderer : public RenderMember<SpriteRenderer> {
 public:
  std::shared_ptr<Sprite> sprite;  // replaceable at any time; none draws nothing
  Color color = Color::white();
  float pixelsPerUnit = 100;

 private:
};

}  // namespace hw
