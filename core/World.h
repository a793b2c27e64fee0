// The world: every live scene object, the frame, the engine systems, time, random numbers,
// scene switching and the application's services.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/AppServices.h"
#include "core/Assets.h"
#include "core/Clock.h"
#include "core/Component.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Sequence.h"
#include "core/Settings.h"

namespace hw {

// The points of a frame at which engine systems run (see World::frame for the order).
// Render draws the cameras and image passes, Overlay the interface on top, Present shows the
// finished picture (or keeps it for a screenshot).
enum class FrameStage {
  Input,
  Callbacks,
  Interface,
  Physics,
  Contacts,
  Animation,
  Navigation,
  Audio,
  Render,
  Overlay,
  Present
};

// Which moment a guarded call belongs to, for diagnostics.
enum class Moment {
  Awake,
  OnEnable,
  OnDisable,
  Start,
  Update,
  TriggerEnter,
  TriggerStay,
  TriggerExit,
  CollisionEnter,
  CollisionExit,
  PointerDown,
  PointerUp,
  BeginDrag,
  Drag,
  EndDrag,
  Deselect,
  Click,
  RenderImage,
  GUI,
  Destroy,
  Sequence,
  Animation,
  Other
};
const char* momentName(Moment m);

// An engine facility's per-world part (physics world, audio mixer, renderer...). Created on
// first use through World::system<T>(); its stage() runs at the frame's fixed points.
class WorldSystem {
 public:
  explicit WorldSystem(World& world) : world_(world) {}
  virtual ~WorldSystem() = default;
  virtual void stage(FrameStage) {}
  // Called after the old scene's objects are gone and before the new scene loads.
  virtual void sceneSwitched() {}
  World& world() const { return world_; }

 private:
  World& world_;
};

struct SceneData;  // a parsed scene file (SceneLoader.h)

// A scene file read and its objects built, none of them alive yet (World::buildSceneFile).
struct BuiltScene {
  std::shared_ptr<SceneData> data;
  std::vector<std::shared_ptr<SceneObject>> objects;
};

// The screen in pixels: set by the platform (window size, virtual size when headless) or a
// script, read by input, interface and cameras alike.
struct ScreenSize {
  int width = 1280, height = 720;
};

// A background scene load: progress stops at exactly 0.9 while activation is forbidden.
class SceneLoadHandle {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class World;
  float progress_ = 0;
  bool done_ = false;
  int framesPreparing_ = 0;
  std::shared_ptr<SceneData> data_;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects ----
  // A new active root object; its components come to life as they are added.
  SceneObject& createObject(std::string name);
  // Destroyed at the end of this frame (or after `delay` seconds); children go with it.
  void destroy(SceneObject& object, float delay = 0);
  void destroy(Component& component, float delay = 0);
  // Copies a template, active at once at the given placement, with creation and enabled
  // moments run inside this call. Throws SceneError for a broken template.
  SceneObject& instantiate(const Template& t, Vector3 position, Quaternion rotation);
  SceneObject& instantiate(const Template& t);
  // Uses the rotation stored in the template.
  SceneObject& instantiate(const Template& t, Vector3 position);

  // Finders see active objects only (kept objects included), in creation order. What they
  // do not find is an absent Ref: `find("X")->...` fails the step instead of crashing.
  Ref<SceneObject> find(const std::string& name) const;
  Ref<SceneObject> findWithTag(const std::string& tag) const;
  void findAllWithTag(const std::string& tag, std::vector<Ref<SceneObject>>& out) const;
  // The first component of type T on an active object, enabled or not.
  // The answer is kept per type until an object or component comes, goes or changes activity.
  template <class T>
  Ref<T> findFirst() const {
    std::shared_ptr<Component> found;
    if (firstKnown(typeid(T), found)) return found ? Ref<T>(std::dynamic_pointer_cast<T>(found)) : Ref<T>();
    for (auto& o : objects())
      if (o->activeInHierarchy() && !o->destroyed_)
        for (auto& c : o->components_)
          if (auto p = std::dynamic_pointer_cast<T>(c); p && c->alive()) {
            keepFirst(typeid(T), c);
            return Ref<T>(p);
          }
    keepFirst(typeid(T), nullptr);
    return {};
  }
  template <class T>
  void findAll(std::vector<Ref<T>>& out, bool includeInactive = false) const {
    for (auto& o : objects())
      if ((includeInactive || o->activeInHierarchy()) && !o->destroyed_)
        for (auto& c : o->components_)
          if (auto p = std::dynamic_pointer_cast<T>(c); p && c->alive()) out.emplace_back(p);
  }
  // Every registered object in creation order, active or not.
  const std::vector<std::shared_ptr<SceneObject>>& objects() const;
  // A root object by path "Root/Child" (inactive objects included), or absent.
  Ref<SceneObject> findPath(const std::string& path) const;

  // ---- the frame ----
  // Runs one whole frame with the given duration (see the order in World.cpp).
  void frame(float deltaTime);
  // Runs `f` as moment `m` of `c`: a missing reference or an index out of range ends only
  // this call, noted once per behaviour and moment on the diagnostics stream.
  template <class F>
  bool guard(const Component& c, Moment m, F&& f) {
    try {
      f();
      return true;
    } catch (const std::exception& e) {
      noteFailure(c, m, e.what());
      return false;
    }
  }
  // Delivers a moment to a behaviour if it is enabled on an active object, after its start.
  template <class F>
  void deliver(Behaviour& b, Moment m, F&& f) {
    if (!b.isActiveAndEnabled()) return;
    runPendingStart(b);
    if (!b.isActiveAndEnabled()) return;
    guard(b, m, std::forward<F>(f));
  }
  // Runs the start moment of every enabled behaviour on an active object that has none yet.
  void runPendingStarts();
  bool inUpdateStep() const;

