// Leaving the game (the window loses focus, a phone's app goes to the background) and coming
// back: a wait, a sound and a falling body stand still while it is away and then go on as if
// it had never left, frame for frame the same as a run that never left.
#include <gtest/gtest.h>

#include <cmath>

#include "core/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace hw {
namespace {

constexpr float kFrame = 1.0f / 60;

struct Waiter : Behaviour {
  double doneAt = -1;
  Sequence waitASecond() {
    co_await wait(1.0f);
    doneAt = world().time().time;
  }
};

std::shared_ptr<AudioClip> tone(float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->path = "tone";
  c->sampleRate = 44100;
  c->samples.resize(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = 0.25f * std::sin(static_cast<float>(i) * 0.0627f);
  return c;
}

// A wait of one second, a ten-second sound and a crate falling from 50 units.
struct Game {
  World world;
  Waiter* waiter = nullptr;
  AudioSource* sound = nullptr;
  RigidBody* crate = nullptr;

  Game() {
    AudioSystem& audio = world.system<AudioSystem>();
    audio.openOutput(true);  // mixed frame by frame, as headless runs are (silent without OpenAL)
    audio.setCapture(true);
    waiter = &world.createObject("Waiter").addComponent<Waiter>();
    SceneObject& speaker = world.createObject("Speaker");
    sound = &speaker.addComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->clip = tone(10);
    SceneObject& box = world.createObject("Crate");
    box.placement().setPosition({0, 50, 0});
    box.addComponent<BoxCollider>();
    crate = &box.addComponent<RigidBody>();
    world.frame(kFrame);
    waiter->startSequence(waiter->waitASecond());
    sound->play();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(kFrame);
  }
  InputSystem& input() { return world.system<InputSystem>(); }
  float height() const { return crate->placement().position().y; }
  size_t mixed() { return world.system<AudioSystem>().capturedMix().size(); }
};

TEST(LeavingTheGame, TimeSoundAndBodiesStandStillAwayAndGoOnAsIfItNeverLeft) {
  Game away;
  away.frames(30);
  away.input().focus(false);
  away.frames(1);  // the frame it leaves in still runs its time
  const double time = away.world.time().time;
  const double played = away.sound->time();
  const float height = away.height();
  const size_t mixed = away.mixed();
  EXPECT_GT(played, 0);

  away.frames(119);
  EXPECT_EQ(away.world.time().time, time);
  EXPECT_LT(away.waiter->doneAt, 0) << "the wait went on in the background";
  EXPECT_EQ(away.sound->time(), played) << "the sound played on in the background";
  EXPECT_TRUE(away.sound->isPlaying());
  EXPECT_EQ(away.height(), height) << "the crate fell in the background";
  EXPECT_EQ(away.mixed(), mixed) << "sound was mixed in the background";

  away.input().focus(true);
  away.frames(1);  // begun in the background: no time yet
  away.frames(40);

  // 71 frames with time in them, as in a run that never left.
  Game stayed;
  stayed.frames(71);
  EXPECT_EQ(away.world.time().time, stayed.world.time().time);
  EXPECT_GT(stayed.waiter->doneAt, 0);
  EXPECT_EQ(away.waiter->doneAt, stayed.waiter->doneAt);
  EXPECT_EQ(away.sound->time(), stayed.sound->time());
  EXPECT_EQ(away.height(), stayed.height());
  EXPECT_EQ(away.crate->velocity(), stayed.crate->velocity());
  EXPECT_EQ(away.mixed(), stayed.mixed());
  EXPECT_EQ(away.world.system<AudioSystem>().capturedMix(), stayed.world.system<AudioSystem>().capturedMix());
}

}  // namespace
}  // namespace hw
