/*
 * Puts together small test scenes in code, giving components their fields as JSON in the form a
 * scene file uses. Most pieces are made on first request, remembered by pointer and returned
 * unchanged later, so a test can ask for them in almost any order. Object paths read on the way
 * are queued, which lets a piece name another that does not exist yet. build() then links the
 * optional pieces, resolves the queue, orders the roots and hands everything to the world at once;
 * after that, adding or configuring throws.
 */
#include "tests/support/SceneBuilder.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/FieldCodecs.h"
#include "core/TypeRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/InspectGameObj.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/inventory/InventoryObj.h"
#include "game/inventory/InventorySystem.h"
#include "game/inventory/NoteInventory.h"
#include "game/inventory/NotesSystem.h"
#include "game/inventory/ObjInventory.h"
#include "game/inventory/ObjSlot.h"
#include "game/inventory/rotateNotes.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerAudioManager.h"
#include "game/player/PlayerMovementScript.h"
#include "game/puzzles/InspectItems.h"

namespace hw::test {

using nlohmann::json;

namespace {

// An event list of one call, as the house writes them.
json calls(const std::string& target, const std::string& op, const std::string& type = "") {
  // For a door this gives [{"target": "Door", "op": "OpenClose", "type": "InspectItems"}]. The
  // type names the component meant and is left out when empty. The result is a list even for one
  // call, so callers can edit entry 0 or append another.
  json c = {{"target", target}, {"op", op}};
  if (!type.empty()) c["type"] = type;
  return json::array({c});
}

// Both anchors are the same point, so the rectangle does not stretch with its parent and sizeDelta
// is its whole size.
json rect(Vector2 anchor, Vector2 position, Vector2 size) {
  return {{"anchorMin", {anchor.x, anchor.y}},
          {"anchorMax", {anchor.x, anchor.y}},
          {"anchoredPosition", {position.x, position.y}},
          {"sizeDelta", {size.x, size.y}}};
}

// A rectangle filling its parent's.
const json kFill = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
// Shared by all the canvases here, so positions mean the same on each; those that need a sorting
// order change a copy.
const json kCanvas = {{"referenceResolution", {1440, 1080}}, {"screenMatchMode", "Expand"}};

template <class T>
Ref<T> component(const SceneObject& o) {
  // Pieces are handed out again on later requests and their components looked up afresh, so one
  // that a test has removed is reported here instead of being dereferenced as null.
  Ref<T> c = o.getComponent<T>();
  if (!c) throw std::logic_error("the piece " + o.path() + " has lost a component");
  return c;
}

}  // namespace

// Reads configured fields the way the scene loader does, with object paths resolved at build()
// from the builder's roots (then from the world's).
class SceneBuilder::Reader final : public FieldReader {
 public:
  // Holds the builder's own root list by reference, so lookup() also sees roots made after the
  // reader.
  Reader(World& world, const std::vector<Root>& roots) : world_(world), roots_(roots) {}

