// The play scene's interface on every screen a phone has, and on a portrait window: in each
// state of play (looking at something, holding it, the bag open, paused, game over) every
// control that shows is pressable at its centre, clear of the others, the joystick keeps to
// the left third, and the right half, where a touch turns the view, holds only the action
// buttons in the thumb's corner and the panels' own buttons, never over the look's point.
// The caption lines, shown all along here, keep clear of every control and let touches through.
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/interaction/InspectButton.h"
#include "tests/game/HouseFixture.h"

namespace hw {
namespace {

struct ScreenCase {
  const char* name;
  int width, height;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

const ScreenCase kScreens[] = {
    {"Tablet4x3", 1024, 768},  {"Phone16x9", 1280, 720}, {"Phone16x9Large", 3200, 1800}, {"Phone20x9", 2400, 1080},
    {"Phone21x9", 2520, 1080}, {"Small4x3", 720, 540},   {"PortraitWindow", 720, 1280},
};

// Where a look drag begins (the demo's finger and the gamepad's look start there) and the
// centre of the view, where the probe looks: as fractions of the screen.
constexpr Vector2 kLookPoint{0.75f, 0.5f};
constexpr Vector2 kViewCentre{0.5f, 0.5f};
// The thumb's corner at the bottom right, where the action buttons live.
constexpr float kCornerLeft = 0.65f, kCornerTop = 0.4f;

const std::set<std::string> kActionButtons = {"InspectButton", "CloseButton", "CollectButton", "CollectImg"};
// The panels' own buttons show while the look is held (the bag, the pause menu, game over).
const std::set<std::string> kPanelButtons = {"LeftArrow",    "RightArrow",    "UseItemButton", "CloseInventory",
                                             "ResumeButton", "RestartButton", "MainMenuButton"};
// Whole-screen panels under which the play controls still show but cannot be pressed.
const std::set<std::string> kModalPanels = {"PauseMenu/Panel", "HUD/GameOver"};

struct Piece {
  std::string name;
  PixelRect rect;
};

// Under a canvas group faded to nothing: nothing of it shows and no finger reaches it.
bool fadedOut(const SceneObject& o) {
  for (const Placement* p = &o.placement(); p; p = p->parent())
    if (Ref<CanvasGroup> g = p->object().getComponent<CanvasGroup>(); g && g->isActiveAndEnabled() && g->alpha <= 0)
      return true;
  return false;
}

bool overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class HudLayout : public HouseTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    // Loaded again on this screen: the look takes its dividing line at start.
    input().setScreenSize(GetParam().width, GetParam().height);
    world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json");
    driver.frames(60);
  }

  float width() const { return static_cast<float>(GetParam().width); }
  float height() const { return static_cast<float>(GetParam().height); }
  Vector2 at(Vector2 fraction) const { return {fraction.x * width(), fraction.y * height()}; }

  // The controls that show now (a button with its image on, the joystick, the picture shown
  // with collect) and the message panel, which may show at any moment; those under a modal
  // panel are left out, as no finger reaches them.
  std::vector<Piece> shownPieces() {
    UiSystem& ui = world.system<UiSystem>();
    ui.refresh();
    std::vector<Piece> pieces;
    for (auto& o : world.objects()) {
      if (!o->activeInHierarchy()) continue;
      Ref<RectPlacement> rect = o->getComponent<RectPlacement>();
      Ref<Image> image = o->getComponent<Image>();
      bool control = (o->getComponent<Button>() && image && image->enabled()) || o->getComponent<Joystick>() ||
                     o->name() == "CollectImg";
      if (!rect || !(control || o->name() == "DoorPanel" || isCaption(*o))) continue;
      if (control && fadedOut(*o)) continue;  // a panel hidden by fading (the notes panel)
      Vector2 centre = rect->centreInPixels();
      if (SceneObject* top = ui.widgetAt(centre); top && kModalPanels.count(top->path())) continue;
      pieces.push_back({o->name(), rect->pixelRect()});
    }
    return pieces;
  }

  // A caption line: its dark band (the lines' parent holds no picture).
  static bool isCaption(const SceneObject& o) { return o.name().starts_with("Caption") && o.getComponent<Image>(); }

