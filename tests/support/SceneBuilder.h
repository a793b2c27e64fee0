// Small scenes for behaviour tests, built in code from the pieces the test house is made of
// (tools/scenes/make_test_house.py writes the house): the same names, tags, layers, child
// trees and configured fields, so a behaviour meets in a small scene exactly what it meets in
// the house. Every piece is optional and made once (asking again returns the same one, the
// new arguments unused); the pieces a test did not ask for are simply absent.
//
//   SceneBuilder b(world);
//   b.floor();
//   b.player({0, 0, 0});
//   b.controls();  // probe, inspection point, action buttons, joystick, inventory, message
//   b.box("Table", {0, 1, 3}, {4, 2, 2});
//   b.box("Lock", {3, 2.3f, -8}, {0.3f, 0.5f, 0.2f});
//   auto key = b.inspectable("Key", {0, 2.1f, 3}, {.placeOfUse = "Lock"});
//   key.item.isCollectibleButtonOn = false;  // fields may be changed until build()
//   b.build();
//
// Until build() nothing is part of the world: objects cannot be found and no moment runs.
// build() resolves the configured references and brings the whole scene to life at once, as
// loading a scene file does, with the roots in the house's order (the floor, the player, the
// shared audio source, the objects of the rooms in the order asked for, the inventory panel,
// the on-screen controls), so behaviours start and update in the same order as in the house.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/World.h"

namespace hw {

class Animator;
class BoxCollider;
class Button;
class CharacterCapsule;
class FPSController;
class InspectButton;
class InspectGameObj;
class InspectItems;
class InventoryObj;
class InventorySystem;
class Joystick;
class ObjectTrigger;
class ObjInventory;
class Outline;
class PlayerAudioManager;
class PlayerMovementScript;
class RigidBody;
class Rotate3DObj;
class NoteInventory;
class rotateNotes;
class Text;

namespace test {

struct PlayerParts {
  SceneObject& object;  // "Player", tag "Player", layer 2
  CharacterCapsule& capsule;
  FPSController& look;
  PlayerMovementScript& walk;
  PlayerAudioManager& steps;
  SceneObject& camera;  // "Player/Main Camera", tag "MainCamera"
};

struct InspectableOptions {
  Vector3 scale{0.6f, 0.2f, 0.4f};
  float yaw = 0;  // degrees about +y
  // The object's place of use ("BedroomDoor/Hinge/Lock"), resolved at build(). Every
  // inspectable of the house has one: without it an inspect tap while nothing is current
  // counts as a tap on the place of use (two absent references are equal) and opens the
  // inventory panel.
  std::string placeOfUse{};
  // Played when the object is used; none if empty. Collecting plays the pickup sound.
  std::string useClip{};
};

// An interactable, inspectable and collectable object: tag "Interactable", a box collider, a
// rigid body of mass 0.3, an outline, its inspect trigger and its Rotate3DObj.
struct InspectableParts {
  SceneObject& object;
  BoxCollider& collider;
  RigidBody& body;
  Outline& outline;
  InspectGameObj& trigger;
  Rotate3DObj& item;
};

struct DoorOptions {
  bool locked = false;
  std::string text = "The door is locked.";
  // A brass lock on the panel ("<name>/Hinge/Lock"), a place of use for a key.
  bool lock = false;
  // Only the animator and the panel: no InspectItems, no inspect trigger, panel untagged.
  bool plain = false;
  float yaw = 0;
};

// A door in a wall: the root on the floor at the middle of the opening, the hinge 2 units to
// -z, the panel (what the probe points at) 4 wide along z and 5 high.
struct DoorParts {
  SceneObject& object;
  Animator& animator;
  InspectItems* door;  // null for a plain door
  SceneObject& panel;  // "<name>/Hinge/Panel"
  SceneObject* lock;   // "<name>/Hinge/Lock" when asked for
  SceneObject& speaker;
};

// "InventoryPanel", 100 units below the floor: the panel camera, the strip with the seven
// slots (tags "Slot1".."Slot7") and the panel's buttons (hidden until the panel opens).
struct InventoryParts {
  SceneObject& object;
  Animator& animator;
  ObjInventory& panel;
  InventoryObj& picker;
  InventorySystem& strip;
};

// "NotesPanel" (its panel hidden until opened) with the seven note buttons "NoteButton0".."NoteButton6",
// each with its NotesSystem, the page that shows the chosen note's text and "PanelCamera", which
// looks down on the showing place while the panel is open; "NotesShelf" 200 below
// the floor with the resting places "Rest 0".."Rest 6" and the showing place "Show"; the
// "NotebookButton" on the HUD that opens the panel.
struct NotesPanelParts {
  SceneObject& object;
  Animator& animator;
  NoteInventory& panel;
  SceneObject& shelf;
};

// A note lying flat: tag "Interactable", a sphere collider, an outline, its inspect trigger
// and its rotateNotes, read at "Player/Main Camera/NoteAnchor" in the overlay "NotesOverlay".
struct NoteParts {
  SceneObject& object;
  InspectGameObj& trigger;
  rotateNotes& note;
};

class SceneBuilder {
 public:
  explicit SceneBuilder(World& world);
  ~SceneBuilder();
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  // ---- scenery ----
  // "Floor": a solid slab 60 x 60 whose top is at `height`.
  SceneObject& floor(float height = 0);
  // A solid box of the given size centred at `centre` (a table top, a shelf, a wall), one of
  // the objects of the rooms.
  SceneObject& box(const std::string& name, Vector3 centre, Vector3 size, const std::string& tag = "Untagged");
  // A bare root object, or a child of `parent`; add components with addComponent before build().
  SceneObject& object(const std::string& name, Vector3 position = {}, SceneObject* parent = nullptr);

