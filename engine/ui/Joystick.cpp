#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"
#include "core/FieldCodecs.h"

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
  t.field("handleRange", &Joystick::handleRange);
  t.field("deadZone", &Joystick::deadZone);
  t.field("captureLeftHalf", &Joystick::captureLeftHalf);
  t.field("handle", &Joystick::handle);
}

}  // namespace hw
