// A touch widget that records whether it is held.
#pragma once

#include "core/World.h"

namespace hw {

class JoyButton : public Behaviour {
 public:
  void onPointerDown(PointerEventData&) override { Pressed = true; }
  void onPointerUp(PointerEventData&) override { Pressed = false; }
  bool pressed() const { return Pressed; }

 private:
  bool Pressed = false;
};

}  // namespace hw
