#include "core/World.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "core/SceneLoader.h"

namespace hw {

namespace {
struct SystemEntry {
  const std::type_info* type;
  std::unique_ptr<WorldSystem> system;
};
constexpr uint32_t kNoWake = UINT32_MAX;
// A started sequence. Slots are reused; `order` (the start count) tells a reused slot from
// the one it was, and sequences due in one frame resume in that order.
struct SequenceSlot {
  Sequence::Handle handle;
  Behaviour* owner = nullptr;
  uint64_t order = 0;
  uint64_t startFrame = 0;  // the frame its current wait began in
  uint32_t wake = kNoWake;  // its place in the time-wait heap or the frame-wait list
  bool waitsForTime = false;
  bool used = false;
  bool dead = false;  // ended; the handle stays while its body still runs
};
struct TimeWait {
  double at;
  uint32_t slot;
};
struct DueSequence {
  uint64_t order;
  uint32_t slot;
};
struct DelayedDestroy {
  double at;
  std::shared_ptr<SceneObject> object;
  std::shared_ptr<Component> component;
};
}  // namespace

struct FirstFound {
  uint64_t members;  // World::State::members_ when it was found
  std::weak_ptr<Component> component;
  bool found;
};

struct World::State {
  std::vector<std::shared_ptr<SceneObject>> objects_;
  // Counts every change to what findFirst can see: objects and components coming and going,
  // objects turning active or inactive.
  uint64_t members_ = 0;
  std::unordered_map<std::type_index, FirstFound> firsts_;
  std::vector<SystemEntry> systems_;

  std::vector<Behaviour*> updateList_;
  std::vector<Behaviour*> updateAdds_;
  // Behaviours that may draw on screen, kept like the per-frame list.
  std::vector<Behaviour*> guiList_;
  std::vector<Behaviour*> guiAdds_;
  std::vector<Behaviour*> pendingStarts_;
  std::vector<Behaviour*> startBatch_;
  bool inUpdate_ = false;
  bool suspended_ = false;
  uint64_t updateStamp_ = 0;

  // Watched objects (or their ancestors) whose placement was written since the last hand-over.
  std::vector<SceneObject*> movedObjects_;

  std::vector<SequenceSlot> sequences_;
  std::vector<uint32_t> freeSequenceSlots_;
  uint64_t sequenceOrder_ = 0;
  // Seconds waits in a heap by their end, frame waits in a list: the sequence step looks only
  // at what is due, never at every waiting sequence. Each slot knows its place in them, so an
  // ended sequence leaves at once and neither holds more than the live sequences.
  std::vector<TimeWait> timeWaits_;
  std::vector<uint32_t> frameWaits_;
  std::vector<DueSequence> dueSequences_;
  std::vector<TimeWait> notYet_;
  std::vector<Sequence::Handle> runningSequences_;

  void placeWait(size_t i, TimeWait w) {
    timeWaits_[i] = w;
    sequences_[w.slot].wake = static_cast<uint32_t>(i);
  }
  void siftUp(size_t i) {
    TimeWait w = timeWaits_[i];
    while (i > 0) {
      size_t parent = (i - 1) / 2;
      if (!(w.at < timeWaits_[parent].at)) break;
      placeWait(i, timeWaits_[parent]);
      i = parent;
    }
    placeWait(i, w);
  }
  void siftDown(size_t i) {
    TimeWait w = timeWaits_[i];
    const size_t n = timeWaits_.size();
    for (;;) {
      size_t child = 2 * i + 1;
      if (child >= n) break;
      if (child + 1 < n && timeWaits_[child + 1].at < timeWaits_[child].at) ++child;
      if (!(timeWaits_[child].at < w.at)) break;
      placeWait(i, timeWaits_[child]);
      i = child;
    }
    placeWait(i, w);
  }
  void pushTimeWait(TimeWait w) {
    timeWaits_.push_back(w);
    siftUp(timeWaits_.size() - 1);
  }
  void removeTimeWait(size_t i) {
    sequences_[timeWaits_[i].slot].wake = kNoWake;
    TimeWait last = timeWaits_.back();
    timeWaits_.pop_back();
    if (i == timeWaits_.size()) return;
    placeWait(i, last);
    siftDown(i);
    siftUp(sequences_[last.slot].wake);
  }
  void removeFrameWait(size_t i) {
    sequences_[frameWaits_[i]].wake = kNoWake;
    uint32_t last = frameWaits_.back();
    frameWaits_.pop_back();
    if (i == frameWaits_.size()) return;
    frameWaits_[i] = last;
    sequences_[last].wake = static_cast<uint32_t>(i);
  }

  std::vector<std::shared_ptr<SceneObject>> destroyObjects_;
  std::vector<std::shared_ptr<Component>> destroyComponents_;
  std::vector<DelayedDestroy> delayedDestroys_;
  // Destroyed objects (with their components) and components destroyed on their own stay
  // here while Refs point at them, so those Refs read absent while plain fields stay
  // readable. Leaving the scene frees whatever is left.
  std::vector<std::shared_ptr<SceneObject>> graveObjects_;
  std::vector<std::shared_ptr<Component>> graveComponents_;

