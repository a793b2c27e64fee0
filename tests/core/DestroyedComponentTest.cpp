// Engine operations through a reference to a destroyed component fail the step that makes
// them and change nothing; what the component held stays readable through last().
#include <gtest/gtest.h>

#include <functional>

#include "core/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

using namespace hw;

namespace {
constexpr float kDt = 1.0f / 60;

// `reached` is cleared before `step` runs and set only after it returns, so a step that throws
// leaves it false. That is how the test sees that the calling behaviour's own update was cut
// short.
struct Stepper : Behaviour {
  std::function<void()> step;
  bool reached = false;
  void update() override {
    reached = false;
    step();
    reached = true;
  }
};

// References to the door's components, taken while it is alive and kept past its destruction. The
// clip is owned here rather than by the door, so playing it later can fail only because of the
// source.
struct Parts {
  Ref<Animator> animator;
  Ref<Text> text;
  Ref<AudioSource> source;
  Ref<Light> light;
  Ref<MeshRenderer> renderer;
  std::shared_ptr<AudioClip> clip;
};
}  // namespace

TEST(DestroyedComponents, EngineOperationsThroughADeadReferenceFailTheStep) {
  struct Case {
    const char* what;
    std::function<void(Parts&)> use;
    // Null where the case has no stored value to compare; the failed step, the empty audio record
    // and the diagnostic are still checked.
    std::function<void(const Parts&)> unchanged;
  };
  // Enabling a Light that is already enabled would change nothing even on a live one, so that case
  // shows the failure comes from the dead reference and not from a change of state.
  const Case cases[] = {
      {"Animator::setBool", [](Parts& p) { p.animator->setBool("isDoorOpen", true); },
       [](const Parts& p) { EXPECT_FALSE(p.animator.last().getBool("isDoorOpen")); }},
      {"Animator::setTrigger", [](Parts& p) { p.animator->setTrigger("isDoorOpen"); }, nullptr},
      {"Text::setText", [](Parts& p) { p.text->setText("The door is locked."); },
       [](const Parts& p) { EXPECT_EQ(p.text.last().text, "Old"); }},
      {"a Text field write", [](Parts& p) { p.text->fontSize = 99; },
       [](const Parts& p) { EXPECT_EQ(p.text.last().fontSize, 32); }},
      {"AudioSource::playOneShot", [](Parts& p) { p.source->playOneShot(p.clip); },
       [](const Parts& p) { EXPECT_FALSE(p.source.last().isPlaying()); }},
      {"enabling an enabled Light", [](Parts& p) { p.light->setEnabled(true); }, nullptr},
      {"disabling a MeshRenderer", [](Parts& p) { p.renderer->setEnabled(false); },
       [](const Parts& p) { EXPECT_TRUE(p.renderer.last().enabled()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    diagnostics().clear();
    diagnostics().capture(true);
    World w;
    SceneObject& door = w.createObject("Door");
    Parts parts;
    parts.animator = door.addComponent<Animator>();
    parts.animator->controller = assets::load<AnimatorController>("animation/door.controller.json");
    parts.text = door.addComponent<Text>();
    parts.text->text = "Old";
    parts.source = door.addComponent<AudioSource>();
    parts.light = door.addComponent<Light>();
    parts.renderer = door.addComponent<MeshRenderer>();
    parts.clip = std::make_shared<AudioClip>();
    parts.clip->path = "knock";
    parts.clip->sampleRate = 44100;
    parts.clip->samples.assign(44100, 0.1f);
    bool armed = false;
    Stepper& user = w.createObject("Player").addComponent<Stepper>();
    // Runs in every frame but does nothing until `armed` is set, so the frames that set up and
    // destroy the door pass without a failure.
    user.step = [&] {
      if (armed) c.use(parts);
    };
    w.frame(kDt);
    // Proves the operation works on a live door, so the later failure can only come from the
    // destruction.
    ASSERT_NO_THROW(c.use(parts)) << "fine while the door is there";
    // Undoes what the live call just did. Each value must differ from the one `use` writes (false
    // against true, "Old" against the new text, 32 against 99), or `unchanged` could not tell a
    // refused write from one that went through.
    parts.animator->setBool("isDoorOpen", false);
    parts.text->text = "Old";
    parts.text->fontSize = 32;
    parts.renderer->setEnabled(true);
    w.destroy(door);
    w.frame(kDt);  // gone at the end of this frame
    // Drops anything the live playOneShot recorded, so the check for an empty record below covers
    // only the call on the dead source.
    w.system<AudioSystem>().clearRecord();
    armed = true;
    // The exception does not leave frame(): it shows only in `reached` and in the diagnostics.
    w.frame(kDt);
    EXPECT_FALSE(user.reached);
    EXPECT_TRUE(w.system<AudioSystem>().started().empty());
    if (c.unchanged) c.unchanged(parts);
    bool noted = false;
    // Both texts must be in the same line, and the name is that of the object whose step failed,
    // not of the destroyed door.
    for (const std::string& l : diagnostics().lines())
      noted |= l.find("[Player]") != std::string::npos && l.find("has been destroyed") != std::string::npos;
    EXPECT_TRUE(noted);
    diagnostics().capture(false);
    diagnostics().clear();
  }
}
