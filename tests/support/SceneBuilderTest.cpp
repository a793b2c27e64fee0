// The small scenes stay faithful to the test house: every piece has the house's object tree,
// tags, layers, placements, components and numeric settings, and comes to life in the
// house's order.
#include <algorithm>
#include <set>

#include "core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/inventory/ObjInventory.h"
#include "game/player/FPSController.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

// What the house has for its looks only, and the small scenes leave out.
const std::set<std::string> kLooksOnlyTypes = {"MeshRenderer", "Light"};
const std::set<std::string> kLooksOnlyChildren = {"Breath Light", "Crosshair", "Panel Light", "Model", "Frame"};
// What the house has for the game manager (the shake on the camera, its pause and game-over
// widgets on the HUD) and for the captions: small scenes of the other subsystems leave it
// out, as they leave out the game manager itself.
const std::set<std::string> kGameFlowTypes = {"CameraShake", "GameManageUI"};
const std::set<std::string> kGameFlowChildren = {"PauseButton", "GameOver", "Captions"};
// What the house has for its scares (the closing screen, the glitch view, the faces on the
// camera): small scenes of the other subsystems leave them out too.
const std::set<std::string> kScareChildren = {"ThankYou", "GlitchCam", "Scare Faces"};

// Every numeric field (bools, numbers, vectors, colours) of a component, by channel.
std::vector<float> numericFields(const Component& c, std::vector<std::string>& names) {
  std::vector<float> values;
  std::vector<std::string> fields;
  c.typeInfo()->listFields(fields);
  for (const std::string& f : fields) {
    const FieldInfo* info = c.typeInfo()->field(f);
    for (int ch = 0; ch < info->channels; ++ch) {
      values.push_back(info->getChannel(c, ch));
      names.push_back(f + "[" + std::to_string(ch) + "]");
    }
  }
  return values;
}

void expectSameComponent(const Component& small, const Component& house) {
  EXPECT_EQ(small.enabled(), house.enabled()) << "enabled";
  std::vector<std::string> names, houseNames;
  std::vector<float> a = numericFields(small, names), b = numericFields(house, houseNames);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << small.typeName() << "." << names[i];
  // How a canvas fits the screen is no number, so it is compared by itself.
  if (auto* canvas = dynamic_cast<const Canvas*>(&small)) {
    EXPECT_EQ(canvas->screenMatchMode, static_cast<const Canvas&>(house).screenMatchMode) << "screenMatchMode";
  }
}

void expectSameTree(SceneObject& small, SceneObject& house) {
  SCOPED_TRACE(house.path());
  EXPECT_EQ(small.tag(), house.tag());
  EXPECT_EQ(small.layer(), house.layer());
  EXPECT_EQ(small.activeSelf(), house.activeSelf());
  const Placement &p = small.placement(), &q = house.placement();
  EXPECT_TRUE(Vector3::approximatelyEqual(p.localPosition(), q.localPosition()));
  EXPECT_NEAR(Quaternion::angle(p.localRotation(), q.localRotation()), 0, 1e-2f);
  EXPECT_TRUE(Vector3::approximatelyEqual(p.localScale(), q.localScale()));

  // Components pair up in order, type by type.
  std::vector<bool> matched(house.components().size(), false);
  for (auto& c : small.components()) {
    bool found = false;
    for (size_t i = 0; i < house.components().size() && !found; ++i) {
      if (matched[i] || house.components()[i]->typeInfo() != c->typeInfo()) continue;
      matched[i] = found = true;
      expectSameComponent(*c, *house.components()[i]);
    }
    EXPECT_TRUE(found) << "the house has no " << c->typeName();
  }
  for (size_t i = 0; i < matched.size(); ++i)
    if (!matched[i] && !kLooksOnlyTypes.count(house.components()[i]->typeName()) &&
        !kGameFlowTypes.count(house.components()[i]->typeName()))
      ADD_FAILURE() << "the small scene has no " << house.components()[i]->typeName();

  for (int i = 0; i < p.childCount(); ++i) {
    SceneObject& child = p.child(i).object();
    Placement* twin = q.find(child.name());
    if (!twin) {
      ADD_FAILURE() << "the house has no child " << child.name();
      continue;
    }
    expectSameTree(child, twin->object());
  }
  for (int i = 0; i < q.childCount(); ++i) {
    const std::string& name = q.child(i).object().name();
    if (!p.find(name) && !kLooksOnlyChildren.count(name) && !kGameFlowChildren.count(name) &&
        !kScareChildren.count(name))
      ADD_FAILURE() << "the small scene has no child " << name;
  }
}

