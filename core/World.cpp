#include "core/World.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/SceneLoader.h"

namespace hw {

const char* momentName(Moment m) {
  static const char* names[] = {
      "awake",         "onEnable",      "onDisable",        "start",           "update",        "onTriggerEnter",
      "onTriggerStay", "onTriggerExit", "onCollisionEnter", "onCollisionExit", "onPointerDown", "onPointerUp",
      "onBeginDrag",   "onDrag",        "onEndDrag",        "onDeselect",      "onClick",       "onRenderImage",
      "onGUI",         "onDestroy",     "sequence",         "animation event", "call"};
  return names[static_cast<int>(m)];
}

World::World() : settings_(std::make_unique<Settings>("")), app_(std::make_unique<AppServices>()) {}

World::~World() {
  // Sequence frames refer to their behaviours; end them before anything else goes.
  for (auto& s : sequences_)
    if (s.handle) s.handle.destroy();
  sequences_.clear();
  systems_.clear();
}

// ---------------------------------------------------------------------------------------
// One frame. The order is the engine's contract with the game's behaviours; tests rely on it.
// ---------------------------------------------------------------------------------------
void World::frame(float deltaTime) {
  // 1. Advance time: constant for the whole frame; none while suspended.
  time_.deltaTime = suspended_ ? 0.0f : deltaTime;
  time_.time += time_.deltaTime;
  time_.realtime = realtimeSource_ ? realtimeSource_() : time_.time;

  // 2. Read input (device events or a script); then deliver queued service callbacks (ads)
  //    and advance background scene loads.
  runStage(FrameStage::Input);
  runStage(FrameStage::Callbacks);
  if (backgroundLoad_ && !backgroundLoad_->done_) {
    SceneLoadHandle& h = *backgroundLoad_;
    if (!h.data_) {
      h.data_ = prepareScene(backgroundBuildIndex_);
      if (h.data_) h.progress_ = 0.9f;
    } else if (h.allowSceneActivation && !pendingScene_) {
      pendingScene_ = h.data_;
      pendingBuildIndex_ = backgroundBuildIndex_;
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

  ++time_.frameCount;
}

void World::runStage(FrameStage s) {
  // Index loop: a stage may create another system.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->stage(s);
}

void World::noteFailure(const Component& c, Moment m, const char* what) {
  uint64_t key = c.serial() * 32 + static_cast<uint64_t>(m);
  if (!notedFailures_.insert(key).second) return;
  std::string where = c.owner_ ? c.owner_->path() : std::string("?");
  diagnostic("[" + where + "] " + c.typeName() + "." + momentName(m) + " failed: " + what);
}

// ---- objects ----

SceneObject& World::createObject(std::string name) {
  auto o = std::make_shared<SceneObject>(*this, std::move(name));
  SceneObject& ref = *o;
  registerObject(std::move(o));
  return ref;
}

void World::registerObject(std::shared_ptr<SceneObject> o) {
  o->registered_ = true;
  SceneObject& ref = *o;
  objects_.push_back(std::move(o));
  Placement* p = ref.placement_.parent_;
  bool active = ref.activeSelf_ && (!p || p->owner_->activeInHierarchy_);
  if (active) setHierarchyActive(ref, true);
}

void World::adopt(std::vector<std::shared_ptr<SceneObject>>& built) {
  // Every object exists and can be found before the first creation moment runs.
  for (auto& o : built) {
    o->registered_ = true;
    objects_.push_back(o);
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
  if (c.owner_->activeInHierarchy_) bringToLife(c);
}

void World::bringToLife(Component& c) {
  if (c.destroyed_) return;
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!c.awoken_) {
    c.awoken_ = true;
    if (b) updateAdds_.push_back(b);
    guard(c, Moment::Awake, [&] { c.awake(); });
  }
  if (c.enabled_ && c.isActiveAndEnabled()) {
    if (b && inUpdate_) b->enabledInUpdateStamp_ = updateStamp_;
    guard(c, Moment::OnEnable, [&] { c.onEnable(); });
    if (b) queueStart(*b);
  }
}

void World::setHierarchyActive(SceneObject& o, bool active) {
  if (!o.registered_ || o.destroyed_ || o.activeInHierarchy_ == active) return;
  o.activeInHierarchy_ = active;
  if (active) {
    for (size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) bringToLife(*o.components_[i]);
  } else {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.awoken_ && c.enabled_ && !c.destroyed_) guard(c, Moment::OnDisable, [&] { c.onDisable(); });
      if (auto* b = dynamic_cast<Behaviour*>(&c)) endSequencesOf(*b);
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
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (enabled) {
    if (b && inUpdate_) b->enabledInUpdateStamp_ = updateStamp_;
    guard(c, Moment::OnEnable, [&] { c.onEnable(); });
    if (b) queueStart(*b);
  } else {
    guard(c, Moment::OnDisable, [&] { c.onDisable(); });
  }
}

void World::queueStart(Behaviour& b) {
  if (b.started_ || b.startQueued_) return;
  b.startQueued_ = true;
  pendingStarts_.push_back(&b);
}

void World::runPendingStarts() {
  while (!pendingStarts_.empty()) {
    startBatch_.swap(pendingStarts_);
    std::sort(startBatch_.begin(), startBatch_.end(),
              [](Behaviour* a, Behaviour* b) { return a->serial_ < b->serial_; });
    for (Behaviour* b : startBatch_) {
      b->startQueued_ = false;
      runPendingStart(*b);
    }
    startBatch_.clear();
  }
}

void World::runPendingStart(Behaviour& b) {
  if (b.started_ || !b.isActiveAndEnabled()) return;
  // A start that fails still counts as done.
  b.started_ = true;
  guard(b, Moment::Start, [&] { b.start(); });
}

void World::updateBehaviours() {
  if (!updateAdds_.empty()) {
    bool ordered = updateList_.empty() || updateAdds_.front()->serial_ > updateList_.back()->serial_;
    updateList_.insert(updateList_.end(), updateAdds_.begin(), updateAdds_.end());
    updateAdds_.clear();
    if (!ordered || !std::is_sorted(updateList_.begin(), updateList_.end(),
                                    [](Behaviour* a, Behaviour* b) { return a->serial_ < b->serial_; }))
      std::sort(updateList_.begin(), updateList_.end(),
                [](Behaviour* a, Behaviour* b) { return a->serial_ < b->serial_; });
  }
  inUpdate_ = true;
  ++updateStamp_;
  bool idleFound = false;
  // Index loop: behaviours created during the step wait in updateAdds_ for the next frame.
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Behaviour* b = updateList_[i];
    if (!b->hasUpdate_ || b->destroyed_) {
      idleFound = true;
      continue;
    }
    if (!b->started_ || !b->isActiveAndEnabled() || b->enabledInUpdateStamp_ == updateStamp_) continue;
    guard(*b, Moment::Update, [b] { b->update(); });
  }
  inUpdate_ = false;
  if (idleFound) std::erase_if(updateList_, [](Behaviour* b) { return !b->hasUpdate_ || b->destroyed_; });
}

// ---- destruction ----

void World::destroy(SceneObject& object, float delay) {
  if (object.destroyed_ || object.destroyPending_) return;
  if (delay > 0) {
    delayedDestroys_.push_back({time_.time + delay, object.shared_from_this(), nullptr});
    return;
  }
  object.destroyPending_ = true;
  destroyObjects_.push_back(object.shared_from_this());
}

void World::destroy(Component& component, float delay) {
  if (component.destroyed_ || component.destroyPending_) return;
  if (delay > 0) {
    delayedDestroys_.push_back({time_.time + delay, nullptr, component.shared_from_this()});
    return;
  }
  component.destroyPending_ = true;
  destroyComponents_.push_back(component.shared_from_this());
}

void World::finalDestroy(Component& c) {
  if (c.destroyed_) return;
  if (c.awoken_ && c.enabled_ && c.owner_->activeInHierarchy_) guard(c, Moment::OnDisable, [&] { c.onDisable(); });
  if (c.awoken_) guard(c, Moment::Destroy, [&] { c.onDestroy(); });
  if (auto* b = dynamic_cast<Behaviour*>(&c)) endSequencesOf(*b);
  c.destroyed_ = true;
}

void World::finalDestroy(SceneObject& o) {
  if (o.destroyed_) return;
  // Children it has now go with it; one re-parented elsewhere earlier in the frame survives.
  std::vector<Placement*> children = o.placement_.children_;
  for (Placement* child : children) finalDestroy(*child->owner_);
  for (size_t i = 0; i < o.components_.size(); ++i) finalDestroy(*o.components_[i]);
  o.destroyed_ = true;
  o.activeInHierarchy_ = false;
  if (o.placement_.parent_) std::erase(o.placement_.parent_->children_, &o.placement_);
  o.placement_.parent_ = nullptr;
  o.placement_.children_.clear();
}

void World::endOfFrame() {
  for (auto& d : delayedDestroys_)
    if (time_.time >= d.at - 1e-9) {
      if (d.object) destroy(*d.object);
      if (d.component) destroy(*d.component);
      d.object.reset();
      d.component.reset();
    }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object && !d.component; });

