#include "engine/input/Gamepad.h"

#include <array>
#include <cmath>

namespace hw::gamepad {

namespace {
using Names = std::vector<std::string>;
// A inspects, B closes what is open (putting an object back, the bag), X collects, Y uses the
// chosen item, the shoulders and the pad's left and right open the bag and step through it,
// Start pauses and resumes.
const std::array<Names, kPadButtons> kTargets = {
    Names{"InspectButton"},                  // A
    Names{"CloseButton", "CloseInventory"},  // B
    Names{"CollectButton"},                  // X
    Names{"UseItemButton"},                  // Y
    Names{"LeftArrow", "InventoryButton"},   // LeftShoulder
    Names{"RightArrow", "InventoryButton"},  // RightShoulder
    Names{},                                 // Back
    Names{"PauseButton", "ResumeButton"},    // Start
    Names{},                                 // DpadUp
    Names{},                                 // DpadDown
    Names{"LeftArrow"},                      // DpadLeft
    Names{"RightArrow"},                     // DpadRight
};
}  // namespace

const std::vector<std::string>& targets(PadButton button) {
  static const Names none;
  auto i = static_cast<size_t>(button);
  return i < kTargets.size() ? kTargets[i] : none;
}

const std::vector<std::string>& escapeTargets() { return kTargets[static_cast<size_t>(PadButton::Start)]; }

Vector2 shaped(Vector2 raw) {
  if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return {};
  float m = raw.magnitude();
  if (m < kDeadZone) return {};
  float length = std::fmin(1.0f, (m - kDeadZone) / (1 - kDeadZone));
  return raw * (length / m);
}

}  // namespace hw::gamepad
