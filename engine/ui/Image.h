// A picture (or a plain colour rectangle when it has no sprite) filling its rectangle. A
// disabled image is neither drawn nor touchable: that is how buttons are shown and hidden.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "core/Component.h"
#include "core/Math.h"

namespace hw {

class Image : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();  // stored as given, clamped when drawn
  // Takes touches (and hides what lies below from them).
  bool raycastTarget = true;
};

}  // namespace hw
