#include <gtest/gtest.h>

#include "core/SceneLoader.h"
#include "tests/core/Recorder.h"

using namespace hw;
using hw::test::MomentLog;
using hw::test::record;
using hw::test::Recorder;

namespace {
constexpr float kDt = 1.0f / 60;

size_t indexOf(const MomentLog& log, const std::string& line) {
  for (size_t i = 0; i < log.lines.size(); ++i)
    if (log.lines[i] == line) return i;
  return SIZE_MAX;
}
}  // namespace

TEST(Lifecycle, CreationMomentsOfAllObjectsPrecedeEveryStartAndStartPrecedesUpdate) {
  World w;
  MomentLog log;
  auto built = std::vector<std::shared_ptr<SceneObject>>{std::make_shared<SceneObject>(w, "A"),
                                                         std::make_shared<SceneObject>(w, "B")};
  record(*built[0], log, "A");
  record(*built[1], log, "B");
  w.adopt(built);
  w.frame(kDt);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"A.awake@0", "A.enable@0", "B.awake@0", "B.enable@0", "A.start@0",
                                                 "B.start@0", "A.update@0", "B.update@0"}));
}

// Which moments a behaviour receives, by how it begins; frame numbers show when.
TEST(Lifecycle, MomentsByStartingState) {
  struct Case {
    const char* name;
    bool objectActive, behaviourEnabled;
    std::vector<std::string> afterTwoFrames;
  };
  const Case cases[] = {
      {"active and enabled", true, true, {"R.awake@0", "R.enable@0", "R.start@0", "R.update@0", "R.update@1"}},
      {"disabled behaviour: created, never started", true, false, {"R.awake@0"}},
      {"inactive object: nothing at all", false, true, {}},
  };
  for (const Case& c : cases) {
    World w;
    MomentLog log;
    auto o = std::make_shared<SceneObject>(w, "O");
    o->setActive(c.objectActive);
    Recorder& r = record(*o, log, "R");
    r.setEnabled(c.behaviourEnabled);
    std::vector<std::shared_ptr<SceneObject>> built{o};
    w.adopt(built);
    w.frame(kDt);
    w.frame(kDt);
    EXPECT_EQ(log.lines, c.afterTwoFrames) << c.name;
  }
}

TEST(Lifecycle, EnabledOrActivatedDuringTheStepActsFromTheNextFrame) {
  World w;
  MomentLog log;
  SceneObject& late = w.createObject("Late");
  late.setActive(false);
  Recorder& lateRec = record(late, log, "Late");
  SceneObject& off = w.createObject("Off");
  Recorder& offRec = record(off, log, "Off");
  offRec.setEnabled(false);

  SceneObject& driver = w.createObject("Driver");
  Recorder& d = record(driver, log, "Driver");
  d.onUpdate = [&](Recorder&) {
    if (w.time().frameCount == 1) {
      late.setActive(true);  // creation and enabled moments run inside this call
      offRec.setEnabled(true);
      EXPECT_TRUE(log.has("Late.awake@1"));
      EXPECT_TRUE(log.has("Late.enable@1"));
    }
  };
  // A behaviour earlier in the order disables one later in it: no update for it that frame.
  SceneObject& victim = w.createObject("Victim");
  Recorder& v = record(victim, log, "Victim");
  d.onStart = [&](Recorder&) {};
  d.onUpdate = [&, inner = d.onUpdate](Recorder& self) {
    inner(self);
    if (w.time().frameCount == 2) v.setEnabled(false);
  };

  for (int i = 0; i < 4; ++i) w.frame(kDt);
  EXPECT_FALSE(log.has("Late.update@1"));
  EXPECT_FALSE(log.has("Off.update@1"));
  EXPECT_LT(indexOf(log, "Late.start@2"), indexOf(log, "Late.update@2"));
  EXPECT_TRUE(log.has("Off.start@2"));
  EXPECT_TRUE(log.has("Victim.update@1"));
  EXPECT_FALSE(log.has("Victim.update@2"));
  EXPECT_EQ(lateRec.updates, 2);
}

