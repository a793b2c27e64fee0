// A tappable widget. It is hit through an image on its object (or below it): a button whose
// image is disabled is invisible and untappable. A click fires when a press begins and ends
// on it while it is enabled and interactable; its calls run in the interface step.
#pragma once

#include "core/Component.h"
#include "core/EventList.h"

namespace hw {

class Button : public Component {
 public:
  // The scene's calls, then the listeners added in code (onClick.addListener).
  EventList onClick;
  bool interactable = true;
};

}  // namespace hw
