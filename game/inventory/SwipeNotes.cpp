/*
 * Computes a snap value for each child page every frame, then either records the scrollbar's value
 * while the pointer is held or eases the bar to the matching page. Page scales follow the recorded
 * value, not the moving bar.
 */
#include "game/inventory/SwipeNotes.h"

#include "core/FieldCodecs.h"
#include "engine/input/Input.h"
#include "engine/ui/Scrollbar.h"

namespace hw {

HW_REGISTER(SwipeNotes) {
  HW_FIELD(scrollbar);
  HW_FIELD(scroll_pos);
}

void SwipeNotes::update() {
  Placement& strip = placement();
  const int n = strip.childCount();
  // One page gives an infinite spacing: no snap value is then valid.
  const float distance = 5.0f / static_cast<float>(n - 1);
  // With 11 pages the spacing is 0.5, giving 0, 0.5, 1 and so on; children added or removed are
  // picked up here.
  pos.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) pos[static_cast<size_t>(i)] = distance * static_cast<float>(i);

  Ref<Scrollbar> bar = scrollbar->getComponent<Scrollbar>();
  // Both bounds are strict: at spacing 0.5, a recorded 0.6 matches page 1 (0.25 to 0.75), while
  // exactly 0.25 matches no page.
  auto near = [&](float p) { return scroll_pos < p + distance / 2 && scroll_pos > p - distance / 2; };
  if (Input::getMouseButton(world(), 0)) {
    scroll_pos = bar->value;
  } else {
    for (float p : pos)
      if (near(p)) bar->value = bar->value + (p - bar->value) * 0.05f;
  }

  for (int i = 0; i < n; ++i) {
    if (!near(pos[static_cast<size_t>(i)])) continue;
    auto ease = [](Placement& page, float to) {
      Vector3 s = page.localScale();
      page.setLocalScale({s.x + (to - s.x) * 0.1f, s.y + (to - s.y) * 0.1f, 0});
    };
    ease(strip.child(i), 1);
    for (int j = 0; j < n; ++j)
      if (j != i) ease(strip.child(j), 0.8f);
  }
}

}  // namespace hw