  // Sounds with captions that go on all along, heard everywhere.
  void hearAll(std::initializer_list<const char*> clips) {
    for (const char* clip : clips) {
      AudioSource& s = world.createObject(std::string("Sound ") + clip).addComponent<AudioSource>();
      s.loop = true;
      s.clip = assets::load<AudioClip>(clip);
      s.play();
    }
    driver.frames(2);
  }

  void expectFits(const std::string& state, const std::set<std::string>& expected) {
    SCOPED_TRACE(state);
    std::vector<Piece> pieces = shownPieces();
    std::set<std::string> names;
    for (const Piece& p : pieces) names.insert(p.name);
    for (const std::string& n : expected) EXPECT_TRUE(names.count(n)) << n << " does not show";

    UiSystem& ui = world.system<UiSystem>();
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Piece& p = pieces[i];
      SCOPED_TRACE(p.name);
      Vector2 centre(p.rect.x + p.rect.width / 2, p.rect.y + p.rect.height / 2);
      EXPECT_TRUE(centre.x >= 0 && centre.x <= width() && centre.y >= 0 && centre.y <= height())
          << "centre (" << centre.x << ", " << centre.y << ") off the screen";
      if (object(p.name).getComponent<Button>()) {
        std::string problem;
        EXPECT_TRUE(ui.tapPoint(p.name, problem)) << problem;
      }
      for (size_t j = i + 1; j < pieces.size(); ++j)
        EXPECT_FALSE(overlap(p.rect, pieces[j].rect)) << "overlaps " << pieces[j].name;
      if (p.name == "Joystick") {
        EXPECT_LE(p.rect.x + p.rect.width, width() / 3) << "leaves the left third";
      }

      bool rightHalf = p.rect.x + p.rect.width > width() / 2;
      if (kActionButtons.count(p.name)) {
        EXPECT_GE(p.rect.x, kCornerLeft * width()) << "not in the thumb's corner";
        EXPECT_LE(p.rect.y + p.rect.height, kCornerTop * height()) << "not in the thumb's corner";
      } else if (isCaption(object(p.name))) {
        SceneObject* top = ui.widgetAt(centre);
        EXPECT_TRUE(!top || !top->path().starts_with(object(p.name).path())) << "takes touches";
      } else if (rightHalf) {
        EXPECT_TRUE(kPanelButtons.count(p.name) || p.name == "DoorPanel") << "in the look's half";
      }
      EXPECT_FALSE(p.rect.contains(at(kLookPoint))) << "over the point where a look drag begins";
      EXPECT_FALSE(p.rect.contains(at(kViewCentre))) << "over the centre of the view";
    }
  }
};

TEST_P(HudLayout, EveryShownControlFitsInEveryStateOfPlay) {
  hearAll({"sounds/lullaby_warped.ogg", "sounds/cellar_drone.ogg"});
  approach("Key");
  expectFits("looking at the key",
             {"Joystick", "InventoryButton", "PauseButton", "InspectButton", "DoorPanel", "Caption0", "Caption1"});

  ASSERT_TRUE(driver.tap("InspectButton"));
  driver.frames(10);
  expectFits("holding the key", {"PauseButton", "CloseButton", "CollectButton", "CollectImg", "Caption0", "Caption1"});

  ASSERT_TRUE(driver.tap("CloseButton"));
  driver.frames(30);
  ASSERT_TRUE(driver.tap("InventoryButton"));
  driver.frames(30);
  expectFits("the bag open", {"Joystick", "InventoryButton", "PauseButton", "InspectButton", "LeftArrow", "RightArrow",
                              "UseItemButton", "CloseInventory", "Caption0", "Caption1"});
  ASSERT_TRUE(driver.tap("CloseInventory"));
  driver.frames(30);

  ASSERT_TRUE(driver.tap("PauseButton"));
  driver.frames(30);
  expectFits("paused", {"ResumeButton"});
  ASSERT_TRUE(driver.tap("ResumeButton"));
  driver.frames(30);

  first<GameManager>().isGameOver = true;
  driver.frames(200);
  expectFits("game over", {"RestartButton", "MainMenuButton"});
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace hw
