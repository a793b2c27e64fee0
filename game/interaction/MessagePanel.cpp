/*
 * Finds the shared message widgets by name, and shows a text by raising an animator flag that a
 * delayed sequence lowers again.
 */
#include "game/interaction/MessagePanel.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"

namespace hw {

namespace {
constexpr float kMessageSeconds = 2;

// The reference is taken by value so that it lives in the suspended sequence, even after the
// MessagePanel that started it is gone.
Sequence takeDownLater(Ref<Animator> animator) {
  co_await wait(kMessageSeconds);
  animator->setBool("isMessagePop", false);
}
}  // namespace

MessagePanel MessagePanel::find(World& world) {
  MessagePanel panel;
  if (Ref<SceneObject> o = world.find("DoorInfoText")) panel.text = o->getComponent<Text>();
  if (Ref<SceneObject> o = world.find("DoorPanel")) panel.animator = o->getComponent<Animator>();
  return panel;
}

void MessagePanel::show(Behaviour& owner, const std::string& message) const {
  text->setText(message);
  animator->setBool("isMessagePop", true);
  owner.startSequence(takeDownLater(animator));
}

}  // namespace hw