  std::unordered_set<uint64_t> notedFailures_;
  uint64_t serialCounter_ = 0;

  GameTime time_;
  ScreenSize screen_;
  std::function<double()> realtimeSource_;
  std::function<LocalDateTime()> dateSource_;
  Random random_;
  std::unique_ptr<Settings> settings_ = std::make_unique<Settings>("");
  std::unique_ptr<AppServices> app_ = std::make_unique<AppServices>();

  std::vector<std::string> buildList_;
  // Each build-list scene's own name, read from its file the first time a name is asked for.
  std::vector<std::string> buildNames_;
  int activeBuildIndex_ = -1;
  std::string activeSceneName_;
  std::shared_ptr<SceneData> activeScene_;
  std::shared_ptr<SceneData> pendingScene_;
  int pendingBuildIndex_ = -1;
  std::shared_ptr<SceneLoadHandle> backgroundLoad_;
  int backgroundBuildIndex_ = -1;
};

const char* momentName(Moment m) {
  static const char* names[] = {
      "awake",         "onEnable",      "onDisable",        "start",           "update",        "onTriggerEnter",
      "onTriggerStay", "onTriggerExit", "onCollisionEnter", "onCollisionExit", "onPointerDown", "onPointerUp",
      "onBeginDrag",   "onDrag",        "onEndDrag",        "onDeselect",      "onClick",       "onRenderImage",
      "onGUI",         "onDestroy",     "sequence",         "animation event", "call"};
  return names[static_cast<int>(m)];
}

World::World() : s_(std::make_unique<State>()) {}

World::~World() {
  // Sequence frames refer to their behaviours; end them before anything else goes.
  for (auto& s : s_->sequences_)
    if (s.used && s.handle) s.handle.destroy();
  s_->sequences_.clear();
  s_->systems_.clear();
}

// ---------------------------------------------------------------------------------------
// One frame. The order is the engine's contract with the game's behaviours; tests rely on it.
// ---------------------------------------------------------------------------------------
void World::frame(float deltaTime) {
  // 1. Advance time: constant for the whole frame; none while suspended.
  s_->time_.deltaTime = s_->suspended_ ? 0.0f : deltaTime;
  s_->time_.time += s_->time_.deltaTime;
  s_->time_.realtime = s_->realtimeSource_ ? s_->realtimeSource_() : s_->time_.time;

  // 2. Read input (device events or a script); then deliver queued service callbacks (ads)
  //    and advance background scene loads.
  runStage(FrameStage::Input);
  runStage(FrameStage::Callbacks);
  if (s_->backgroundLoad_ && !s_->backgroundLoad_->done_) {
    SceneLoadHandle& h = *s_->backgroundLoad_;
    if (!h.data_) {
      h.data_ = prepareScene(s_->backgroundBuildIndex_);
      if (h.data_) h.progress_ = 0.9f;
    } else if (h.allowSceneActivation && !s_->pendingScene_) {
      s_->pendingScene_ = h.data_;
      s_->pendingBuildIndex_ = s_->backgroundBuildIndex_;
    }
  }

  // 3. Pending starts, then the interface step: pointer routing, clicks, drags, selection.
  runPendingStarts();
  runStage(FrameStage::Interface);

  // 4. Physics step; pending starts again, so a behaviour copied last frame has started
  //    before its first contact; then trigger and collision moments.
  runStage(FrameStage::Physics);
  runPendingStarts();
  runStage(FrameStage::Contacts);

  // 5. Every-frame moments in creation order.
  runPendingStarts();
  updateBehaviours();

  // 6. Timed sequences whose wait is over.
  resumeSequences();

  // 7. Animation and cut-scenes, navigation agents, then audio (which applies the source
  //    settings as the behaviours left them).
  runStage(FrameStage::Animation);
  runStage(FrameStage::Navigation);
  runStage(FrameStage::Audio);

  // 8. End-of-frame destruction and scene switch.
  endOfFrame();

  // 9. Render: cameras by depth, image passes, interface. Destroyed objects are gone.
  runStage(FrameStage::Render);
  runStage(FrameStage::Overlay);
  runStage(FrameStage::Present);

  ++s_->time_.frameCount;
}

WorldSystem* World::systemOf(const std::type_info& type) const {
  // Within one program a type has one type_info: addresses first, and the name comparison
  // (a string compare for every system passed) only when they find nothing.
  for (auto& e : s_->systems_)
    if (e.type == &type) return e.system.get();
  for (auto& e : s_->systems_)
    if (*e.type == type) return e.system.get();
  return nullptr;
}

WorldSystem& World::addSystem(const std::type_info& type, std::unique_ptr<WorldSystem> system) {
  s_->systems_.push_back({&type, std::move(system)});
  return *s_->systems_.back().system;
}

void World::runStage(FrameStage s) {
  // Index loop: a stage may create another system.
  for (size_t i = 0; i < s_->systems_.size(); ++i) s_->systems_[i].system->stage(s);
}

void World::noteFailure(const Component& c, Moment m, const char* what) {
  uint64_t key = c.serial() * 32 + static_cast<uint64_t>(m);
  if (!s_->notedFailures_.insert(key).second) return;
  std::string where = c.owner_ ? c.owner_->path() : std::string("?");
  diagnostic("[" + where + "] " + c.typeName() + "." + momentName(m) + " failed: " + what);
}

// ---- plain state ----

const std::vector<std::shared_ptr<SceneObject>>& World::objects() const { return s_->objects_; }
bool World::inUpdateStep() const { return s_->inUpdate_; }
uint64_t World::nextSerial() { return ++s_->serialCounter_; }
const GameTime& World::time() const { return s_->time_; }
void World::setSuspended(bool suspended) { s_->suspended_ = suspended; }
bool World::suspended() const { return s_->suspended_; }
void World::setRealtimeSource(std::function<double()> source) { s_->realtimeSource_ = std::move(source); }
void World::setLocalDateTimeSource(std::function<LocalDateTime()> source) { s_->dateSource_ = std::move(source); }
Random& World::random() { return s_->random_; }
Settings& World::settings() { return *s_->settings_; }
void World::setSettings(std::unique_ptr<Settings> settings) { s_->settings_ = std::move(settings); }
AppServices& World::app() { return *s_->app_; }
void World::setAppServices(std::unique_ptr<AppServices> app) { s_->app_ = std::move(app); }
ScreenSize& World::screen() { return s_->screen_; }
const ScreenSize& World::screen() const { return s_->screen_; }
const std::vector<std::string>& World::buildList() const { return s_->buildList_; }
int World::activeSceneBuildIndex() const { return s_->activeBuildIndex_; }
const std::string& World::activeSceneName() const { return s_->activeSceneName_; }

// ---- objects ----

SceneObject& World::createObject(std::string name) {
  auto o = std::make_shared<SceneObject>(*this, std::move(name));
  SceneObject& ref = *o;
  registerObject(std::move(o));
  return ref;
}

bool World::firstKnown(const std::type_info& type, std::shared_ptr<Component>& found) const {
  auto it = s_->firsts_.find(type);
  if (it == s_->firsts_.end() || it->second.members != s_->members_) return false;
  if (!it->second.found) return true;
  found = it->second.component.lock();
  return found != nullptr;
}

void World::keepFirst(const std::type_info& type, const std::shared_ptr<Component>& c) const {
  s_->firsts_[type] = FirstFound{s_->members_, c, c != nullptr};
}

void World::membersChanged() { ++s_->members_; }

void World::registerObject(std::shared_ptr<SceneObject> o) {
  membersChanged();
  o->registered_ = true;
  SceneObject& ref = *o;
  s_->objects_.push_back(std::move(o));
  Placement* p = ref.placement_.parent_;
  bool active = ref.activeSelf_ && (!p || p->owner_->activeInHierarchy_);
  if (active) setHierarchyActive(ref, true);
}

void World::adopt(std::vector<std::shared_ptr<SceneObject>>& built) {
  membersChanged();
  // Every object exists and can be found before the first creation moment runs.
  for (auto& o : built) {
    o->registered_ = true;
    s_->objects_.push_back(o);
  }
  for (auto& o : built) {
    Placement* p = o->placement_.parent_;
    o->activeInHierarchy_ = o->activeSelf_ && (!p || p->owner_->activeInHierarchy_);
  }
  for (auto& o : built)
    if (o->activeInHierarchy_ && !o->destroyed_)
      for (size_t i = 0; i < o->components_.size(); ++i) bringToLife(*o->components_[i]);
}

void World::componentAttached(Component& c) {
  membersChanged();
  if (c.owner_->activeInHierarchy_) bringToLife(c);
}

void World::bringToLife(Component& c) {
  if (c.destroyed_) return;
  auto* b = c.asBehaviour();
  if (!c.awoken_) {
    c.awoken_ = true;
    if (b) {
      s_->updateAdds_.push_back(b);
      s_->guiAdds_.push_back(b);
    }
    guard(c, Moment::Awake, [&] { c.awake(); });
  }
  if (c.enabled_ && c.isActiveAndEnabled()) {
    if (b && s_->inUpdate_) b->enabledInUpdateStamp_ = s_->updateStamp_;
    guard(c, Moment::OnEnable, [&] { c.onEnable(); });
    if (b) queueStart(*b);
  }
}

void World::setHierarchyActive(SceneObject& o, bool active) {
  if (!o.registered_ || o.destroyed_ || o.activeInHierarchy_ == active) return;
  membersChanged();
  o.activeInHierarchy_ = active;
  if (active) {
    for (size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) bringToLife(*o.components_[i]);
  } else {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.awoken_ && c.enabled_ && !c.destroyed_) guard(c, Moment::OnDisable, [&] { c.onDisable(); });
      if (auto* b = c.asBehaviour()) endSequencesOf(*b);
    }
  }
  // Children take their list first: a moment above may have re-parented one.
  for (size_t i = 0; i < o.placement_.children_.size(); ++i) {
    SceneObject& child = *o.placement_.children_[i]->owner_;
    if (child.activeSelf_) setHierarchyActive(child, active && o.activeInHierarchy_);
  }
}

