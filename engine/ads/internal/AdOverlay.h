// The shown advert's widgets: a dimmed screen that lets touches through, a card that takes
// the touches landing on it (a tap on it is the advert's click), a line of text and a close
// button. They live on a kept canvas above every other, so a scene switch leaves them up.
#pragma once

#include <functional>

#include "core/World.h"
#include "engine/ads/AdService.h"

namespace hw {

class Text;
class Button;

class AdOverlay {
 public:
  // Above any canvas a scene is likely to have.
  static constexpr int kSortingOrder = 30000;

  AdOverlay(World& world, AdKind kind, bool testAdvert, std::function<void()> onClose, std::function<void()> onClick);
  // Takes the widgets down at the end of the frame.
  void remove();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // `remaining`: seconds left of the countdown (interstitial) or of the advert (rewarded).
  void update(double remaining);

 private:
  World& world_;
  AdKind kind_;
  Ref<SceneObject> root_;
  Ref<Text> line_;
  Ref<Button> close_;
  int shownSeconds_ = -1;
};

}  // namespace hw