TEST(Lifecycle, RedundantEnableAndActivateRaiseNothing) {
  World w;
  MomentLog log;
  SceneObject& o = w.createObject("O");
  Recorder& r = record(o, log, "R");
  w.frame(kDt);
  log.clear();
  r.setEnabled(true);
  o.setActive(true);
  o.setActive(false);
  o.setActive(false);
  r.setEnabled(false);  // already stopped by the deactivation: its disable ran once
  EXPECT_EQ(log.lines, (std::vector<std::string>{"R.disable@1"}));
  r.setEnabled(true);
  o.setActive(true);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"R.disable@1", "R.enable@1"}));
}

TEST(Lifecycle, FindersSeeActiveObjectsInCreationOrderAndDisabledBehaviours) {
  World w;
  MomentLog log;
  SceneObject& a = w.createObject("Same");
  a.setTag("T");
  SceneObject& b = w.createObject("Same");
  b.setTag("T");
  SceneObject& c = w.createObject("Hidden");
  c.setTag("T");
  c.setActive(false);
  Recorder& disabled = record(b, log, "B");
  disabled.setEnabled(false);

  EXPECT_EQ(w.find("Same"), &a);
  EXPECT_EQ(w.find("Hidden"), nullptr);
  std::vector<Ref<SceneObject>> tagged;
  w.findAllWithTag("T", tagged);
  EXPECT_EQ(tagged, (std::vector<Ref<SceneObject>>{a, b}));
  EXPECT_EQ(w.findFirst<Recorder>().get(), &disabled);
  a.setActive(false);
  EXPECT_EQ(w.findWithTag("T"), &b);
  EXPECT_EQ(w.findPath("Hidden"), &c);  // paths see inactive objects
}

TEST(Lifecycle, AFailingStartCountsAsDoneAndAFailingUpdateFailsOnlyThatStep) {
  World w;
  diagnostics().capture(true);
  MomentLog log;
  SceneObject& o = w.createObject("O");
  Recorder& r = record(o, log, "R");
  int starts = 0, reached = 0;
  Ref<SceneObject> missing;
  std::vector<int> tooShort(2);
  r.onStart = [&](Recorder&) {
    ++starts;
    missing->setActive(true);  // throws: never set
    ++reached;
  };
  r.onUpdate = [&](Recorder&) {
    (void)at(tooShort, 3);  // index out of range: this step fails
    ++reached;
  };
  SceneObject& other = w.createObject("Other");
  Recorder& fine = record(other, log, "Fine");
  for (int i = 0; i < 3; ++i) w.frame(kDt);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(reached, 0);
  EXPECT_EQ(r.updates, 3);
  EXPECT_EQ(fine.updates, 3);
  // One note per behaviour and moment, on the diagnostics stream only.
  EXPECT_EQ(diagnostics().lines().size(), 2u);
  diagnostics().capture(false);
  diagnostics().clear();
}

TEST(Lifecycle, ComponentAddedToALiveObjectComesToLifeInsideTheCall) {
  World w;
  MomentLog log;
  SceneObject& o = w.createObject("O");
  w.frame(kDt);
  record(o, log, "R");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"R.awake@1", "R.enable@1"}));
  w.frame(kDt);
  EXPECT_TRUE(log.has("R.start@1"));
  EXPECT_TRUE(log.has("R.update@1"));
}

