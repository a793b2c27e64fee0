#include "engine/ui/Joystick.h"

#include <algorithm>

#include "core/FieldCodecs.h"
#include "engine/ui/UiSystem.h"

namespace hw {

void Joystick::onEnable() {
  auto& list = world().system<UiSystem>().joysticks_;
  if (std::find(list.begin(), list.end(), Ref<Joystick>(this)) == list.end()) list.emplace_back(this);
}

// Hidden or disabled, the stick lets go of its finger: shown again it reads 0 until a new
// touch lands on it.
void Joystick::onDisable() {
  release();
  std::erase(world().system<UiSystem>().joysticks_, Ref<Joystick>(this));
}

void Joystick::release() {
  finger_ = kNoFinger;
  input_ = {};
}

HW_REGISTER(Joystick) {
  HW_FIELD(handleRange);
  HW_FIELD(deadZone);
  HW_FIELD(captureLeftHalf);
  HW_FIELD(handle);
}

}  // namespace hw