void World::componentEnabledChanged(Component& c, bool enabled) {
  if (!c.awoken_ || !c.owner_->activeInHierarchy_) return;
  auto* b = c.asBehaviour();
  if (enabled) {
    if (b && s_->inUpdate_) b->enabledInUpdateStamp_ = s_->updateStamp_;
    guard(c, Moment::OnEnable, [&] { c.onEnable(); });
    if (b) queueStart(*b);
  } else {
    guard(c, Moment::OnDisable, [&] { c.onDisable(); });
  }
}

void World::queueStart(Behaviour& b) {
  if (b.started_ || b.startQueued_) return;
  b.startQueued_ = true;
  s_->pendingStarts_.push_back(&b);
}

void World::runPendingStarts() {
  while (!s_->pendingStarts_.empty()) {
    s_->startBatch_.swap(s_->pendingStarts_);
    std::sort(s_->startBatch_.begin(), s_->startBatch_.end(),
              [](Behaviour* a, Behaviour* b) { return a->serial_ < b->serial_; });
    for (Behaviour* b : s_->startBatch_) {
      b->startQueued_ = false;
      runPendingStart(*b);
    }
    s_->startBatch_.clear();
  }
}

// Moves the behaviours waiting in `adds` into `list`, which stays in creation order (serials
// are unique, so the sort needs no buffer and no frame allocates).
void World::joinInCreationOrder(std::vector<Behaviour*>& list, std::vector<Behaviour*>& adds) {
  if (adds.empty()) return;
  auto bySerial = [](Behaviour* a, Behaviour* b) { return a->serial_ < b->serial_; };
  bool ordered = list.empty() || adds.front()->serial_ > list.back()->serial_;
  list.insert(list.end(), adds.begin(), adds.end());
  adds.clear();
  if (!ordered || !std::is_sorted(list.begin(), list.end(), bySerial)) std::sort(list.begin(), list.end(), bySerial);
}

