// A picture tutorial: its button shows the next picture, and after the last one hides the
// panel.
#pragma once

#include <memory>
#include <vector>

#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hw {

class Image;
class Sprite;

class TutorialTouch : public Behaviour {
 public:
  std::vector<std::shared_ptr<Sprite>> tutSprite;
  Ref<Image> tutorialImg;
  Ref<SceneObject> PanelTut;

  void ChangeSprite();

 private:
  HW_DESCRIBED(TutorialTouch);
  int i = 0;
};

}  // namespace hw