// A copy of a template is alive inside the copy call: its creation and enabled moments have
// run; its start waits for the next pending-start point, before its first every-frame moment.
TEST(Lifecycle, ATemplateCopyComesToLifeInsideTheCopyCall) {
  World w;
  auto data = parseSceneText(R"({"templates": {"Drop": {"name": "Drop", "components": [{"type": "Recorder",
      "label": "Drop"}]}}, "objects": []})",
                             "drop.json");
  w.frame(kDt);
  MomentLog log;
  Recorder::sceneLog = &log;
  SceneObject& copy = w.instantiate(*data->findTemplate("Drop"), {1, 2, 3}, Quaternion::identity());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Drop.awake@1", "Drop.enable@1"}));
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_EQ(copy.placement().position(), Vector3(1, 2, 3));
  w.frame(kDt);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Drop.awake@1", "Drop.enable@1", "Drop.start@1", "Drop.update@1"}));
  Recorder::sceneLog = nullptr;
  // A raw quaternion handed to a copy is normalised: (-90, 0, 0, 0) is a half turn about x.
  SceneObject& turned = w.instantiate(*data->findTemplate("Drop"), {}, Quaternion(-90, 0, 0, 0));
  Vector3 up = turned.placement().up();
  EXPECT_NEAR(up.y, -1.0f, 1e-5f);
  EXPECT_NEAR(Quaternion::dot(turned.placement().rotation(), turned.placement().rotation()), 1.0f, 1e-5f);
}

// A started behaviour switched back on during the every-frame step (its own enabling, its
// object's or a parent's activation) gets no every-frame moment until the next frame, even
// when it was off only for an instant within the step; switched after its turn, it has had
// its moment already.
TEST(Lifecycle, ABehaviourSwitchedBackOnDuringTheStepWaitsForTheNextFrame) {
  struct Case {
    const char* name;
    bool targetFirst;  // the target comes before the switching behaviour in the order
    std::function<void(SceneObject& parent, Recorder& target, uint64_t frame)> change;
    std::vector<uint64_t> updates;
  };
  const Case cases[] = {
      {"disabled and enabled again in one step",
       false,
       [](SceneObject&, Recorder& t, uint64_t f) {
         if (f == 2) {
           t.setEnabled(false);
           t.setEnabled(true);
         }
       },
       {0, 1, 3}},
      {"enabled a frame after being disabled",
       false,
       [](SceneObject&, Recorder& t, uint64_t f) {
         if (f == 1) t.setEnabled(false);
         if (f == 2) t.setEnabled(true);
       },
       {0, 3}},
      {"object deactivated and activated again in one step",
       false,
       [](SceneObject&, Recorder& t, uint64_t f) {
         if (f == 2) {
           t.object().setActive(false);
           t.object().setActive(true);
         }
       },
       {0, 1, 3}},
      {"parent activated a frame after being deactivated",
       false,
       [](SceneObject& p, Recorder&, uint64_t f) {
         if (f == 1) p.setActive(false);
         if (f == 2) p.setActive(true);
       },
       {0, 3}},
      {"switched after its turn",
       true,
       [](SceneObject&, Recorder& t, uint64_t f) {
         if (f == 2) {
           t.setEnabled(false);
           t.setEnabled(true);
         }
       },
       {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    World w;
    MomentLog log;
    SceneObject& parent = w.createObject("Parent");
    SceneObject& child = w.createObject("Target");
    child.placement().setParent(&parent.placement());
    SceneObject& switcherObject = w.createObject("Switcher");
    // The order is the behaviours' creation order.
    Recorder* target = c.targetFirst ? &record(child, log, "T") : nullptr;
    Recorder& switcher = record(switcherObject, log, "S");
    if (!target) target = &record(child, log, "T");
    switcher.onUpdate = [&](Recorder&) { c.change(parent, *target, w.time().frameCount); };
    for (int i = 0; i < 4; ++i) w.frame(kDt);
    std::vector<uint64_t> updates;
    for (const std::string& l : log.lines)
      if (l.rfind("T.update@", 0) == 0) updates.push_back(std::stoull(l.substr(9)));
    EXPECT_EQ(updates, c.updates) << c.name;
    EXPECT_EQ(log.count("T.start"), 1u) << c.name;
  }
}
