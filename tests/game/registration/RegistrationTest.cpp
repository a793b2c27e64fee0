// Every behaviour of the game that is built so far can be placed by a scene: registered under
// its own name, creatable, and a behaviour. A class whose file is missing from its CMake list,
// or whose HW_REGISTER block is missing, fails here rather than in a scene that names it.
#include <gtest/gtest.h>

#include <string>

#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hw {
namespace {

// Grows as behaviours land, in the order of the game's subsystems.
const char* const kBuiltBehaviours[] = {
    // flow
    "KovexAds",
    "KovexAdManager",
    "KovexInterstatialAds",
    "KovexRewardedAds",
    "GameManager",
    "GameManageUI",
    "CameraShake",
    "GameOverVolume",
    "MainMenu",
    "IntroScene",
    "GraphicSettingsMenu",
    "SettingsPanel",
    "CaptionDisplay",
    "ControlTutorial",
    "TutorialManager",
    "TutTrigger",
    "TutorialTouch",
    // player
    "FPSController",
    "PlayerMovementScript",
    "PlayerAudioManager",
    "JoyButton",
    "Swiper",
    // interaction
    "ObjectTrigger",
    "InspectButton",
    "InspectGameObj",
    "ItemsName",
    "Rotate3DObj",
    "ItemUseTrigger",
    "ObjectRevealHide",
    "MainDoorKey",
    "WoodBreak",
    "RoomObjectsManager",
    // inventory
    "ObjInventory",
    "InventoryObj",
    "InventorySystem",
    "ObjSlot",
    "rotateNotes",
    "NotesEvents",
    "NoteInventory",
    "NotesSystem",
    "SwipeNotes",
    "ReadNotes",
    "Notes",
    // puzzles
    "InspectItems",
    "InspectItem",
    "PlayAudio",
    "DoorWoodBlock",
    // appliances
    "ObjAudioManager",
    "AudioManager",
    // scares
    "JumpscareTrigger",
    "GhostJumpscare",
    "TubelightJumpscare",
    "GhostTrigger",
    "GhostInteractiveTrigger",
    "GhostClothTrigger",
    "FastGlitch",
};

TEST(Registration, EveryBuiltBehaviourIsRegisteredAndCreatable) {
  for (const char* name : kBuiltBehaviours) {
    SCOPED_TRACE(name);
    const TypeInfo* info = TypeRegistry::global().find(name);
    ASSERT_NE(info, nullptr) << "not registered";
    ASSERT_TRUE(info->creatable());
    std::shared_ptr<Component> made = info->create();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Behaviour*>(made.get()), nullptr) << "not a behaviour";
    EXPECT_EQ(made->typeInfo(), info) << "registered under another type";
  }
}

// Found at start, replacing whatever the scene set; a scene may still set them.
TEST(Registration, FieldsReplacedAtStartCanBeSetByAScene) {
  const struct {
    const char* type;
    const char* field;
  } cases[] = {
      {"FPSController", "controller"},     {"Rotate3DObj", "inventoryButton"}, {"Rotate3DObj", "joystick"},
      {"InventorySystem", "objInventory"}, {"TutTrigger", "tutManager"},       {"rotateNotes", "notesUIAnim"},
      {"rotateNotes", "joystick"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    const TypeInfo* info = TypeRegistry::global().find(c.type);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->field(c.field), nullptr);
  }
}

}  // namespace
}  // namespace hw
