// The highlighter on interactable objects: a bright rim around the object's mesh. It is
// drawing only; it never changes what rays hit.
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "engine/render/RenderMember.h"

namespace hw {

class Outline : public RenderMember<Outline> {
 public:
  enum class Mode { OutlineVisible, OutlineHidden };

  Mode mode = Mode::OutlineHidden;
  float width = 0;  // in pixels; the rim is drawn while visible and wider than 0
  Color color{1.0f, 0.85f, 0.35f, 1};

  bool shows() const { return mode == Mode::OutlineVisible && width > 0; }

 private:
};

}  // namespace hw
