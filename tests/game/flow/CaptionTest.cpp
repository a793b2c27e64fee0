// Captions of the sounds the player hears: shown while a captioned clip sounds within hearing
// and the setting is on, kept long enough to read, the newest two at once; a captions file
// at fault is named with its entry and the game goes on without captions.
#include <gtest/gtest.h>

#include <fstream>

#include "core/Log.h"
#include "core/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipCaptions.h"
#include "engine/ui/Text.h"
#include "game/flow/CaptionDisplay.h"
#include "game/flow/PlayerSettings.h"
#include "tests/core/TempDir.h"

namespace hw {
namespace {

constexpr float kFrame = 1.0f / 60;

std::shared_ptr<AudioClip> clip(const std::string& path, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->path = path;
  c->samples.assign(static_cast<size_t>(seconds * c->sampleRate), 0.1f);
  return c;
}

std::string captionOf(const std::string& clipPath) {
  const std::string* words = assets::load<ClipCaptions>(ClipCaptions::kPath)->find(clipPath);
  return words ? *words : "";
}

// The ears at the origin; speakers along +z; the display with two lines, as on the HUD.
struct CaptionWorld {
  World world;
  CaptionDisplay* display = nullptr;
  std::vector<SceneObject*> lines;

  explicit CaptionWorld(const std::string& captionsFile = ClipCaptions::kPath) {
    world.createObject("Camera").setTag("MainCamera");
    SceneObject& hud = world.createObject("Captions");
    hud.setActive(false);
    for (int i = 0; i < 2; ++i) {
      SceneObject& line = world.createObject("Caption" + std::to_string(i));
      line.placement().setParent(&hud.placement());
      SceneObject& words = world.createObject("Words");
      words.placement().setParent(&line.placement());
      words.addComponent<Text>();
      lines.push_back(&line);
    }
    display = &hud.addComponent<CaptionDisplay>();
    display->captionsFile = captionsFile;
    for (SceneObject* l : lines) display->lines.emplace_back(*l);
    hud.setActive(true);
  }
  AudioSource& speaker(float distance, const std::string& name = "Speaker") {
    SceneObject& o = world.createObject(name);
    o.placement().setPosition({0, 0, distance});
    AudioSource& s = o.addComponent<AudioSource>();
    s.spatialBlend = 1;
    s.maxDistance = 10;
    return s;
  }
  void seconds(float s) {
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) world.frame(kFrame);
  }
  // What each line shows, the bottom line first; "" for a hidden line.
  std::vector<std::string> onScreen() const {
    std::vector<std::string> out;
    for (SceneObject* l : lines)
      out.push_back(l->activeInHierarchy() ? l->getComponentInChildren<Text>(true)->text : "");
    return out;
  }
};

TEST(Captions, ShowOnlyWhileACaptionedSoundIsWithinHearingAndTheSettingIsOn) {
  struct Case {
    const char* name;
    const char* clip;
    float distance, volume;
    bool mute, captionsOn, gameTurnedDown, shown;
  };
  const Case cases[] = {
      {"heard nearby", "sounds/scream_1.ogg", 3, 1, false, true, false, true},
      {"heard though the player turned the game down", "sounds/scream_1.ogg", 3, 1, false, true, true, true},
      {"the setting off", "sounds/scream_1.ogg", 3, 1, false, false, false, false},
      {"beyond its maximum distance", "sounds/scream_1.ogg", 12, 1, false, true, false, false},
      {"too quiet to hear", "sounds/scream_1.ogg", 3, 0.01f, false, true, false, false},
      {"muted", "sounds/scream_1.ogg", 3, 1, true, true, false, false},
      {"a clip without a caption", "sounds/door_open.ogg", 3, 1, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptionWorld w;
    w.world.settings().setInt(settings::kCaptions, c.captionsOn ? 1 : 0);
    if (c.gameTurnedDown) setMixVolumes(w.world, {0, 0, 0});
    AudioSource& s = w.speaker(c.distance);
    s.setVolume(c.volume);
    s.mute = c.mute;
    s.clip = clip(c.clip, 1);
    s.play();
    w.seconds(0.5f);
    std::string expected = c.shown ? captionOf(c.clip) : "";
    if (c.shown) {
      ASSERT_FALSE(expected.empty());
    }
    EXPECT_EQ(w.onScreen(), (std::vector<std::string>{expected, ""}));
  }
}

TEST(Captions, StayWhileTheClipSoundsAndLongEnoughToReadTheNewestTwoAtOnce) {
  CaptionWorld w;
  const std::string scream = captionOf("sounds/scream_1.ogg"), drone = captionOf("sounds/cellar_drone.ogg"),
                    bell = captionOf("sounds/bell.ogg");

  // A long clip: its caption lasts as long as it sounds.
  AudioSource& far = w.speaker(2, "Drone");
  far.clip = clip("sounds/cellar_drone.ogg", 4);
  far.play();
  w.seconds(3.5f);
  EXPECT_EQ(w.onScreen(), (std::vector<std::string>{drone, ""}));
  w.seconds(0.6f);
  EXPECT_EQ(w.onScreen(), (std::vector<std::string>{"", ""}));

  // A sting of a fifth of a second stays up for the minimum time, then goes.
  AudioSource& near = w.speaker(1, "Sting");
  near.playOneShot(clip("sounds/scream_1.ogg", 0.2f));
  w.seconds(CaptionDisplay::kMinSeconds - 0.3f);
  EXPECT_EQ(w.onScreen(), (std::vector<std::string>{scream, ""}));
  w.seconds(0.4f);
  EXPECT_EQ(w.onScreen(), (std::vector<std::string>{"", ""}));

  // Three at once: the newest at the bottom, the one before above it, the oldest waits.
  far.play();
  w.seconds(0.1f);
  near.playOneShot(clip("sounds/scream_1.ogg", 1));
  w.seconds(0.1f);
  AudioSource& clock = w.speaker(4, "Clock");
  clock.clip = clip("sounds/bell.ogg", 1);
  clock.play();
  w.seconds(0.1f);
  EXPECT_EQ(w.onScreen(), (std::vector<std::string>{bell, scream}));
  // When the newer two have gone, the drone that still sounds shows again.
  w.seconds(CaptionDisplay::kMinSeconds);
  EXPECT_EQ(w.onScreen(), (std::vector<std::string>{drone, ""}));
}

TEST(Captions, AFileAtFaultNamesItsEntryAndTheGameGoesOnWithoutCaptions) {
  struct Case {
    const char* name;
    const char* text;
    const char* problem;
  };
  const std::string tooLong = "\"" + std::string(ClipCaptions::kMaxLength + 1, 'a') + "\"";
  const std::string tooLongFile = "{\"sounds/bell.ogg\": " + tooLong + "}";
  const Case cases[] = {
      {"not JSON", "{\"sounds/bell.ogg\": ", "not valid JSON"},
      {"not an object", "[\"sounds/bell.ogg\"]", "expected an object"},
      {"a clip that does not exist", R"({"sounds/bell.ogg": "[a bell]", "sounds/bel.ogg": "[a bell]"})",
       "\"sounds/bel.ogg\": no sound file"},
      {"a caption that is no text", R"({"sounds/bell.ogg": 3})", "\"sounds/bell.ogg\": expected a caption"},
      {"an empty caption", R"({"sounds/bell.ogg": ""})", "\"sounds/bell.ogg\": the caption is empty"},
      {"a caption too long for its line", tooLongFile.c_str(), "\"sounds/bell.ogg\": the caption is longer"},
  };
  std::string dir = test::tempDir("captions");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = dir + "/captions_" + std::to_string(&c - cases) + ".json";
    std::ofstream(file) << c.text;
    try {
      loadClipCaptionsFile(file);
      ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(file), std::string::npos) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
  }

  // In play: said once, and the sound plays on without a caption.
  diagnostics().capture(true);
  diagnostics().clear();
  std::string file = dir + "/captions_2.json";
  CaptionWorld w(file);
  AudioSource& s = w.speaker(1);
  s.clip = clip("sounds/bell.ogg", 1);
  s.play();
  w.seconds(0.5f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(w.onScreen(), (std::vector<std::string>{"", ""}));
  ASSERT_EQ(diagnostics().lines().size(), 1u);
  EXPECT_NE(diagnostics().lines()[0].find(file), std::string::npos) << diagnostics().lines()[0];
  diagnostics().capture(false);
  diagnostics().clear();
}

}  // namespace
}  // namespace hw