  // onDestroy moments may destroy more; keep going until nothing is left.
  bool any = false;
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    any = true;
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& c : comps) {
      finalDestroy(*c);
      if (c->owner_ && !c->owner_->destroyed_) std::erase(c->owner_->components_, c);
      graveComponents_.push_back(std::move(c));
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& o : objs) {
      finalDestroy(*o);
      graveObjects_.push_back(std::move(o));
    }
  }
  if (any) std::erase_if(objects_, [](const std::shared_ptr<SceneObject>& o) { return o->destroyed_; });

  if (pendingScene_) {
    auto data = std::move(pendingScene_);
    pendingScene_.reset();
    try {
      switchScene(std::move(data), pendingBuildIndex_);
    } catch (const SceneError& e) {
      diagnostic(e.what());  // the old scene stays
    }
  }
}

// ---- finding ----

SceneObject* World::find(const std::string& name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->name_ == name) return o.get();
  return nullptr;
}

SceneObject* World::findWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag_ == tag) return o.get();
  return nullptr;
}

void World::findAllWithTag(const std::string& tag, std::vector<SceneObject*>& out) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag_ == tag) out.push_back(o.get());
}

SceneObject* World::findPath(const std::string& path) const {
  std::string first = path.substr(0, path.find('/'));
  for (auto& o : objects_) {
    if (o->destroyed_ || o->placement_.parent_ || o->name_ != first) continue;
    if (first.size() == path.size()) return o.get();
    if (Placement* p = o->placement_.find(path.substr(first.size() + 1))) return p->owner_;
  }
  return nullptr;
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
  Sequence::Handle h = seq.release();
  h.promise().world = this;
  sequences_.push_back({h, &owner, false});
  ++owner.liveSequences_;
  size_t index = sequences_.size() - 1;
  // The body runs at once, up to its first wait.
  runningSequences_.push_back(h);
  h.resume();
  runningSequences_.pop_back();
  SequenceSlot& slot = sequences_[index];
  if (slot.dead) {
    if (slot.handle) slot.handle.destroy();
    slot.handle = {};
    return;
  }
  if (h.done()) {
    std::exception_ptr failure = h.promise().failure;
    h.destroy();
    slot.handle = {};
    slot.dead = true;
    --owner.liveSequences_;
    if (failure) std::rethrow_exception(failure);
  }
}