void World::runPendingStart(Behaviour& b) {
  if (b.started_ || !b.isActiveAndEnabled()) return;
  // A start that fails still counts as done.
  b.started_ = true;
  guard(b, Moment::Start, [&] { b.start(); });
}

void World::updateBehaviours() {
  State& st = *s_;
  joinInCreationOrder(st.updateList_, st.updateAdds_);
  st.inUpdate_ = true;
  const uint64_t stamp = ++st.updateStamp_;
  bool idleFound = false;
  // Index loop: behaviours created during the step wait in updateAdds_ for the next frame.
  for (size_t i = 0; i < st.updateList_.size(); ++i) {
    Behaviour* b = st.updateList_[i];
    if (!b->hasUpdate_ || b->destroyed_) {
      idleFound = true;
      continue;
    }
    if (!b->started_ || !b->isActiveAndEnabled() || b->enabledInUpdateStamp_ == stamp) continue;
    guard(*b, Moment::Update, [b] { b->update(); });
  }
  st.inUpdate_ = false;
  if (idleFound) std::erase_if(st.updateList_, [](Behaviour* b) { return !b->hasUpdate_ || b->destroyed_; });
}

// ---- watched placements ----

namespace {
constexpr uint8_t kWatched = 1;       // a system follows this object
constexpr uint8_t kWatchedBelow = 2;  // and maybe one of its descendants
constexpr uint8_t kMoveListed = 4;    // in movedObjects_
}  // namespace

void World::watchPlacement(SceneObject& o) {
  o.watch_ |= kWatched;
  for (Placement* p = o.placement_.parent_; p; p = p->parent_) p->owner_->watch_ |= kWatchedBelow;
}

void World::placementMoved(SceneObject& o) {
  if (o.watch_ & kMoveListed) return;
  o.watch_ |= kMoveListed;
  s_->movedObjects_.push_back(&o);
}

void World::takeMovedObjects(std::vector<SceneObject*>& out) {
  out.clear();
  out.swap(s_->movedObjects_);
  for (SceneObject* o : out) o->watch_ &= static_cast<uint8_t>(~kMoveListed);
}