  // ---- systems ----
  template <class T>
  T& system() {
    if (WorldSystem* s = systemOf(typeid(T))) return static_cast<T&>(*s);
    return static_cast<T&>(addSystem(typeid(T), std::make_unique<T>(*this)));
  }
  template <class T>
  T* findSystem() const {
    return static_cast<T*>(systemOf(typeid(T)));
  }

  // ---- time, random, settings, services ----
  const GameTime& time() const;
  // While suspended (the app is in the background: the window lost focus or is minimised)
  // frames still run, with a duration of zero from the next frame on, so game time, waits,
  // physics and animation stand still and nothing jumps when play returns.
  void setSuspended(bool suspended);
  bool suspended() const;
  // Headless runs script real time too, so runs repeat bit for bit.
  void setRealtimeSource(std::function<double()> source);
  LocalDateTime localDateTime() const;
  void setLocalDateTimeSource(std::function<LocalDateTime()> source);
  Random& random();
  Settings& settings();
  void setSettings(std::unique_ptr<Settings> s);
  AppServices& app();
  ScreenSize& screen();
  const ScreenSize& screen() const;
  void setAppServices(std::unique_ptr<AppServices> a);

  // ---- scenes ----
  // The build list: scene files relative to the content folder, index 0 first.
  void setBuildList(std::vector<std::string> files);
  const std::vector<std::string>& buildList() const;
  int buildIndexOf(const std::string& sceneName) const;
  // Loads a scene file now, replacing the current scene (kept objects survive). Throws
  // SceneError and changes nothing when the file is malformed.
  void loadSceneNow(const std::string& file, int buildIndex = -1);
  // loadSceneNow in two steps, so the first may run on another thread (the window opening
  // meanwhile on this one): reading and building touches none of the world's live objects,
  // only its serial numbers and the asset cache, so nothing else may create objects or load
  // assets until it returns. Throws SceneError. enterScene then replaces the current scene.
  BuiltScene buildSceneFile(const std::string& file);
  void enterScene(BuiltScene scene, int buildIndex);
  // Switches at the end of this frame.
  void loadScene(int buildIndex);
  void loadScene(const std::string& sceneName);
  // Prepares in the background; while allowSceneActivation is false progress stays at 0.9.
  // A second request while one runs is ignored and returns the running handle.
  std::shared_ptr<SceneLoadHandle> loadSceneInBackground(int buildIndex);
  std::shared_ptr<SceneLoadHandle> loadSceneInBackground(const std::string& sceneName);
  int activeSceneBuildIndex() const;
  const std::string& activeSceneName() const;

  // ---- for the engine's own use ----
  // A system that follows `o`'s world placement (physics, for its colliders) watches it:
  // every later write to its placement or an ancestor's lists the written object, once,
  // until takeMovedObjects hands the list over. Only objects alive now are handed over.
  // Watching again after a re-parent marks the new ancestors.
  void watchPlacement(SceneObject& o);
  void takeMovedObjects(std::vector<SceneObject*>& out);
  // The onGUI moments of every behaviour that draws on screen, in creation order (the
  // renderer calls this at Present).
  void runGuiMoments();
  void startSequence(Behaviour& owner, Sequence seq);
  void endSequencesOf(Behaviour& owner);
  size_t liveSequenceCount() const;
  // Registers objects built by the scene loader and brings them to life in creation order.
  void adopt(std::vector<std::shared_ptr<SceneObject>>& built);
  uint64_t nextSerial();
  // Graves still in memory because Refs point at them: destroyed objects (each with its
  // components) and components destroyed on their own.
  size_t graveCount() const;

 private:
  friend class SceneObject;
  friend class Component;
  friend class Placement;

  // Everything else the world keeps; defined in World.cpp, so changing it recompiles only
  // the world.
  struct State;

  WorldSystem* systemOf(const std::type_info& type) const;
  WorldSystem& addSystem(const std::type_info& type, std::unique_ptr<WorldSystem> system);
  void runStage(FrameStage s);
  void updateBehaviours();
  void resumeSequences();
  void scheduleSequence(uint32_t slot);
  void freeSequenceSlot(uint32_t slot);
  void endOfFrame();
  void freeGraves();
  void switchScene(std::shared_ptr<SceneData> data, int buildIndex);
  // findFirst's kept answers; `found` is empty for a type known to be absent.
  bool firstKnown(const std::type_info& type, std::shared_ptr<Component>& found) const;
  void keepFirst(const std::type_info& type, const std::shared_ptr<Component>& c) const;
  void membersChanged();
  void noteFailure(const Component& c, Moment m, const char* what);

  // Lifecycle plumbing used by SceneObject and Component.
  void registerObject(std::shared_ptr<SceneObject> o);
  void componentAttached(Component& c);
  void setHierarchyActive(SceneObject& o, bool active);
  void bringToLife(Component& c);
  void placementMoved(SceneObject& o);
  void componentEnabledChanged(Component& c, bool enabled);
  void queueStart(Behaviour& b);
  void runPendingStart(Behaviour& b);
  static void joinInCreationOrder(std::vector<Behaviour*>& list, std::vector<Behaviour*>& adds);
  void finalDestroy(SceneObject& o);
  void finalDestroy(Component& c);
  std::shared_ptr<SceneData> prepareScene(int buildIndex);

  std::unique_ptr<State> s_;
};

}  // namespace hw