void World::endSequencesOf(Behaviour& owner) {
  if (owner.liveSequences_ == 0) return;
  for (auto& s : sequences_) {
    if (s.dead || s.owner != &owner) continue;
    s.dead = true;
    --owner.liveSequences_;
    bool running = std::find(runningSequences_.begin(), runningSequences_.end(), s.handle) != runningSequences_.end();
    if (!running) {
      s.handle.destroy();
      s.handle = {};
    }
  }
}

size_t World::liveSequenceCount() const {
  return static_cast<size_t>(
      std::count_if(sequences_.begin(), sequences_.end(), [](const SequenceSlot& s) { return !s.dead; }));
}

void World::resumeSequences() {
  const size_t n = sequences_.size();
  bool anyDead = false;
  for (size_t i = 0; i < n; ++i) {
    if (sequences_[i].dead) {
      anyDead = true;
      continue;
    }
    Sequence::Handle h = sequences_[i].handle;
    auto& p = h.promise();
    bool due = p.startFrame < time_.frameCount &&
               (p.waitsForTime ? time_.time >= p.resumeAt - 1e-9 : time_.frameCount >= p.resumeFrame);
    if (!due) continue;
    runningSequences_.push_back(h);
    h.resume();
    runningSequences_.pop_back();
    SequenceSlot& slot = sequences_[i];
    if (slot.dead) {
      // Ended while it ran (its object was deactivated from inside it).
      if (slot.handle) slot.handle.destroy();
      slot.handle = {};
      anyDead = true;
    } else if (h.done()) {
      if (p.failure) {
        try {
          std::rethrow_exception(p.failure);
        } catch (const std::exception& e) {
          noteFailure(*slot.owner, Moment::Sequence, e.what());
        }
      }
      h.destroy();
      slot.handle = {};
      slot.dead = true;
      --slot.owner->liveSequences_;
      anyDead = true;
    }
  }
  if (anyDead) std::erase_if(sequences_, [](const SequenceSlot& s) { return s.dead && !s.handle; });
}