void World::runGuiMoments() {
  State& st = *s_;
  joinInCreationOrder(st.guiList_, st.guiAdds_);
  bool idleFound = false;
  // Index loop: behaviours created by a moment wait in guiAdds_ for the next frame.
  for (size_t i = 0; i < st.guiList_.size(); ++i) {
    Behaviour* b = st.guiList_[i];
    if (!b->hasGUI_ || b->destroyed_) {
      idleFound = true;
      continue;
    }
    deliver(*b, Moment::GUI, [b] { b->onGUI(); });
    if (!b->hasGUI_) idleFound = true;
  }
  if (idleFound) std::erase_if(st.guiList_, [](Behaviour* b) { return !b->hasGUI_ || b->destroyed_; });
}

// ---- destruction ----

void World::destroy(SceneObject& object, float delay) {
  if (object.destroyed_ || object.destroyPending_) return;
  if (delay > 0) {
    s_->delayedDestroys_.push_back({s_->time_.time + delay, object.shared_from_this(), nullptr});
    return;
  }
  object.destroyPending_ = true;
  s_->destroyObjects_.push_back(object.shared_from_this());
}

void World::destroy(Component& component, float delay) {
  if (component.destroyed_ || component.destroyPending_) return;
  if (delay > 0) {
    s_->delayedDestroys_.push_back({s_->time_.time + delay, nullptr, component.shared_from_this()});
    return;
  }
  component.destroyPending_ = true;
  s_->destroyComponents_.push_back(component.shared_from_this());
}

void World::finalDestroy(Component& c) {
  if (c.destroyed_) return;
  if (c.awoken_ && c.enabled_ && c.owner_->activeInHierarchy_) guard(c, Moment::OnDisable, [&] { c.onDisable(); });
  if (c.awoken_) guard(c, Moment::Destroy, [&] { c.onDestroy(); });
  if (auto* b = c.asBehaviour()) endSequencesOf(*b);
  membersChanged();
  c.destroyed_ = true;
}

void World::finalDestroy(SceneObject& o) {
  if (o.destroyed_) return;
  // Children it has now go with it; one re-parented elsewhere earlier in the frame survives.
  std::vector<Placement*> children = o.placement_.children_;
  for (Placement* child : children) finalDestroy(*child->owner_);
  for (size_t i = 0; i < o.components_.size(); ++i) finalDestroy(*o.components_[i]);
  membersChanged();
  o.destroyed_ = true;
  o.activeInHierarchy_ = false;
  if (o.placement_.parent_) std::erase(o.placement_.parent_->children_, &o.placement_);
  o.placement_.parent_ = nullptr;
  o.placement_.children_.clear();
}

void World::endOfFrame() {
  for (auto& d : s_->delayedDestroys_)
    if (s_->time_.time >= d.at - 1e-9) {
      if (d.object) destroy(*d.object);
      if (d.component) destroy(*d.component);
      d.object.reset();
      d.component.reset();
    }
  std::erase_if(s_->delayedDestroys_, [](const DelayedDestroy& d) { return !d.object && !d.component; });

  // onDestroy moments may destroy more; keep going until nothing is left.
  bool any = false;
  while (!s_->destroyComponents_.empty() || !s_->destroyObjects_.empty()) {
    any = true;
    auto comps = std::move(s_->destroyComponents_);
    s_->destroyComponents_.clear();
    for (auto& c : comps) {
      finalDestroy(*c);
      // A component of a destroyed object stays with it, in the object's grave.
      if (c->owner_ && !c->owner_->destroyed_) {
        std::erase(c->owner_->components_, c);
        c->owner_ = nullptr;  // the object may go long before the component
        s_->graveComponents_.push_back(std::move(c));
      }
    }
    auto objs = std::move(s_->destroyObjects_);
    s_->destroyObjects_.clear();
    for (auto& o : objs) finalDestroy(*o);
  }
  if (any) {
    // Every destroyed object goes to the grave, children destroyed with their parent too.
    for (auto& o : s_->objects_)
      if (o->destroyed_) s_->graveObjects_.push_back(o);
    std::erase_if(s_->objects_, [](const std::shared_ptr<SceneObject>& o) { return o->destroyed_; });
    // Nothing may point at a destroyed behaviour once its memory can go.
    auto gone = [](Behaviour* b) { return b->destroyed_; };
    std::erase_if(s_->updateList_, gone);
    std::erase_if(s_->updateAdds_, gone);
    std::erase_if(s_->guiList_, gone);
    std::erase_if(s_->guiAdds_, gone);
    std::erase_if(s_->pendingStarts_, gone);
    std::erase_if(s_->movedObjects_, [](SceneObject* o) { return o->destroyed_; });
  }
  freeGraves();

  if (s_->pendingScene_) {
    auto data = std::move(s_->pendingScene_);
    s_->pendingScene_.reset();
    try {
      switchScene(std::move(data), s_->pendingBuildIndex_);
    } catch (const SceneError& e) {
      diagnostic(e.what());  // the old scene stays
    }
  }
}

