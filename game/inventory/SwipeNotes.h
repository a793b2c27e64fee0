// A page strip driven by a scrollbar: released, the bar snaps towards the page nearest the
// value it had when the pointer was last held, and that page grows to full size while the
// others shrink. The snap values are spaced 5 / (pages - 1) apart, so on a bar running 0..1
// only the pages with a value within 0..1 can be reached.
#pragma once

#include <vector>

#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hw {

class SwipeNotes : public Behaviour {
 public:
  // Carries the scrollbar.
  Ref<SceneObject> scrollbar;
  // The scrollbar's value when the pointer was last held.
  float scroll_pos = 0;

  void update() override;

 private:
  HW_DESCRIBED(SwipeNotes);
  std::vector<float> pos;
};

}  // namespace hw
