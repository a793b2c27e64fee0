// Settings for a whole widget subtree: its alpha multiplies the drawing, and it can stop its
// widgets from taking touches (blocksRaycasts false: touches pass to what lies below) or from
// reacting to them (interactable false).
#pragma once

#include "core/Component.h"

namespace hw {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace hw
