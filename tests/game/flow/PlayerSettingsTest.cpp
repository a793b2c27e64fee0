// The player's settings: values read clamped whatever the file holds, the options panel's
// steps stopping at the ends, and each setting acting at once where it belongs (the look, the
// mix, the adverts).
#include <gtest/gtest.h>

#include "engine/ads/AdSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"
#include "game/flow/PlayerSettings.h"
#include "game/flow/SettingsPanel.h"
#include "game/player/FPSController.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

// The first test puts raw numbers into the store and reads them back through the clamping readers.
// The others build a menu object with a SettingsPanel and its value texts, call the panel's
// operations after start(), and check the result in up to three places: the text shown, the stored
// number, and the mix, look or adverts that use it.
TEST(PlayerSettings, StoredValuesOutOfRangeAreReadClamped) {
  World world;
  const struct {
    const char* key;
    int stored;
    int read;
  } cases[] = {
      {settings::kLookSensitivity, 1000, 400},
      {settings::kLookSensitivity, -5, 25},
      {settings::kMasterVolume, 150, 100},
      {settings::kMusicVolume, -20, 0},
      {settings::kCaptions, 7, 1},
      {settings::kCaptions, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    world.settings().setInt(c.key, c.stored);
    // Picks the range that belongs to the key. The keys are C strings, so one side is wrapped in
    // std::string to compare the characters and not the pointers.
    settings::Range r = std::string(c.key) == settings::kLookSensitivity ? settings::kLookSensitivityRange
                        : std::string(c.key) == settings::kCaptions      ? settings::kSwitchRange
                                                                         : settings::kVolumeRange;
    EXPECT_EQ(settings::read(world, c.key, r), c.read);
  }
  // Quality has its own reader, which keeps the level within 0 to 2.
  world.settings().setInt(settings::kQuality, 9);
  EXPECT_EQ(storedQuality(world), 2);
  world.settings().setInt(settings::kQuality, -3);
  EXPECT_EQ(storedQuality(world), 0);
}

class SettingsPanelTest : public SceneTest {
 protected:
  SettingsPanel* panel = nullptr;
  Text* look = nullptr;
  Text* master = nullptr;
  Text* adverts = nullptr;

  void SetUp() override {
    SceneTest::SetUp();
    SceneObject& o = scene.object("Menu");
    panel = &o.addComponent<SettingsPanel>();
    look = &scene.object("Look", {}, &o).addComponent<Text>();
    master = &scene.object("Master", {}, &o).addComponent<Text>();
    adverts = &scene.object("Adverts", {}, &o).addComponent<Text>();
    // Just three values have a text here. Effects volume has none, so its test looks at the stored
    // number and the mix.
    panel->lookValue = Ref<Text>(look);
    panel->masterValue = Ref<Text>(master);
    panel->advertsValue = Ref<Text>(adverts);
  }
};

TEST_F(SettingsPanelTest, StepsStopAtTheEndsAndTheMixFollowsAtOnce) {
  start();
  EXPECT_EQ(master->text, "100%");
  panel->MasterVolume(+1);  // already at the top
  // The default of -1 shows that the press at the top really stored 100, rather than leaving the
  // key unset.
  EXPECT_EQ(world.settings().getInt(settings::kMasterVolume, -1), 100);
  // A step is 10 points, so three down from 100 give 70, which the mix takes as a gain of 0.7.
  panel->MasterVolume(-3);
  EXPECT_EQ(master->text, "70%");
  EXPECT_FLOAT_EQ(world.system<AudioSystem>().mixVolumes().master, 0.7f);
  // Twenty steps would reach -100 but stop at 0. Music stays at 1, so one volume does not pull
  // another along.
  panel->EffectsVolume(-20);
  EXPECT_EQ(world.settings().getInt(settings::kEffectsVolume, -1), 0);
  EXPECT_FLOAT_EQ(world.system<AudioSystem>().mixVolumes().effects, 0);
  EXPECT_FLOAT_EQ(world.system<AudioSystem>().mixVolumes().music, 1);

  // A step here is 25 points: ten down from 100 would be -150, and the lower end of 25 holds.
  panel->LookSensitivity(-10);
  EXPECT_EQ(look->text, "25%");
  EXPECT_FLOAT_EQ(lookSensitivity(world), 0.25f);

  EXPECT_EQ(adverts->text, "On");
  panel->Adverts();
  EXPECT_EQ(adverts->text, "Off");
  EXPECT_FALSE(Ads::enabled(world));
}

// The look's own gain stays as the scene set it (10, or 0 while frozen); the setting scales it.
TEST_F(SettingsPanelTest, LookSensitivityScalesTheLookOnTopOfItsOwnGain) {
  scene.floor();
  auto player = scene.player();
  scene.joystick();
  start();
  // Makes the same sideways drag each time and returns the angle the body turned from wherever it
  // faced, so results can be compared across settings.
  auto turnedBy = [&] {
    Quaternion before = body().rotation();
    driver.drag({60, 0}, 3);
    return Quaternion::angle(before, body().rotation());
  };
  float normal = turnedBy();
  panel->LookSensitivity(+4);  // 200%
  float doubled = turnedBy();
  EXPECT_NEAR(doubled, 2 * normal, 0.05f);
  EXPECT_EQ(player.look.cameraSensitivity, 10);
  // A gain of zero must win even with the setting still at 200%, as the two are multiplied.
  player.look.cameraSensitivity = 0;
  EXPECT_NEAR(turnedBy(), 0, 1e-4f);
}

}  // namespace
}  // namespace hw