  // ---- the player ----
  // Feet at `feet`, facing `yaw` degrees right of +z: capsule, look, walk, footsteps, the
  // ground check and the main camera at eye height 3.4.
  PlayerParts player(Vector3 feet = {}, float yaw = 0);
  // The main camera: the player's, or a root "Main Camera" at `position` when there is no
  // player (a player asked for later takes it as its own).
  SceneObject& mainCamera(Vector3 position = {0, 3.4f, 0});
  // The interaction probe on the main camera: reach 4, layers 0 and 5.
  ObjectTrigger& probe();
  // "Search_", 1.6 in front of the main camera: where inspected objects are held.
  SceneObject& inspectionPoint();

  // ---- on-screen controls (children of the "HUD" canvas) ----
  // InspectButton on the canvas with its hidden buttons "InspectButton", "CloseButton",
  // "CollectButton" and the "CollectImg" marker; its use-item button is the inventory's.
  InspectButton& actionButtons();
  // "Joystick" (tag "Joystick") at the bottom left, with its handle.
  Joystick& joystick();
  // "InventoryButton" (tag "InventoryButton") at the top left; it opens the inventory panel.
  Button& inventoryButton();
  // "DoorPanel" with its animator and the "DoorInfoText" line: doors show messages there.
  SceneObject& messagePanel();
  // "ItemName", the line that names what the probe rests on.
  SceneObject& nameLabel();
  InventoryParts inventory();
  // Everything an inspectable or a door relies on: probe, inspection point, action buttons,
  // joystick, inventory button and panel, message panel.
  void controls();

  // ---- notes ----
  // "NoteAnchor", 1.1 in front of the main camera: where notes are read.
  SceneObject& noteAnchor();
  // "NotesOverlay" (tag "NotesContext"): the reading overlay, its paper page hidden until a
  // note is read; the text is "NotesOverlay/Page/Text".
  SceneObject& notesOverlay();
  NotesPanelParts notesPanel();
  // `which` is the NotesObj name ("note3"); `text` what the overlay shows while it is read.
  NoteParts note(const std::string& name, const std::string& which, Vector3 position, float yaw = 0,
                 const std::string& text = "Dear Toby, you are too little to read.");

  // ---- the objects of the rooms ----
  InspectableParts inspectable(const std::string& name, Vector3 position, const InspectableOptions& options = {});
  DoorParts door(const std::string& name, Vector3 position, const DoorOptions& options = {});
  // "SingleAudioSource", the positioned source that inspectables and reactions play from.
  SceneObject& audioSource();

  // Sets configured fields through the type registry, as a scene file does:
  // configure(c, R"({"rotate3DObj": "Knife", "clip": "sounds/wood_break.ogg"})"). Object paths
  // resolve at build(), from the roots of this scene.
  void configure(Component& component, const std::string& fieldsJson);
  void configure(Component& component, const nlohmann::json& fields);

  // Resolves references and brings every piece to life, in the house's order. Once only;
  // no piece can be added afterwards. Throws std::runtime_error for an unresolved path.
  void build();
  bool built() const { return built_; }

 private:
  class Reader;
  // Roots come to life by rank, then in the order they were made.
  enum class Rank { Scenery, Player, Audio, Room, Inventory, Notes, Controls };

  SceneObject& make(const std::string& name, SceneObject* parent, Rank rank = Rank::Room);
  template <class T>
  T& add(SceneObject& o, const nlohmann::json& fields);
  SceneObject& hud();
  SceneObject& button(const std::string& name, Vector2 anchor, Vector2 position, Vector2 size, const std::string& label,
                      bool shown, SceneObject& parent);
  SceneObject& paperPage(const std::string& name, SceneObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                         const std::string& text, int fontSize = 46, Vector2 margin = {180, 170});
  void requireUnbuilt(const char* piece) const;
  void wire();

  struct Root {
    std::shared_ptr<SceneObject> object;
    Rank rank;
  };

  World& world_;
  // The objects stay unregistered until build(); these own them meanwhile.
  std::vector<Root> roots_;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::unique_ptr<Reader> reader_;
  bool built_ = false;

  SceneObject* player_ = nullptr;
  SceneObject* camera_ = nullptr;
  SceneObject* floor_ = nullptr;
  ObjectTrigger* probe_ = nullptr;
  SceneObject* search_ = nullptr;
  SceneObject* hud_ = nullptr;
  InspectButton* actionButtons_ = nullptr;
  Joystick* joystick_ = nullptr;
  Button* inventoryButton_ = nullptr;
  SceneObject* messagePanel_ = nullptr;
  SceneObject* nameLabel_ = nullptr;
  SceneObject* inventory_ = nullptr;
  SceneObject* audioSource_ = nullptr;
  SceneObject* noteAnchor_ = nullptr;
  SceneObject* notesOverlay_ = nullptr;
  SceneObject* notesPanel_ = nullptr;
  SceneObject* notesShelf_ = nullptr;
};

}  // namespace test
}  // namespace hw