  void read(Component& c, const json& fields) {
    const TypeInfo* info = c.typeInfo();
    if (!info) throw std::logic_error("an unregistered component type cannot be configured");
    if (!fields.is_object()) throw std::logic_error(info->name + ": fields must be a JSON object");
    // where_ and field_ track what is being read, so that fail() can name it, as in "small scene:
    // Player: PlayerMovementScript.speed: no such field".
    where_ = c.object().path() + ": " + info->name;
    for (auto& [key, value] : fields.items()) {
      field_ = key;
      // The enabled state is set through the component itself and never looked up among the type's
      // registered fields.
      if (key == "enabled") {
        c.setEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* f = info->field(key);
      if (!f) fail("no such field");
      f->read(c, value, *this);
    }
  }

  void resolveAll() {
    // Index loop: an event call's object argument asks for one more.
    for (size_t i = 0; i < pending_.size(); ++i) {
      // A copy, not a reference: assign() may queue another path, and the growing vector would
      // move its elements. The saved place is restored so that a failed lookup names the field
      // that asked, not the last one read.
      Pending p = pending_[i];
      where_ = p.where;
      field_ = p.field;
      p.assign(lookup(p.path));
    }
    pending_.clear();
  }

  [[noreturn]] void fail(const std::string& problem) override {
    throw std::runtime_error("small scene: " + where_ + "." + field_ + ": " + problem);
  }
  // Only queues the path, since its object may not be made yet. Null becomes an empty path, which
  // lookup() turns into a null pointer, so a field can be cleared on purpose.
  void resolveObject(const json& path, std::function<void(SceneObject*)> assign) override {
    if (!path.is_null() && !path.is_string()) fail("expected an object path");
    pending_.push_back({path.is_null() ? "" : path.get<std::string>(), where_, field_, std::move(assign)});
  }
  // Assets, unlike object paths, load at once, so a missing file fails at the line that configures
  // the piece.
  std::shared_ptr<Asset> loadAsset(std::type_index type, const std::string& path) override {
    try {
      return assets::load(type, path);
    } catch (const std::exception& e) {
      fail(e.what());
    }
  }
  TemplateRef findTemplate(const std::string& name) override { fail("no templates in a small scene: " + name); }
  // List positions are not tracked: an error inside a list names the field but not the element.
  void pushIndex(size_t) override {}
  void popIndex() override {}

 private:
  struct Pending {
    std::string path, where, field;
    std::function<void(SceneObject*)> assign;
  };

  // Splits off the root's name: "HUD/Joystick/Handle" looks for the root "HUD" and then for
  // "Joystick/Handle" below it, while a bare "HUD" is the root itself. A leading slash is ignored.
  // If two roots share a name, a bare name gives the one listed first, and a longer path moves on
  // to the second when the first lacks the rest.
  SceneObject* lookup(const std::string& fullPath) {
    if (fullPath.empty()) return nullptr;
    std::string p = fullPath[0] == '/' ? fullPath.substr(1) : fullPath;
    std::string first = p.substr(0, p.find('/'));
    for (const Root& r : roots_) {
      if (r.object->name() != first) continue;
      if (first.size() == p.size()) return r.object.get();
      if (Placement* c = r.object->placement().find(p.substr(first.size() + 1))) return &c->object();
    }
    // Objects that were in the world before this scene can be named too, but the builder's own
    // come first.
    if (auto o = world_.findPath(p)) return &*o;
    fail("no object at path \"" + fullPath + "\"");
  }

  World& world_;
  const std::vector<Root>& roots_;
  std::string where_, field_;
  std::vector<Pending> pending_;
};

SceneBuilder::SceneBuilder(World& world) : world_(world), reader_(std::make_unique<Reader>(world, roots_)) {}

// Defined here because deleting the reader needs its complete type, which this file provides.
SceneBuilder::~SceneBuilder() = default;

void SceneBuilder::requireUnbuilt(const char* piece) const {
  if (built_) throw std::logic_error(std::string("the small scene is built: no ") + piece + " can be added");
}

// Without a parent the object becomes a root with a rank, which later decides its place in the
// scene. The rank of a child is not stored, as a child follows its parent. roots_ and children_
// own the objects until the world adopts them.
SceneObject& SceneBuilder::make(const std::string& name, SceneObject* parent, Rank rank) {
  requireUnbuilt("object");
  auto o = std::make_shared<SceneObject>(world_, name);
  if (parent) {
    o->placement().setParent(&parent->placement(), false);
    children_.push_back(o);
  } else {
    roots_.push_back({o, rank});
  }
  return *o;
}

// Null fields leave the component with its defaults.
template <class T>
T& SceneBuilder::add(SceneObject& o, const json& fields) {
  T& c = o.addComponent<T>();  // not yet in the world: no moment runs
  if (!fields.is_null()) reader_->read(c, fields);
  return c;
}

// Changes just the fields named, so a test can adjust a ready piece without repeating the rest.
// Paths given here wait for build() like all others, so a wrong one throws there and not at this
// call.
void SceneBuilder::configure(Component& component, const json& fields) {
  requireUnbuilt("configuration");
  reader_->read(component, fields);
}

void SceneBuilder::configure(Component& component, const std::string& fieldsJson) {
  configure(component, json::parse(fieldsJson));
}

// ---- scenery ----

SceneObject& SceneBuilder::box(const std::string& name, Vector3 centre, Vector3 size, const std::string& tag) {
  // The size is carried by the object's scale while the collider keeps its default fields, so
  // children added to a box would be scaled with it.
  SceneObject& o = make(name, nullptr);
  o.placement().setLocalPosition(centre);
  o.placement().setLocalScale(size);
  o.setTag(tag);
  add<BoxCollider>(o, nullptr);
  return o;
}

SceneObject& SceneBuilder::floor(float height) {
  if (!floor_) {
    floor_ = &make("Floor", nullptr, Rank::Scenery);
    // The slab is half a unit thick and centred a quarter below `height`, so its top lies at
    // `height`: for 0 it reaches from -0.5 to 0. The height counts on the first call only.
    floor_->placement().setLocalPosition({0, height - 0.25f, 0});
    floor_->placement().setLocalScale({60, 0.5f, 60});
    add<BoxCollider>(*floor_, nullptr);
  }
  return *floor_;
}

// The position is local: relative to the parent if there is one, else in the world.
SceneObject& SceneBuilder::object(const std::string& name, Vector3 position, SceneObject* parent) {
  SceneObject& o = make(name, parent);
  o.placement().setLocalPosition(position);
  return o;
}

// ---- the player ----

PlayerParts SceneBuilder::player(Vector3 feet, float yaw) {
  // Later calls return the same player and ignore `feet` and `yaw`.
  if (!player_) {
    SceneObject& p = make("Player", nullptr, Rank::Player);
    player_ = &p;
    p.setTag("Player");
    // Layer 2 is in neither the probe's ray layers (0 and 5) nor the ground mask (0), which keeps
    // the player's own body out of both.
    p.setLayer(2);
    p.placement().setLocalPosition(feet);
    p.placement().setLocalRotation(Quaternion::euler(0, yaw, 0));
    make("GroundCheck", &p);
    if (camera_) {
      // A camera made before the player becomes the player's.
      children_.push_back(camera_->shared_from_this());
      std::erase_if(roots_, [&](const Root& r) { return r.object.get() == camera_; });
      camera_->placement().setParent(&p.placement(), false);
      camera_->placement().setLocalPosition({0, 3.4f, 0});
    }
    // Returns the camera moved above, or makes one under the player, since player_ is already set.
    // Its path is read after that and so starts with "Player/".
    SceneObject& cam = mainCamera();
    std::vector<json> footsteps;
    for (int i = 1; i <= 4; ++i) footsteps.push_back("sounds/footstep_" + std::to_string(i) + ".ogg");
    // The centre lies at half the height (1.9 of 3.8), so the capsule's bottom is at the object's
    // origin and the player's position is that of the feet.
    add<CharacterCapsule>(p, {{"center", {0, 1.9, 0}}, {"radius", 0.6}, {"height", 3.8}, {"stepOffset", 0.4}});
    add<FPSController>(p, {{"cameraTransform", cam.path()}, {"cameraSensitivity", 10}});
    add<PlayerMovementScript>(p, {{"controller", "Player"},
                                  {"groundCheck", "Player/GroundCheck"},
                                  {"groundMask", json::array({0})},
                                  {"speed", 12}});
    add<AudioSource>(p, {{"playOnAwake", false}, {"spatialBlend", 0}, {"volume", 0.5}});
    add<PlayerAudioManager>(p, {{"footStep", footsteps}, {"footStepAudio", "Player"}});
  }
  SceneObject& p = *player_;
  return {p,
          *component<CharacterCapsule>(p),
          *component<FPSController>(p),
          *component<PlayerMovementScript>(p),
          *component<PlayerAudioManager>(p),
          *camera_};
}

SceneObject& SceneBuilder::mainCamera(Vector3 position) {
  // The position matters only for a camera made first and without a player; with one, the camera
  // sits at eye height.
  if (camera_) return *camera_;
  SceneObject& c = make("Main Camera", player_, Rank::Player);
  camera_ = &c;
  c.setTag("MainCamera");
  // player_ is null when no player was asked for, and make() then adds the camera as a root.
  c.placement().setLocalPosition(player_ ? Vector3(0, 3.4f, 0) : position);
  add<Camera>(c, {{"fieldOfView", 60}, {"nearClipPlane", 0.1}, {"farClipPlane", 60}});
  add<AudioListener>(c, nullptr);
  return c;
}

ObjectTrigger& SceneBuilder::probe() {
  if (!probe_) {
    SceneObject& cam = mainCamera();
    probe_ = &add<ObjectTrigger>(cam, {{"raylayers", {0, 5}}, {"rayHitDis", 4}});
    // Set directly: the camera's path changes if a player is asked for later.
    probe_->cam = component<Camera>(cam);
  }
  return *probe_;
}

SceneObject& SceneBuilder::inspectionPoint() {
  // A child of the camera, 1.6 units ahead of it, so it follows the view as the player turns.
  if (!search_) search_ = &object("Search_", {0, 0, 1.6f}, &mainCamera());
  return *search_;
}

// ---- on-screen controls ----

SceneObject& SceneBuilder::hud() {
  if (!hud_) {
    hud_ = &make("HUD", nullptr, Rank::Controls);
    add<Canvas>(*hud_, kCanvas);
  }
  return *hud_;
}

SceneObject& SceneBuilder::button(const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                                  const std::string& label, bool shown, SceneObject& parent) {
  SceneObject& b = make(name, &parent);
  add<RectPlacement>(b, rect(anchor, position, size));
  json image = {{"color", {0.1, 0.09, 0.09, 0.8}}};
  // A hidden button is an active object whose Image is disabled; imageShown() reads that same
  // flag.
  if (!shown) image["enabled"] = false;
  add<Image>(b, image);
  add<Button>(b, nullptr);
  SceneObject& l = make("Label", &b);
  add<RectPlacement>(l, kFill);
  add<Text>(l, {{"text", label}, {"fontSize", 40}, {"color", {0.92, 0.9, 0.85, 1}}});
  return b;
}

InspectButton& SceneBuilder::actionButtons() {
  if (!actionButtons_) {
    // Inspect and "Put back" share one place on the screen, so they are meant to be shown in turn;
    // all three buttons start hidden. The use-item button belongs to the inventory panel and is
    // linked in wire() if that panel exists.
    SceneObject& h = hud();
    button("InspectButton", {1, 0}, {-190, 170}, {260, 120}, "Inspect", false, h);
    button("CloseButton", {1, 0}, {-190, 170}, {260, 120}, "Put back", false, h);
    button("CollectButton", {1, 0}, {-190, 320}, {260, 110}, "Collect", false, h);
    SceneObject& img = make("CollectImg", &h);
    img.setActive(false);
    add<RectPlacement>(img, rect({1, 0}, {-400, 320}, {80, 80}));
    add<Image>(img, {{"color", {0.8, 0.65, 0.3, 0.9}}});
    actionButtons_ = &add<InspectButton>(h, {{"inspectBut", "HUD/InspectButton"},
                                             {"closeButton", "HUD/CloseButton"},
                                             {"collectButton", "HUD/CollectButton"},
                                             {"collectImg", "HUD/CollectImg"}});
  }
  return *actionButtons_;
}

Joystick& SceneBuilder::joystick() {
  if (!joystick_) {
    SceneObject& j = make("Joystick", &hud());
    j.setTag("Joystick");
    add<RectPlacement>(j, rect({0, 0}, {250, 250}, {300, 300}));
    add<Image>(j, {{"color", {1, 1, 1, 0.5}}});
    SceneObject& handle = make("Handle", &j);
    add<RectPlacement>(handle, {{"sizeDelta", {130, 130}}});
    add<Image>(handle, {{"color", {1, 1, 1, 0.55}}});
    // The handle's path relies on the names "HUD" and "Joystick" given here; renaming either makes
    // build() throw.
    joystick_ = &add<Joystick>(j, {{"handleRange", 1}, {"deadZone", 0.05}, {"handle", "HUD/Joystick/Handle"}});
  }
  return *joystick_;
}

Button& SceneBuilder::inventoryButton() {
  if (!inventoryButton_) {
    // The click does nothing yet: wire() connects it to the inventory if the test asks for both.
    SceneObject& b = button("InventoryButton", {0, 1}, {130, -80}, {200, 100}, "Bag", true, hud());
    b.setTag("InventoryButton");
    inventoryButton_ = &*component<Button>(b);
  }
  return *inventoryButton_;
}

SceneObject& SceneBuilder::messagePanel() {
  if (!messagePanel_) {
    SceneObject& p = make("DoorPanel", &hud());
    messagePanel_ = &p;
    add<RectPlacement>(p, rect({0.5f, 1}, {0, -110}, {800, 120}));
    // Starts transparent and lets touches through, so the unused panel does not block the controls
    // beneath it.
    add<CanvasGroup>(p, {{"alpha", 0}, {"blocksRaycasts", false}});
    add<Image>(p, {{"color", {0.05, 0.04, 0.04, 0.8}}});
    add<Animator>(p, {{"controller", "animation/message_panel.controller.json"}});
    SceneObject& t = make("DoorInfoText", &p);
    add<RectPlacement>(t, kFill);
    add<Text>(t, {{"text", ""}, {"fontSize", 44}, {"color", {0.95, 0.85, 0.7, 1}}});
  }
  return *messagePanel_;
}

SceneObject& SceneBuilder::nameLabel() {
  // Not among the pieces that controls() makes: a test that needs the label asks for it. Its text
  // starts disabled.
  if (!nameLabel_) {
    nameLabel_ = &make("ItemName", &hud());
    add<RectPlacement>(*nameLabel_, rect({0.5f, 0}, {0, 285}, {540, 50}));
    add<Text>(*nameLabel_, {{"text", ""}, {"fontSize", 36}, {"color", {0.9, 0.9, 0.85, 1}}, {"enabled", false}});
  }
  return *nameLabel_;
}

InventoryParts SceneBuilder::inventory() {
  if (!inventory_) {
    SceneObject& inv = make("InventoryPanel", nullptr, Rank::Inventory);
    inventory_ = &inv;
    // A hundred units down, beyond the main camera's far plane of 60 for a player near height 0,
    // so the strip stays out of the normal view.
    inv.placement().setLocalPosition({0, -100, 0});
    SceneObject& cam = object("PanelCamera", {0, 2, 3.2f}, &inv);
    cam.setActive(false);
    // The strip lies 3 units ahead of this camera (6.2 - 3.2) and 2 below it. The pitch whose
    // tangent is 2/3 is 33.69 degrees, so the view is centred on the first slot. Moving the camera
    // or the strip means working the angle out again.
    cam.placement().setLocalRotation(Quaternion::euler(33.69f, 0, 0));
    add<Camera>(cam, {{"fieldOfView", 24},
                      {"nearClipPlane", 0.1},
                      {"farClipPlane", 20},
                      {"depth", 1},
                      {"rect", {0.3, 0.3, 0.4, 0.45}},
                      {"clearFlags", "SolidColor"},
                      {"backgroundColor", {0.06, 0.05, 0.05, 1}}});
    SceneObject& strip = object("Strip", {0, 0, 6.2f}, &inv);
    json slotPaths = json::array();
    for (int k = 1; k <= 7; ++k) {
      // The slots stand 2.5 apart, from 0 to 15, and the InventorySystem's `direction` below is
      // the same 2.5; the two have to change together.
      SceneObject& s = object("Slot" + std::to_string(k), {(k - 1) * 2.5f, 0, 0}, &strip);
      s.setTag("Slot" + std::to_string(k));
      add<ObjSlot>(s, nullptr);
      slotPaths.push_back(s.path());
    }
    SceneObject& ui = make("PanelUI", &inv);
    ui.setActive(false);
    add<Canvas>(ui, kCanvas);
    SceneObject& frame = make("Frame", &ui);
    // Around the panel camera's view, whatever the screen's shape.
    add<RectPlacement>(frame, {{"anchorMin", {0.28, 0.27}}, {"anchorMax", {0.72, 0.78}}, {"sizeDelta", {0, 0}}});
    add<Image>(frame, {{"color", {0.04, 0.035, 0.03, 0.55}}});
    // The arrows and the close button call the panel by its root name, with no component type
    // given.
    auto onClick = [&](SceneObject& b, const char* op) {
      configure(*component<Button>(b), {{"onClick", calls("InventoryPanel", op)}});
    };
    onClick(button("LeftArrow", {0.5f, 0}, {-225, 200}, {110, 110}, "<", true, ui), "Left");
    onClick(button("RightArrow", {0.5f, 0}, {225, 200}, {110, 110}, ">", true, ui), "Right");
    button("UseItemButton", {0.5f, 0}, {0, 200}, {300, 100}, "Use item", true, ui);
    SceneObject& close = button("CloseInventory", {0.72f, 0.78f}, {20, 0}, {200, 90}, "Close", true, ui);
    // The anchor is the frame's top right corner (0.72, 0.78). With the pivot at its own top left,
    // the button hangs outside the frame, 20 units to the right, and does not cover the picture.
    configure(*component<RectPlacement>(close), {{"pivot", {0, 1}}});
    onClick(close, "InvButtonClosed");
    add<Animator>(inv, {{"controller", "animation/inventory_panel.controller.json"}});
    add<ObjInventory>(inv, {{"inventAnim", "InventoryPanel"}, {"invTransf", slotPaths}});
    add<InventoryObj>(inv, {{"cam", "InventoryPanel/PanelCamera"}, {"rotationRate", 10}});
    add<InventorySystem>(inv, {{"direction", 2.5},
                               {"inventory", "InventoryPanel/Strip"},
                               {"right", "InventoryPanel/PanelUI/RightArrow"},
                               {"left", "InventoryPanel/PanelUI/LeftArrow"}});
  }
  SceneObject& inv = *inventory_;
  return {inv, *component<Animator>(inv), *component<ObjInventory>(inv), *component<InventoryObj>(inv),
          *component<InventorySystem>(inv)};
}

// Asks for what a test of picking up and using things needs, the player excepted. Pieces already
// made are kept, and since a camera made here can still be moved under a player, player() may come
// before or after.
void SceneBuilder::controls() {
  probe();
  inspectionPoint();
  inventory();
  joystick();
  inventoryButton();
  actionButtons();
  messagePanel();
}

// ---- the objects of the rooms ----

SceneObject& SceneBuilder::audioSource() {
  // One source serves the inspectables and the notes, which name it by path; both ask for it
  // first, so the path resolves.
  if (!audioSource_) {
    audioSource_ = &make("SingleAudioSource", nullptr, Rank::Audio);
    audioSource_->setTag("SingleAudioSource");
    add<AudioSource>(*audioSource_,
                     {{"playOnAwake", false}, {"spatialBlend", 1}, {"minDistance", 2}, {"maxDistance", 40}});
  }
  return *audioSource_;
}

InspectableParts SceneBuilder::inspectable(const std::string& name, Vector3 position,
                                           const InspectableOptions& options) {
  audioSource();
  SceneObject& o = make(name, nullptr);
  o.setTag("Interactable");
  o.placement().setLocalPosition(position);
  o.placement().setLocalRotation(Quaternion::euler(0, options.yaw, 0));
  o.placement().setLocalScale(options.scale);
  // The events and the target find the object by its root name, so two inspectables in one scene
  // need different names: with the same name, both would act on the first.
  json item = {{"isCollectibleButtonOn", true},
               {"closeButton", calls(name, "CloseInspect")},
               {"collectButtonS", calls(name, "CollectObj")},
               {"useItemButtons", calls(name, "UseItem")},
               {"audioSource", "SingleAudioSource"},
               {"soundClip", "sounds/item_pickup.ogg"},
               {"target", name},
               {"pitch", 1},
               {"volume", 1}};
  // Optional fields are left out rather than written empty, so an unset clip is not loaded from an
  // empty path and the component keeps its default.
  if (!options.placeOfUse.empty()) item["objSlotGameObj"] = options.placeOfUse;
  if (!options.useClip.empty()) item["soundClip2"] = options.useClip;
  BoxCollider& collider = add<BoxCollider>(o, nullptr);
  RigidBody& body = add<RigidBody>(o, {{"mass", 0.3}});
  Outline& outline = add<Outline>(o, nullptr);
  InspectGameObj& trigger = add<InspectGameObj>(o, {{"inspectObjFunc", calls(name, "Inspect")}});
  Rotate3DObj& rotate = add<Rotate3DObj>(o, item);
  return {o, collider, body, outline, trigger, rotate};
}

DoorParts SceneBuilder::door(const std::string& name, Vector3 position, const DoorOptions& options) {
  SceneObject& d = make(name, nullptr);
  d.placement().setLocalPosition(position);
  d.placement().setLocalRotation(Quaternion::euler(0, options.yaw, 0));
  Animator& animator = add<Animator>(d, {{"controller", "animation/door.controller.json"}});
  // Stays null for a plain door, which has an animator and a panel but nothing to open it with;
  // callers must check the pointer in the returned parts.
  InspectItems* door = nullptr;
  if (!options.plain)
    door = &add<InspectItems>(d, {{"AssetAnimator", name},
                                  {"animBool", "isDoorOpen"},
                                  {"isLocked", options.locked},
                                  {"asset", name + "/Hinge/Panel"},
                                  {"doorText", options.text},
                                  {"audioClip", "sounds/door_open.ogg"},
                                  {"audioClip2", "sounds/door_close.ogg"},
                                  {"audioGameObj", name + "/Speaker"},
                                  {"targetObj", name},
                                  {"pitch", 1},
                                  {"volume", 0.8}});
  // The hinge is at the door's edge, 2 units off its centre, and the panel 2 units back, so the
  // panel is centred on the door and spans -2 to 2. Turning the hinge swings it about that edge.
  // Centred at 2.5 with height 5, it stands on the door's base.
  SceneObject& hinge = object("Hinge", {0, 0, -2}, &d);
  SceneObject& panel = object("Panel", {0, 2.5f, 2}, &hinge);
  panel.placement().setLocalScale({0.2f, 5, 4});
  add<BoxCollider>(panel, nullptr);
  add<Outline>(panel, nullptr);
  if (!options.plain) {
    panel.setTag("Interactable");
    // The type is spelled out so that the call goes to the door's InspectItems.
    add<InspectGameObj>(panel, {{"inspectObjFunc", calls(name, "OpenClose", "InspectItems")}});
  }
  SceneObject* lock = nullptr;
  if (options.lock) {
    // A child of the hinge, so it swings with the door but escapes the panel's uneven scale. In x
    // it spans -0.28 to -0.12, just clear of the panel's face at -0.1, and it sits 0.6 from the
    // free edge.
    lock = &object("Lock", {-0.2f, 2.3f, 3.4f}, &hinge);
    lock->placement().setLocalScale({0.16f, 0.45f, 0.32f});
    add<Outline>(*lock, nullptr);
  }
  // Attached to the door itself, not the hinge, so the sound's place does not move as the door
  // swings.
  SceneObject& speaker = object("Speaker", {}, &d);
  add<AudioSource>(speaker, {{"playOnAwake", false}, {"spatialBlend", 1}, {"minDistance", 2}, {"maxDistance", 30}});
  return {d, animator, door, panel, lock, speaker};
}

// ---- notes ----

namespace {
const json kInk = {0.12, 0.1, 0.16, 1};
constexpr const char* kHand = "fonts/Humor-Sans.ttf";
constexpr const char* kPaper = "textures/paper.png";
}  // namespace

SceneObject& SceneBuilder::paperPage(const std::string& name, SceneObject& parent, Vector2 anchor, Vector2 position,
                                     Vector2 size, const std::string& text, int fontSize, Vector2 margin) {
  SceneObject& page = make(name, &parent);
  add<RectPlacement>(page, rect(anchor, position, size));
  add<Image>(page, {{"sprite", kPaper}, {"color", {1, 1, 1, 1}}});
  // Built from the page's real path, so one function serves both the overlay and the panel. The
  // bar is made further down; text and scroll view can name it already because paths wait for
  // build().
  const std::string bar = page.path() + "/Bar";
  SceneObject& t = make("Text", &page);
  // The anchors fill the page, so the negative size is a margin: a page of 590 x 960 with margin
  // 110 x 150 leaves 480 x 810 for text. The shift of 10 to the left makes room for the bar at the
  // right edge.
  add<RectPlacement>(t, {{"anchorMin", {0, 0}},
                         {"anchorMax", {1, 1}},
                         {"anchoredPosition", {-10, 0}},
                         {"sizeDelta", {-margin.x, -margin.y}}});
  add<Text>(t, {{"text", text},
                {"fontSize", fontSize},
                {"color", kInk},
                {"alignment", "Left"},
                {"font", kHand},
                {"wrap", true},
                {"scrollbar", bar}});
  SceneObject& b = make("Bar", &page);
  add<RectPlacement>(b, rect({1, 0.5f}, {-55, 0}, {16, size.y - 200}));
  add<Image>(b, {{"color", {0.3, 0.24, 0.18, 0.25}}});
  add<Scrollbar>(b, {{"direction", "TopToBottom"}, {"autoHide", true}, {"handleRect", bar + "/Handle"}});
  SceneObject& handle = make("Handle", &b);
  add<RectPlacement>(handle, {{"sizeDelta", {0, 0}}});
  add<Image>(handle, {{"color", {0.12, 0.1, 0.16, 0.6}}});
  add<ScrollRect>(page, {{"horizontal", false}, {"verticalScrollbar", bar}});
  return page;
}

SceneObject& SceneBuilder::noteAnchor() {
  if (!noteAnchor_) noteAnchor_ = &object("NoteAnchor", {0, 0, 1.1f}, &mainCamera());
  return *noteAnchor_;
}

SceneObject& SceneBuilder::notesOverlay() {
  if (!notesOverlay_) {
    SceneObject& o = make("NotesOverlay", nullptr, Rank::Notes);
    notesOverlay_ = &o;
    o.setTag("NotesContext");
    json canvas = kCanvas;
    // The notes panel takes 4, so the two canvases have a fixed order when both are open.
    canvas["sortingOrder"] = 3;
    add<Canvas>(o, canvas);
    add<Animator>(o, {{"controller", "animation/notes_overlay.controller.json"}});
    SceneObject& page = paperPage("Page", o, {0.42f, 0.5f}, {0, 0}, {960, 960}, "");
    page.setActive(false);
    add<CanvasGroup>(page, {{"alpha", 0}, {"blocksRaycasts", true}});
  }
  return *notesOverlay_;
}

NotesPanelParts SceneBuilder::notesPanel() {
  if (!notesPanel_) {
    SceneObject& shelf = make("NotesShelf", nullptr, Rank::Notes);
    notesShelf_ = &shelf;
    shelf.placement().setLocalPosition({0, -200, 0});
    // The seven places lie 1.5 apart, from 0 to 9, and the showing place is in front of the middle
    // one at 4.5. At a height of -200 the shelf is far from both the rooms and the inventory strip
    // at -100.
    for (int k = 0; k < 7; ++k) object("Rest " + std::to_string(k), {k * 1.5f, 0, 0}, &shelf);
    object("Show", {4.5f, 0, -3}, &shelf);

    SceneObject& p = make("NotesPanel", nullptr, Rank::Notes);
    notesPanel_ = &p;
    SceneObject& ui = make("PanelUI", &p);
    json canvas = kCanvas;
    canvas["sortingOrder"] = 4;
    add<Canvas>(ui, canvas);
    add<CanvasGroup>(ui, {{"alpha", 0}, {"blocksRaycasts", false}});
    // Clear but taking every touch, dark all round the opening where the shown note appears.
    SceneObject& backdrop = make("Backdrop", &ui);
    add<RectPlacement>(backdrop, kFill);
    add<Image>(backdrop, {{"color", {0, 0, 0, 0}}});
    // Measured from the screen's centre, Left ends at x = 360 and Right begins at 700, while Below
    // ends at y = -250 and Above begins at 330. That leaves an opening of 340 x 580 centred on
    // (530, 40). Each piece is anchored to a half of the screen, so the outer edges reach the
    // border at any shape while the opening stays put.
    const struct {
      const char* name;
      json anchorMin, anchorMax, anchoredPosition, sizeDelta;
    } pieces[] = {{"Left", {0, 0}, {0.5, 1}, {180, 0}, {360, 0}},
                  {"Right", {0.5, 0}, {1, 1}, {350, 0}, {-700, 0}},
                  {"Below", {0.5, 0}, {0.5, 0.5}, {530, -125}, {340, -250}},
                  {"Above", {0.5, 0.5}, {0.5, 1}, {530, 165}, {340, -330}}};
    for (const auto& piece : pieces) {
      SceneObject& o = make(piece.name, &backdrop);
      add<RectPlacement>(o, {{"anchorMin", piece.anchorMin},
                             {"anchorMax", piece.anchorMax},
                             {"anchoredPosition", piece.anchoredPosition},
                             {"sizeDelta", piece.sizeDelta}});
      add<Image>(o, {{"color", {0.02, 0.02, 0.03, 1}}});
    }
    json buttons = json::array();
    for (int k = 0; k < 7; ++k) {
      // Rows are 105 apart and 90 high, from 330 down to -300, which ends above the close button
      // at -420; an eighth row would run into it.
      SceneObject& b = button("NoteButton" + std::to_string(k), {0.5f, 0.5f}, {-465, 330.f - k * 105.f}, {380, 90},
                              "Note " + std::to_string(k), true, ui);
      // button() gives its labels size 40; these get a smaller one directly, as button() has no
      // parameter for it.
      b.placement().find("Label")->object().getComponent<Text>()->fontSize = 34;
      configure(*component<Image>(b), {{"color", {0.42, 0.33, 0.22, 1}}});
      json show = calls("NotesPanel/PanelUI/Page/Text", "SetText", "Text");
      // The first and only entry of the list gets the text to show, so a click writes this note's
      // text on the panel's page.
      show[0]["arg"] = "The text of note " + std::to_string(k) + ".";
      configure(*component<Button>(b), {{"onClick", show}});
      add<NotesSystem>(b, {{"defPos", "NotesShelf/Rest " + std::to_string(k)}, {"midPos", "NotesShelf/Show"}});
      buttons.push_back(b.path());
    }
    paperPage("Page", ui, {0.5f, 0.5f}, {40, 0}, {590, 960}, "Found notes are kept here.", 40, {110, 150});
    configure(*component<Button>(button("CloseNotesPanel", {0.5f, 0.5f}, {-465, -420}, {380, 100}, "Close", true, ui)),
              {{"onClick", calls("NotesPanel", "NotesClosed")}});
    // Straight down on the showing place; the note lands in the backdrop's opening.
    SceneObject& cam = object("PanelCamera", {2.7333f, -193.2823f, -3.1333f}, &p);
    cam.setActive(false);
    cam.placement().setLocalRotation(Quaternion::euler(90, 0, 0));
    add<Camera>(cam, {{"fieldOfView", 30},
                      {"nearClipPlane", 0.1},
                      {"farClipPlane", 12},
                      {"depth", 2},
                      {"clearFlags", "SolidColor"},
                      {"backgroundColor", {0.02, 0.02, 0.03, 1}},
                      {"showOutlines", false}});
    add<Animator>(p, {{"controller", "animation/notes_panel.controller.json"}});
    add<NoteInventory>(p, {{"isAnBtnPsd", true}, {"noteAnim", "NotesPanel"}, {"NotesButton", buttons}});

    // Placed on the HUD, which is made if missing, and connected at once, as the panel it opens
    // exists by now.
    SceneObject& notebook = button("NotebookButton", {0, 1}, {130, -340}, {200, 100}, "Notes", true, hud());
    configure(*component<Button>(notebook), {{"onClick", calls("NotesPanel", "NotesButtonPressed")}});
  }
  SceneObject& p = *notesPanel_;
  return {p, *component<Animator>(p), *component<NoteInventory>(p), *notesShelf_};
}

NoteParts SceneBuilder::note(const std::string& name, const std::string& which, Vector3 position, float yaw,
                             const std::string& text) {
  audioSource();
  // The note names the anchor, the overlay's text and the audio source by path, so they are made
  // here. The player is not: the anchor's path begins with "Player/Main Camera", and without
  // player() build() fails.
  noteAnchor();
  notesOverlay();
  SceneObject& o = make(name, nullptr);
  o.setTag("Interactable");
  o.placement().setLocalPosition(position);
  o.placement().setLocalRotation(Quaternion::euler(90, yaw, 0));
  add<SphereCollider>(o, {{"radius", 0.45}});
  add<Outline>(o, nullptr);
  InspectGameObj& trigger = add<InspectGameObj>(o, {{"inspectObjFunc", calls(name, "Inspect", "rotateNotes")}});
  json close = calls(name, "CollectNotes", "rotateNotes");
  // Closing makes two calls in this order, collect and then close. The [0] takes the single call
  // out of its own list; appending the list itself would nest it.
  close.push_back(calls(name, "CloseNotes", "rotateNotes")[0]);
  rotateNotes& note = add<rotateNotes>(o, {{"rotationRate", 0.7},
                                           {"isCollectibleButtonOn", false},
                                           {"notesObj", which},
                                           {"notePosTras", "Player/Main Camera/NoteAnchor"},
                                           {"notesText", "NotesOverlay/Page/Text"},
                                           {"n_Context", text},
                                           {"closeNoteButton", close},
                                           {"paperPick", "sounds/paper_pickup.ogg"},
                                           {"paperDiscard", "sounds/paper_discard.ogg"},
                                           {"singleAudioSource", "SingleAudioSource"},
                                           {"pitch", 1},
                                           {"volume", 0.9},
                                           {"target", name},
                                           {"notesPos", {0, 0, 0}},
                                           {"isNotRotatable", false}});
  SceneObject& sheet = make("Sheet", &o);
  // A thin child holding the sheet's shape. It has its own scale, so the sphere collider on the
  // note is not squashed by it.
  sheet.placement().setLocalScale({0.7f, 0.9f, 0.012f});
  return {o, trigger, note};
}

// ---- bringing it to life ----

void SceneBuilder::wire() {
  // The links between pieces that exist only when both were asked for.
  if (actionButtons_ && inventory_)
    reader_->read(*actionButtons_, {{"useItemButton", "InventoryPanel/PanelUI/UseItemButton"}});
  // The click list is read onto the button just before the paths are resolved, so it can still
  // name the panel.
  if (inventoryButton_ && inventory_)
    reader_->read(*inventoryButton_, {{"onClick", calls("InventoryPanel", "InvButtonPressed")}});
}

void SceneBuilder::build() {
  requireUnbuilt("build");
  // The order matters: wire() queues more paths, so it has to run before they are resolved. A
  // wrong path throws from resolveAll(), while nothing of this scene is in the world yet.
  wire();
  reader_->resolveAll();
  // Ranks fix the order of the kinds of roots however the test asked for them; being stable, the
  // sort keeps roots of one rank in the order they were made.
  std::stable_sort(roots_.begin(), roots_.end(), [](const Root& a, const Root& b) { return a.rank < b.rank; });
  // Depth first, as a scene file lists them.
  std::vector<std::shared_ptr<SceneObject>> order;
  // A parent goes into the list before its children, and a whole subtree before the next root.
  std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
    order.push_back(o.shared_from_this());
    for (int i = 0; i < o.placement().childCount(); ++i) visit(o.placement().child(i).object());
  };
  for (const Root& r : roots_) visit(*r.object);
  built_ = true;
  // Everything goes in as one batch, with links set and paths resolved, so no component comes to
  // life beside a half-built scene.
  world_.adopt(order);
  // The children's owners were needed only up to here. The root list is kept, and the reader still
  // refers to it.
  children_.clear();
}

}  // namespace hw::test
