// A tutorial volume: the first collider of any kind that enters it asks the manager for its
// panel, and the volume goes for good.
#pragma once

#include "core/World.h"

namespace hw {

class TutorialManager;

class TutTrigger : public Behaviour {
 public:
  int tiggerNo = 0;
  Ref<TutorialManager> tutManager;

  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace hw