class SmallScene : public SceneTest {};

TEST_F(SmallScene, EveryPieceIsBuiltAsInTheHouse) {
  // Each piece where the house has it.
  scene.player({0, 0, -4});
  scene.controls();
  scene.nameLabel();
  scene.inspectable("Knife", {3.9f, 2.1f, 16.3f},
                    {.scale = {0.9f, 0.06f, 0.16f}, .yaw = -20, .placeOfUse = "Cupboard/Plank"});
  scene.door("BedroomDoor", {8, 0, 0}, {.locked = true, .lock = true});
  scene.door("ClosetDoor", {-8, 0, 16}, {.plain = true});
  SceneObject& cupboard = scene.object("Cupboard", {-7.2f, 0, -5});
  scene.object("Plank", {0.5f, 2.2f, 0}, &cupboard);
  scene.notesPanel();
  scene.note("Note1", "note1", {-6.8f, 2.03f, -1.8f}, -80);
  scene.build();

  World house;
  house.screen() = world.screen();
  house.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json");
  for (const char* root : {"Player", "SingleAudioSource", "Knife", "BedroomDoor", "ClosetDoor", "InventoryPanel",
                           "NotesShelf", "NotesOverlay", "NotesPanel", "Note1", "HUD"}) {
    auto small = world.findPath(root);
    auto original = house.findPath(root);
    ASSERT_TRUE(small && original) << root;
    expectSameTree(*small, *original);
  }
}

TEST_F(SmallScene, NothingJoinsTheWorldBeforeBuildAndThenAllJoinInTheHousesOrder) {
  // Asked for in the reverse of the house's order.
  scene.controls();
  scene.door("BedroomDoor", {8, 0, 0});
  scene.player();
  scene.floor();
  EXPECT_TRUE(world.objects().empty());
  EXPECT_FALSE(world.findFirst<FPSController>());
  scene.build();
  std::vector<std::string> roots;
  for (auto& o : world.objects())
    if (!o->placement().parent()) roots.push_back(o->name());
  EXPECT_EQ(roots, (std::vector<std::string>{"Floor", "Player", "BedroomDoor", "InventoryPanel", "HUD"}));
  // Every reference between the pieces resolved: the first frame starts everything cleanly.
  driver.frames(1);
  EXPECT_TRUE(first<InspectButton>().started());
  EXPECT_TRUE(first<ObjInventory>().started());
}

TEST_F(SmallScene, APieceAskedForTwiceIsMadeOnceAndACameraMadeFirstBecomesThePlayers) {
  SceneObject& camera = scene.mainCamera({7, 1, 7});
  EXPECT_EQ(&scene.probe(), &scene.probe());
  EXPECT_EQ(&scene.player().object, &scene.player({5, 0, 5}).object);
  EXPECT_EQ(&scene.player().camera, &camera);
  scene.build();
  EXPECT_EQ(camera.placement().parent(), &world.findPath("Player")->placement());
  EXPECT_EQ(camera.placement().localPosition(), Vector3(0, 3.4f, 0));
  EXPECT_EQ(std::count_if(world.objects().begin(), world.objects().end(),
                          [](auto& o) { return o->compareTag("MainCamera"); }),
            1);
}

TEST_F(SmallScene, AReferenceToAMissingObjectFailsTheBuild) {
  scene.inspectable("Key", {0, 0.1f, 0}, {.placeOfUse = "BedroomDoor/Hinge/Lock"});
  EXPECT_THROW(
      {
        try {
          scene.build();
        } catch (const std::runtime_error& e) {
          EXPECT_NE(std::string(e.what()).find("objSlotGameObj"), std::string::npos) << e.what();
          throw;
        }
      },
      std::runtime_error);
  EXPECT_TRUE(world.objects().empty());
}

}  // namespace
}  // namespace hw