// ---- time ----

LocalDateTime World::localDateTime() const {
  if (dateSource_) return dateSource_();
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// ---- scenes ----

void World::setBuildList(std::vector<std::string> files) {
  buildList_ = std::move(files);
  buildNames_.clear();
}

int World::buildIndexOf(const std::string& sceneName) const {
  if (buildNames_.size() != buildList_.size()) {
    buildNames_.clear();
    for (const std::string& f : buildList_) {
      // A file that cannot be read keeps its file name; loading it reports the fault.
      size_t slash = f.find_last_of('/');
      std::string stem = f.substr(slash == std::string::npos ? 0 : slash + 1);
      std::string name = stem.substr(0, stem.find('.'));
      try {
        name = parseSceneFile(assets::resolve(f))->name;
      } catch (const SceneError&) {
      }
      buildNames_.push_back(name);
    }
  }
  for (size_t i = 0; i < buildNames_.size(); ++i)
    if (buildNames_[i] == sceneName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<SceneData> World::prepareScene(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
    diagnostic("no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
               std::to_string(buildList_.size()) + ")");
    return nullptr;
  }
  try {
    return parseSceneFile(assets::resolve(buildList_[static_cast<size_t>(buildIndex)]));
  } catch (const SceneError& e) {
    diagnostic(e.what());
    return nullptr;
  }
}

void World::loadScene(int buildIndex) {
  if (auto data = prepareScene(buildIndex)) {
    pendingScene_ = std::move(data);
    pendingBuildIndex_ = buildIndex;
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
  if (backgroundLoad_ && !backgroundLoad_->done_) return backgroundLoad_;
  backgroundLoad_ = std::make_shared<SceneLoadHandle>();
  backgroundBuildIndex_ = buildIndex;
  return backgroundLoad_;
}

std::shared_ptr<SceneLoadHandle> World::loadSceneInBackground(const std::string& sceneName) {
  int index = buildIndexOf(sceneName);
  if (index < 0) diagnostic("no scene named \"" + sceneName + "\" in the build list");
  return loadSceneInBackground(index);
}

void World::loadSceneNow(const std::string& file, int buildIndex) { switchScene(parseSceneFile(file), buildIndex); }

void World::switchScene(std::shared_ptr<SceneData> data, int buildIndex) {
  // Build first: a broken scene changes nothing.
  std::vector<std::shared_ptr<SceneObject>> built = buildScene(*this, *data);

  // The old scene goes, except kept objects; its sequences end with it.
  // Index loop: a destroyed moment may create objects.
  for (size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    if (!o.placement_.parent_ && !o.kept_ && !o.destroyed_) finalDestroy(o);
  }
  for (auto& o : objects_)
    if (o->destroyed_) graveObjects_.push_back(o);
  std::erase_if(objects_, [](const std::shared_ptr<SceneObject>& o) { return o->destroyed_; });
  destroyObjects_.clear();
  destroyComponents_.clear();
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) {
    return (d.object && d.object->destroyed_) || (d.component && d.component->destroyed_);
  });

  // Nothing may point at the old scene's behaviours once their memory goes.
  auto gone = [](Behaviour* b) { return b->destroyed_; };
  std::erase_if(updateList_, gone);
  std::erase_if(updateAdds_, gone);
  std::erase_if(pendingStarts_, gone);
  std::erase_if(sequences_, [](const SequenceSlot& s) { return s.dead && !s.handle; });
  for (auto& s : systems_) s.system->sceneSwitched();
  graveObjects_.clear();
  graveComponents_.clear();
  notedFailures_.clear();

  if (backgroundLoad_ && backgroundLoad_->data_ == data) {
    backgroundLoad_->progress_ = 1.0f;
    backgroundLoad_->done_ = true;
    backgroundLoad_->data_.reset();
  }
  activeBuildIndex_ = buildIndex;
  activeSceneName_ = data->name;
  activeScene_ = data;
  time_.sceneStartTime = time_.time;
  adopt(built);
}

}  // namespace hw
