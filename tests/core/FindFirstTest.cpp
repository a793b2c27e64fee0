// findFirst keeps its answer per type between changes: every change to which objects and
// components it can see must give the answer a fresh search would.
#include <gtest/gtest.h>

#include <functional>

#include "core/World.h"

using namespace hw;

namespace {
constexpr float kDt = 1.0f / 60;

// Special derives from Marker, so a search for Marker must find it too, while Unused is not added
// to anything.
struct Marker : Behaviour {};
struct Special : Marker {};
struct Unused : Behaviour {};

std::string firstOwner(World& w) {
  Ref<Marker> m = w.findFirst<Marker>();
  return m ? m->object().name() : "";
}
}  // namespace

TEST(FindFirst, FollowsEveryChangeOfWhatItCanSee) {
  // Creation order is A, P, C, B, and the first visible Marker in that order wins. C comes before
  // B but starts hidden under the inactive P.
  World w;
  SceneObject& a = w.createObject("A");
  SceneObject& parent = w.createObject("P");
  SceneObject& child = w.createObject("C");
  SceneObject& b = w.createObject("B");
  child.placement().setParent(&parent.placement());
  parent.setActive(false);
  child.addComponent<Marker>();
  b.addComponent<Marker>();
  SceneObject* late = nullptr;
  Ref<Marker> held;  // keeps the destroyed component in its grave

  // The steps build on each other: each one starts from the state the previous one left, so their
  // order cannot be changed freely.
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* first;  // the object whose Marker is found; "" for none
  };
  const Step steps[] = {
      {"only B's is active", [] {}, "B"},
      {"a component added to an earlier object", [&] { a.addComponent<Special>(); }, "A"},
      {"the earlier object turned inactive", [&] { a.setActive(false); }, "B"},
      {"an inactive parent turned active", [&] { parent.setActive(true); }, "C"},
      {"the earlier object active again", [&] { a.setActive(true); }, "A"},
      {"moved under an inactive parent",
       [&] {
         // Turning P off hides C as well as A, so the answer falls through to B.
         parent.setActive(false);
         a.placement().setParent(&parent.placement());
       },
       "B"},
      {"moved out again", [&] { a.placement().setParent(nullptr); }, "A"},
      {"its component destroyed, still referenced",
       [&] {
         held = a.getComponent<Marker>();
         w.destroy(*held);
         w.frame(kDt);
       },
       "B"},
      {"the last one's object destroyed",
       [&] {
         // C still has its Marker, but P has been inactive since the move under it, so with B gone
         // nothing is left to find.
         w.destroy(b);
         w.frame(kDt);
       },
       ""},
      {"a new object after none was found",
       [&] {
         late = &w.createObject("D");
         late->addComponent<Marker>();
       },
       "D"},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(firstOwner(w), s.first) << s.what;
    // With no change in between, the second search may use the kept answer, including a kept
    // "none", and must agree with the first.
    EXPECT_EQ(firstOwner(w), s.first) << s.what << " (asked again)";
  }
  EXPECT_FALSE(w.findFirst<Unused>());
  // `held` still refers to the destroyed Special, which must not make it findable.
  EXPECT_EQ(w.findFirst<Special>().get(), nullptr) << "Special went with A's component";
}
