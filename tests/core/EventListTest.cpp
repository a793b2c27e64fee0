/*
 * Checks that event lists written in scene text are tied to named operations on other objects and
 * run as written. A registered component offers an operation for each kind of argument and logs
 * each call as text, so a single comparison covers order and arguments together. Scene text is
 * parsed, built and adopted by the world before a list is invoked. Malformed calls are refused
 * during that loading, while a target destroyed later is passed over when the list runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/FieldCodecs.h"
#include "core/SceneLoader.h"
#include "core/World.h"

namespace hw {

// A small component with one operation of every argument kind.
struct Switchboard : Behaviour {
  // Filled on the component that receives the call, not on the one whose list is invoked.
  std::vector<std::string> calls;
  EventList onUse;
  void Ping() { calls.push_back("Ping"); }
  void SetOn(bool v) { calls.push_back(std::string("SetOn ") + (v ? "true" : "false")); }
  void SetLevel(int v) { calls.push_back("SetLevel " + std::to_string(v)); }
  // std::to_string prints six decimals, so 0.5 is logged as "SetVolume 0.500000".
  void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  void Target(Ref<SceneObject> o) { calls.push_back("Target " + (o ? o->name() : std::string("none"))); }
  // Logs first and then throws through an empty reference, so the log proves the operation was
  // entered.
  void Fail() {
    calls.push_back("Fail");
    Ref<SceneObject> none;
    none->setActive(false);
  }
};

// The names given here are the ones the scene texts below use as "type", as "op" and as the key of
// the list.
HW_REGISTER(Switchboard) {
  t.field("onUse", &Switchboard::onUse);
  t.op("Ping", &Switchboard::Ping).op("SetOn", &Switchboard::SetOn).op("SetLevel", &Switchboard::SetLevel);
  t.op("SetVolume", &Switchboard::SetVolume).op("Say", &Switchboard::Say).op("Target", &Switchboard::Target);
  t.op("Fail", &Switchboard::Fail);
}

}  // namespace hw

using namespace hw;

namespace {
// The returned objects are in the order of the text, which lets the tests pick them by index.
std::vector<std::shared_ptr<SceneObject>> load(World& w, const std::string& text) {
  auto data = parseSceneText(text, "test.json");
  auto built = buildScene(w, *data);
  w.adopt(built);
  return built;
}
}  // namespace

TEST(EventLists, CallsRunInOrderWithTheirArgumentsAndSkipDestroyedTargets) {
  World w;
  auto built = load(w, R"({"objects": [
    {"name": "Panel", "components": [{"type": "Switchboard", "onUse": [
      {"target": "Board", "op": "Ping"},
      {"target": "Board", "type": "Switchboard", "op": "SetOn", "arg": true},
      {"target": "Board", "op": "SetLevel", "arg": 2},
      {"target": "Board", "op": "SetVolume", "arg": 0.5},
      {"target": "Board", "op": "Say", "arg": "Unlocked"},
      {"target": "Board", "op": "Target", "arg": "Panel"},
      {"target": "Gone", "op": "Ping"}
    ]}]},
    {"name": "Board", "components": [{"type": "Switchboard", "enabled": false}]},
    {"name": "Gone", "components": [{"type": "Switchboard"}]}
  ]})");
  Switchboard& panel = *built[0]->getComponent<Switchboard>();
  Switchboard& board = *built[1]->getComponent<Switchboard>();
  Switchboard& gone = *built[2]->getComponent<Switchboard>();
  // Destruction takes effect at the end of a frame, so one has to run before the list is invoked;
  // otherwise the last entry would still find its target alive.
  w.destroy(*built[2]);
  w.frame(1.0f / 60);
  panel.onUse.invoke();
  // A disabled target still runs its operations.
  EXPECT_EQ(board.calls, (std::vector<std::string>{"Ping", "SetOn true", "SetLevel 2", "SetVolume 0.500000",
                                                   "Say Unlocked", "Target Panel"}));
  EXPECT_TRUE(gone.calls.empty());
}

TEST(EventLists, AFailingEntryEndsTheCallersMomentAndEmptyListsDoNothing) {
  World w;
  auto built = load(w, R"({"objects": [
    {"name": "A", "components": [{"type": "Switchboard", "onUse": [
      {"target": "A", "op": "Fail"}, {"target": "A", "op": "Ping"}]}]}]})");
  Switchboard& a = *built[0]->getComponent<Switchboard>();
  // The exception reaches the caller of invoke() and the Ping after the failing entry does not
  // run, so the log holds "Fail" alone.
  EXPECT_THROW(a.onUse.invoke(), MissingReferenceError);
  EXPECT_EQ(a.calls, (std::vector<std::string>{"Fail"}));
  EventList empty;
  empty.invoke();
  int listened = 0;
  // A listener added from code runs on invoke() even when the list has no entries from a scene.
  empty.addListener([&] { ++listened; });
  empty.invoke();
  EXPECT_EQ(listened, 1);
}

TEST(EventLists, BadCallsAreSceneErrors) {
  struct Case {
    const char* call;
    const char* message;
  };
  const Case cases[] = {
      {R"({"target": "A", "op": "Nope"})", "no component with an operation \"Nope\""},
      {R"({"target": "A", "op": "SetLevel", "arg": "two"})", "integer argument"},
      {R"({"target": "A", "op": "Ping", "arg": 1})", "takes no argument"},
      {R"({"target": "Missing", "op": "Ping"})", "no object at path \"Missing\""},
      {R"({"op": "Ping"})", "needs \"target\""},
  };
  // Each call is the only entry of its list, so the error must place it at index 0, besides giving
  // the cause and the name passed to the parser.
  for (const Case& c : cases) {
    World w;
    std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": "Switchboard", "onUse": [)") +
                       c.call + "]}]}]}";
    try {
      load(w, text);
      ADD_FAILURE() << "accepted " << c.call;
    } catch (const SceneError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(c.message), std::string::npos) << m;
      EXPECT_NE(m.find("Switchboard.onUse[0]"), std::string::npos) << m;
      EXPECT_NE(m.find("test.json"), std::string::npos) << m;
    }
  }
}