void World::freeGraves() {
  if (s_->graveObjects_.empty() && s_->graveComponents_.empty()) return;
  // Freeing one grave drops the Refs its components held, which may free another: repeat
  // until a pass frees nothing.
  auto unreferenced = [](const std::shared_ptr<SceneObject>& o) {
    if (o->refs_) return false;
    for (auto& c : o->components_)
      if (c->refs_) return false;
    return true;
  };
  auto unreferencedComponent = [](const std::shared_ptr<Component>& c) { return c->refs_ == 0; };
  for (size_t before = SIZE_MAX; before != s_->graveObjects_.size() + s_->graveComponents_.size();) {
    before = s_->graveObjects_.size() + s_->graveComponents_.size();
    std::erase_if(s_->graveComponents_, unreferencedComponent);
    std::erase_if(s_->graveObjects_, unreferenced);
  }
}

size_t World::graveCount() const { return s_->graveObjects_.size() + s_->graveComponents_.size(); }

// ---- finding ----

Ref<SceneObject> World::find(const std::string& name) const {
  for (auto& o : s_->objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->name_ == name) return Ref<SceneObject>(o);
  return {};
}

Ref<SceneObject> World::findWithTag(const std::string& tag) const {
  for (auto& o : s_->objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag_ == tag) return Ref<SceneObject>(o);
  return {};
}

void World::findAllWithTag(const std::string& tag, std::vector<Ref<SceneObject>>& out) const {
  for (auto& o : s_->objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag_ == tag) out.emplace_back(o);
}

Ref<SceneObject> World::findPath(const std::string& path) const {
  std::string first = path.substr(0, path.find('/'));
  for (auto& o : s_->objects_) {
    if (o->destroyed_ || o->placement_.parent_ || o->name_ != first) continue;
    if (first.size() == path.size()) return Ref<SceneObject>(o);
    if (Placement* p = o->placement_.find(path.substr(first.size() + 1))) return Ref<SceneObject>(p->owner_);
  }
  return {};
}

// ---- templates ----

SceneObject& World::instantiate(const Template& t) {
  auto built = buildTemplate(*this, t);
  SceneObject& root = *built.front();
  adopt(built);
  return root;
}

SceneObject& World::instantiate(const Template& t, Vector3 position) {
  auto built = buildTemplate(*this, t);
  SceneObject& root = *built.front();
  root.placement_.setPosition(position);
  adopt(built);
  return root;
}

SceneObject& World::instantiate(const Template& t, Vector3 position, Quaternion rotation) {
  auto built = buildTemplate(*this, t);
  SceneObject& root = *built.front();
  root.placement_.setPosition(position);
  root.placement_.setRotation(rotation);
  adopt(built);
  return root;
}

// ---- sequences ----

void World::startSequence(Behaviour& owner, Sequence seq) {
  if (!owner.alive() || !owner.owner_ || !owner.owner_->activeInHierarchy_)
    throw MissingReferenceError("a sequence cannot start: the object \"" +
                                (owner.owner_ ? owner.owner_->path() : std::string("?")) + "\" is inactive");
  State& st = *s_;
  Sequence::Handle h = seq.release();
  h.promise().world = this;
  uint32_t index;
  if (!st.freeSequenceSlots_.empty()) {
    index = st.freeSequenceSlots_.back();
    st.freeSequenceSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(st.sequences_.size());
    st.sequences_.emplace_back();
    // The wait lists never hold more than the slots: sized with them, steady frames do not
    // allocate.
    if (st.dueSequences_.capacity() < st.sequences_.capacity()) {
      const size_t n = st.sequences_.capacity();
      st.timeWaits_.reserve(n);
      st.frameWaits_.reserve(n);
      st.dueSequences_.reserve(n);
      st.notYet_.reserve(n);
    }
  }
  SequenceSlot& fresh = st.sequences_[index];
  fresh = {};
  fresh.handle = h;
  fresh.owner = &owner;
  fresh.order = ++st.sequenceOrder_;
  fresh.used = true;
  ++owner.liveSequences_;
  // The body runs at once, up to its first wait.
  st.runningSequences_.push_back(h);
  h.resume();
  st.runningSequences_.pop_back();
  SequenceSlot& slot = st.sequences_[index];
  if (slot.dead) {
    freeSequenceSlot(index);
    return;
  }
  if (h.done()) {
    std::exception_ptr failure = h.promise().failure;
    --owner.liveSequences_;
    freeSequenceSlot(index);
    if (failure) std::rethrow_exception(failure);
    return;
  }
  scheduleSequence(index);
}

void World::scheduleSequence(uint32_t index) {
  State& st = *s_;
  SequenceSlot& slot = st.sequences_[index];
  const auto& p = slot.handle.promise();
  slot.startFrame = p.startFrame;
  slot.waitsForTime = p.waitsForTime;
  if (p.waitsForTime) {
    st.pushTimeWait({p.resumeAt, index});
  } else {
    slot.wake = static_cast<uint32_t>(st.frameWaits_.size());
    st.frameWaits_.push_back(index);
  }
}

void World::freeSequenceSlot(uint32_t index) {
  State& st = *s_;
  SequenceSlot& slot = st.sequences_[index];
  if (slot.wake != kNoWake) {
    if (slot.waitsForTime)
      st.removeTimeWait(slot.wake);
    else
      st.removeFrameWait(slot.wake);
  }
  if (slot.handle) slot.handle.destroy();
  slot = {};
  st.freeSequenceSlots_.push_back(index);
}

void World::endSequencesOf(Behaviour& owner) {
  if (owner.liveSequences_ == 0) return;
  for (uint32_t i = 0; i < s_->sequences_.size(); ++i) {
    SequenceSlot& s = s_->sequences_[i];
    if (!s.used || s.dead || s.owner != &owner) continue;
    s.dead = true;
    --owner.liveSequences_;
    // A running one is freed when its step returns.
    bool running =
        std::find(s_->runningSequences_.begin(), s_->runningSequences_.end(), s.handle) != s_->runningSequences_.end();
    if (!running) freeSequenceSlot(i);
  }
}

size_t World::liveSequenceCount() const {
  return static_cast<size_t>(std::count_if(s_->sequences_.begin(), s_->sequences_.end(),
                                           [](const SequenceSlot& s) { return s.used && !s.dead; }));
}

void World::resumeSequences() {
  State& st = *s_;
  const uint64_t frame = st.time_.frameCount;
  const double now = st.time_.time;
  // Due: the wait began in an earlier frame and is over (frame waits after one frame).
  st.dueSequences_.clear();
  size_t kept = 0;
  for (uint32_t i : st.frameWaits_) {
    SequenceSlot& s = st.sequences_[i];
    if (s.startFrame < frame) {
      s.wake = kNoWake;
      st.dueSequences_.push_back({s.order, i});
    } else {
      s.wake = static_cast<uint32_t>(kept);
      st.frameWaits_[kept++] = i;
    }
  }
  st.frameWaits_.resize(kept);
  while (!st.timeWaits_.empty() && now >= st.timeWaits_.front().at - 1e-9) {
    TimeWait w = st.timeWaits_.front();
    st.removeTimeWait(0);
    const SequenceSlot& s = st.sequences_[w.slot];
    if (s.startFrame < frame)
      st.dueSequences_.push_back({s.order, w.slot});
    else
      st.notYet_.push_back(w);  // begun in this frame: over by the clock, yet not before the next
  }
  for (const TimeWait& w : st.notYet_) st.pushTimeWait(w);
  st.notYet_.clear();
  if (st.dueSequences_.empty()) return;
  std::sort(st.dueSequences_.begin(), st.dueSequences_.end(),
            [](const DueSequence& a, const DueSequence& b) { return a.order < b.order; });

  for (const DueSequence& d : st.dueSequences_) {
    {
      const SequenceSlot& slot = st.sequences_[d.slot];
      if (!slot.used || slot.order != d.order || slot.dead) continue;  // ended by an earlier one
    }
    Sequence::Handle h = st.sequences_[d.slot].handle;
    st.runningSequences_.push_back(h);
    h.resume();
    st.runningSequences_.pop_back();
    // Index again: the step may have started sequences, and the list may have moved.
    SequenceSlot& slot = st.sequences_[d.slot];
    if (slot.dead) {
      // Ended while it ran (its object was deactivated from inside it).
      freeSequenceSlot(d.slot);
    } else if (h.done()) {
      if (std::exception_ptr failure = h.promise().failure) {
        try {
          std::rethrow_exception(failure);
        } catch (const std::exception& e) {
          noteFailure(*slot.owner, Moment::Sequence, e.what());
        }
      }
      --st.sequences_[d.slot].owner->liveSequences_;
      freeSequenceSlot(d.slot);
    } else {
      scheduleSequence(d.slot);
    }
  }
}

// ---- time ----

LocalDateTime World::localDateTime() const {
  if (s_->dateSource_) return s_->dateSource_();
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// ---- scenes ----

void World::setBuildList(std::vector<std::string> files) {
  s_->buildList_ = std::move(files);
  s_->buildNames_.clear();
}

int World::buildIndexOf(const std::string& sceneName) const {
  if (s_->buildNames_.size() != s_->buildList_.size()) {
    s_->buildNames_.clear();
    for (const std::string& f : s_->buildList_) {
      // A file that cannot be read keeps its file name; loading it reports the fault.
      size_t slash = f.find_last_of('/');
      std::string stem = f.substr(slash == std::string::npos ? 0 : slash + 1);
      std::string name = stem.substr(0, stem.find('.'));
      try {
        name = parseSceneFile(assets::resolve(f))->name;
      } catch (const SceneError&) {
      }
      s_->buildNames_.push_back(name);
    }
  }
  for (size_t i = 0; i < s_->buildNames_.size(); ++i)
    if (s_->buildNames_[i] == sceneName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<SceneData> World::prepareScene(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= s_->buildList_.size()) {
    diagnostic("no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
               std::to_string(s_->buildList_.size()) + ")");
    return nullptr;
  }
  try {
    return parseSceneFile(assets::resolve(s_->buildList_[static_cast<size_t>(buildIndex)]));
  } catch (const SceneError& e) {
    diagnostic(e.what());
    return nullptr;
  }
}

void World::loadScene(int buildIndex) {
  if (auto data = prepareScene(buildIndex)) {
    s_->pendingScene_ = std::move(data);
    s_->pendingBuildIndex_ = buildIndex;
  }
}

void World::loadScene(const std::string& sceneName) {
  int index = buildIndexOf(sceneName);
  if (index < 0) {
    diagnostic("no scene named \"" + sceneName + "\" in the build list");
    return;
  }
  loadScene(index);
}

std::shared_ptr<SceneLoadHandle> World::loadSceneInBackground(int buildIndex) {
  if (s_->backgroundLoad_ && !s_->backgroundLoad_->done_) return s_->backgroundLoad_;
  s_->backgroundLoad_ = std::make_shared<SceneLoadHandle>();
  s_->backgroundBuildIndex_ = buildIndex;
  return s_->backgroundLoad_;
}

std::shared_ptr<SceneLoadHandle> World::loadSceneInBackground(const std::string& sceneName) {
  int index = buildIndexOf(sceneName);
  if (index < 0) diagnostic("no scene named \"" + sceneName + "\" in the build list");
  return loadSceneInBackground(index);
}

void World::loadSceneNow(const std::string& file, int buildIndex) { enterScene(buildSceneFile(file), buildIndex); }

BuiltScene World::buildSceneFile(const std::string& file) {
  assets::ReadingAhead ahead;  // the scene's models parsed from the moment its text names them
  BuiltScene scene{parseSceneFile(file, &ahead), {}};
  scene.objects = buildScene(*this, *scene.data, &ahead);
  // Built, the objects' JSON is read no more (templates keep trees of their own): it goes
  // here, on the thread that built it, not beside the first frame.
  scene.data->document = nlohmann::json();
  return scene;
}

void World::switchScene(std::shared_ptr<SceneData> data, int buildIndex) {
  // Build first: a broken scene changes nothing.
  std::vector<std::shared_ptr<SceneObject>> built = buildScene(*this, *data);
  data->document = nlohmann::json();
  enterScene({std::move(data), std::move(built)}, buildIndex);
}

void World::enterScene(BuiltScene scene, int buildIndex) {
  std::shared_ptr<SceneData> data = std::move(scene.data);
  std::vector<std::shared_ptr<SceneObject>>& built = scene.objects;

  // The old scene goes, except kept objects; its sequences end with it.
  // Index loop: a destroyed moment may create objects.
  for (size_t i = 0; i < s_->objects_.size(); ++i) {
    SceneObject& o = *s_->objects_[i];
    if (!o.placement_.parent_ && !o.kept_ && !o.destroyed_) finalDestroy(o);
  }
  for (auto& o : s_->objects_)
    if (o->destroyed_) s_->graveObjects_.push_back(o);
  std::erase_if(s_->objects_, [](const std::shared_ptr<SceneObject>& o) { return o->destroyed_; });
  s_->destroyObjects_.clear();
  s_->destroyComponents_.clear();
  std::erase_if(s_->delayedDestroys_, [](const DelayedDestroy& d) {
    return (d.object && d.object->destroyed_) || (d.component && d.component->destroyed_);
  });

  // Nothing may point at the old scene's behaviours once their memory goes.
  auto gone = [](Behaviour* b) { return b->destroyed_; };
  std::erase_if(s_->updateList_, gone);
  std::erase_if(s_->updateAdds_, gone);
  std::erase_if(s_->guiList_, gone);
  std::erase_if(s_->guiAdds_, gone);
  std::erase_if(s_->pendingStarts_, gone);
  std::erase_if(s_->movedObjects_, [](SceneObject* o) { return o->destroyed_; });
  for (auto& s : s_->systems_) s.system->sceneSwitched();
  s_->graveObjects_.clear();
  s_->graveComponents_.clear();
  s_->notedFailures_.clear();

  if (s_->backgroundLoad_ && s_->backgroundLoad_->data_ == data) {
    s_->backgroundLoad_->progress_ = 1.0f;
    s_->backgroundLoad_->done_ = true;
    s_->backgroundLoad_->data_.reset();
  }
  s_->activeBuildIndex_ = buildIndex;
  s_->activeSceneName_ = data->name;
  s_->activeScene_ = data;
  s_->time_.sceneStartTime = s_->time_.time;
  adopt(built);
}

}  // namespace hw
