// Hostile scene files: numbers no field can hold, nesting and template growth without end,
// template cycles. Each is refused with the file, the object and the field, and loads nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "core/EventList.h"
#include "core/FieldCodecs.h"
#include "core/SceneLoader.h"
#include "core/World.h"
#include "tests/core/TempDir.h"

namespace hw {

// A field of every numeric kind scene files carry, and an operation taking a number.
struct LimitProbe : Behaviour {
  float speed = 1;
  int count = 0;
  Vector3 offset;
  Quaternion turn;
  Color tint;
  LayerMask mask;
  std::vector<float> numbers;
  EventList onUse;
  // The body is empty because only the float parameter counts: it makes the "arg" of an onUse
  // entry pass through a number conversion that can fail.
  void SetLevel(float) {}
};

// The strings are the keys that the test JSON uses, and they come back in messages as
// "LimitProbe.speed" and the like, so renaming one means changing the cases too.
HW_REGISTER(LimitProbe) {
  t.field("speed", &LimitProbe::speed).field("count", &LimitProbe::count).field("offset", &LimitProbe::offset);
  t.field("turn", &LimitProbe::turn).field("tint", &LimitProbe::tint).field("mask", &LimitProbe::mask);
  t.field("numbers", &LimitProbe::numbers).field("onUse", &LimitProbe::onUse);
  t.op("SetLevel", &LimitProbe::SetLevel);
}

}  // namespace hw

using namespace hw;

namespace {

// The folder is made on the first call and shared by later ones, so a repeated name overwrites the
// earlier file. The temporary stream closes at the end of its statement, which puts the text on
// disk before the path is returned.
std::string writeScene(const std::string& name, const std::string& text) {
  static std::string dir = hw::test::tempDir("scene-limits");
  std::string path = dir + "/" + name;
  std::ofstream(path) << text;
  return path;
}

// Wraps the text in one object "A" with one LimitProbe: `"speed": 1e39` becomes `[{"name": "A",
// "components": [{"type": "LimitProbe", "speed": 1e39}]}]`. The comma after the type is fixed, so
// `fields` must not be empty.
std::string probe(const std::string& fields) {
  return R"([{"name": "A", "components": [{"type": "LimitProbe", )" + fields + "}]}]";
}

// `levels` objects, each the only child of the one before.
std::string nested(int levels) {
  std::string s;
  // Openings come first and closings after, with no recursion, so 100000 levels cost no stack
  // here. Each level opens two brackets: 257 objects plus the document and its list make 516,
  // which stays under the 1024 limit on raw nesting and so reaches the limit of 256 on objects.
  for (int i = 0; i < levels; ++i) s += R"({"name": "L", "children": [)";
  for (int i = 0; i < levels; ++i) s += "]}";
  // The outer brackets make a list of objects. The "Deep" template cuts them off with substr to
  // get a single object; its 254 levels fit alone, but below Top, Mid and M they reach level 257.
  return "[" + s + "]";
}

// Templates T0..T{levels-1}, each holding `width` copies of the one before.
std::string growing(int levels, int width) {
  // Size multiplies while the text grows slowly: with width 10, T1 is 11 objects, T2 is 111, and
  // T15 is a number of sixteen ones, written with just 150 references.
  std::string t = R"("T0": {"name": "Leaf"})";
  for (int l = 1; l < levels; ++l) {
    t += ", \"T" + std::to_string(l) + R"(": {"name": "N", "children": [)";
    for (int w = 0; w < width; ++w)
      t += std::string(w ? ", " : "") + R"({"template": "T)" + std::to_string(l - 1) + "\"}";
    t += "]}";
  }
  return t;
}

// Each string in `mentions` must occur somewhere in the error message; `name` only labels
// failures. An empty `templates` leaves that key out of the file.
struct Case {
  const char* name;
  std::string templates;  // the inside of "templates": {...}
  std::string objects;
  std::vector<std::string> mentions;
};

}  // namespace

TEST(SceneLimits, HostileFilesAreRefusedWithFileObjectAndField) {
  // This is 10 to the 399th written out as an integer, so there is no exponent to give its size
  // away, and it is far above the largest double, about 1.8e308.
  const std::string digits400 = "1" + std::string(399, '0');
  // Several integers are picked because narrowing would turn them into legal values: 4294967301 is
  // 2^32 + 5 and would wrap to layer 5, 4294967296 would wrap to an empty mask, and
  // 18446744073709551615 would read as -1 in a signed 64-bit integer.
  const Case cases[] = {
      // Numbers beyond a double: the parser itself stops.
      {"1e400",
       "",
       probe(R"("speed": 1e400)"),
       {"\"A\"", "components[0].speed", "1e400", "beyond the range of a double"}},
      {"400 digits", "", probe(R"("count": )" + digits400), {"\"A\"", "components[0].count", "beyond the range"}},
      {"1e400 in a position",
       "",
       R"([{"name": "A", "children": [{"name": "B", "position": [0, -1e400, 0]}]}])",
       {"\"A/B\"", "position[1]", "beyond the range"}},
      {"1e400 in a template",
       R"("Drop": {"name": "Drop", "scale": [1e400, 1, 1]})",
       "[]",
       {"template Drop", "scale[0]", "beyond the range"}},
      // Numbers a double holds but the field cannot.
      {"1e39 in a float", "", probe(R"("speed": 1e39)"), {"\"A\"", "LimitProbe.speed", "out of range for a float"}},
      {"-1e39 in a float", "", probe(R"("speed": -1e39)"), {"LimitProbe.speed", "out of range for a float"}},
      {"1e39 in a position", "", R"([{"name": "A", "position": [0, 1e39, 0]}])", {"\"A\"", "position", "float"}},
      {"1e300 in a scale", "", R"([{"name": "A", "scale": [1, 1, 1e300]}])", {"scale", "float"}},
      {"1e39 in Euler angles", "", R"([{"name": "A", "rotation": [1e39, 0, 0]}])", {"rotation", "float"}},
      {"1e39 in a quaternion",
       "",
       probe(R"("turn": {"x": 0, "y": 1e39, "z": 0, "w": 1})"),
       {"LimitProbe.turn", "float"}},
      {"zero quaternion", "", probe(R"("turn": {"x": 0, "y": 0, "z": 0, "w": 0})"), {"LimitProbe.turn", "length"}},
      {"1e39 in a vector", "", probe(R"("offset": [1e39, 0, 0])"), {"LimitProbe.offset", "float"}},
      {"1e39 in a colour", "", probe(R"("tint": [1, 1, 1, 1e39])"), {"LimitProbe.tint", "float"}},
      {"1e39 in a list", "", probe(R"("numbers": [1, 1e39])"), {"LimitProbe.numbers[1]", "float"}},
      {"1e39 as an argument",
       "",
       probe(R"("onUse": [{"target": "A", "op": "SetLevel", "arg": 1e39}])"),
       {"LimitProbe.onUse[0]", "float"}},
      {"int above range", "", probe(R"("count": 3000000000)"), {"LimitProbe.count", "out of range"}},
      {"int below range", "", probe(R"("count": -3000000000)"), {"LimitProbe.count", "out of range"}},
      {"int above int64", "", probe(R"("count": 18446744073709551615)"), {"LimitProbe.count", "out of range"}},
      {"layer above range", "", R"([{"name": "A", "layer": 4294967301}])", {"\"A\"", "layer", "out of range"}},
      {"mask above 32 bits", "", probe(R"("mask": 4294967296)"), {"LimitProbe.mask", "out of range"}},
      {"layer in a mask list wraps", "", probe(R"("mask": [4294967301])"), {"LimitProbe.mask", "out of range"}},
      // Nesting.
      {"children too deep", "", nested(scene_limits::kMaxNesting + 1), {"L/L/L", "children", "deeper than 256"}},
      {"children thousands deep", "", nested(100000), {"L/L/L", "deeper than 1024"}},
      {"values thousands deep",
       "",
       probe(R"("numbers": )" + std::string(100000, '[')),
       {"\"A\"", "components[0].numbers", "deeper than 1024"}},
      {"template too deep where placed",
       R"("Deep": )" + nested(254).substr(1, nested(254).size() - 2),
       R"([{"name": "Top", "children": [{"name": "Mid", "children": [{"name": "M", "children": [)"
       R"({"template": "Deep", "name": "Here"}]}]}]}])",
       {"\"Top/Mid/M/Here\"", "template", "deeper than 256"}},
      // Growth.
      {"templates of templates",
       growing(16, 10),
       R"([{"template": "T15", "name": "Boom"}])",
       {"template T", "more than 200000 objects"}},
      {"many copies",
       growing(2, 999),
       std::string("[") +
           [] {
             // T1 holds 999 leaves and is 1000 objects itself, so 201 copies make 201000. No
             // single copy is near the limit; the total has to be counted across the scene.
             std::string s;
             for (int i = 0; i < 201; ++i) s += std::string(i ? ", " : "") + R"({"template": "T1", "name": "C"})";
             return s;
           }() +
           "]",
       {"\"C\"", "template", "more than 200000 objects"}},
      // Cycles.
      {"template of itself",
       R"("Loop": {"template": "Loop", "name": "L"})",
       "[]",
       {"template Loop", "template", "instance of itself"}},
      {"child of itself",
       R"("Loop": {"name": "L", "children": [{"template": "Loop", "name": "Again"}]})",
       "[]",
       {"template Loop/Again", "instance of itself"}},
      {"two templates of each other",
       R"("Ping": {"template": "Pong", "name": "Ping"}, "Pong": {"template": "Ping", "name": "Pong"})",
       R"([{"template": "Ping", "name": "P"}])",
       {"template", "cycle", "\"Ping\" -> \"Pong\" -> \"Ping\""}},
  };
  for (const Case& c : cases) {
    World w;
    // A good scene goes in first, so that the checks after the refusal can tell an untouched world
    // from one that was emptied or half filled.
    w.loadSceneNow(writeScene("good.json", R"({"objects": [{"name": "Survivor"}]})"));
    std::string text = "{";
    if (!c.templates.empty()) text += R"("templates": {)" + c.templates + "}, ";
    text += R"("objects": )" + c.objects + "}";
    std::string path = writeScene("bad.json", text);
    try {
      w.loadSceneNow(path);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const SceneError& e) {
      std::string m = e.what();
      // The search covers the whole message; only the printed part is cut to 300 characters.
      EXPECT_NE(m.find("bad.json"), std::string::npos) << c.name << ": " << m.substr(0, 300);
      for (auto& s : c.mentions) EXPECT_NE(m.find(s), std::string::npos) << c.name << ": " << m.substr(0, 300);
    }
    EXPECT_NE(w.find("Survivor"), nullptr) << c.name;
    // The count catches stray objects of the refused file, which finding "Survivor" alone would
    // miss.
    EXPECT_EQ(w.objects().size(), 1u) << c.name;
  }
}

// The limits are far above what content needs: nesting up to the limit loads, and the
// largest legal numbers of each kind are kept.
TEST(SceneLimits, FilesWithinTheLimitsLoad) {
  World w;
  w.loadSceneNow(writeScene("deep.json", R"({"objects": )" + nested(scene_limits::kMaxNesting) + "}"));
  // One object per level, so the count equals the depth.
  EXPECT_EQ(w.objects().size(), static_cast<size_t>(scene_limits::kMaxNesting));
  // The speed lies just under the largest float, about 3.4028e38, the count is the lowest 32-bit
  // integer, and the mask has its 32 bits set.
  w.loadSceneNow(writeScene("edges.json", R"({"objects": )" +
                                              probe(R"("speed": 3.4e38, "count": -2147483648, "mask": 4294967295,
                                                       "turn": {"x": 1e30, "y": 0, "z": 0, "w": 1e30})") +
                                              "}"));
  auto& p = *w.find("A")->getComponent<LimitProbe>();
  EXPECT_EQ(p.speed, 3.4e38f);
  // Written as a subtraction because 2147483648 does not fit an int, so a plain negated literal
  // would have a wider type.
  EXPECT_EQ(p.count, -2147483647 - 1);
  EXPECT_TRUE(p.mask.contains(31));
  // Squaring 1e30 gives 1e60, beyond a float. With x and w equal, each normalises to the square
  // root of one half, about 0.7071.
  EXPECT_NEAR(p.turn.x, std::sqrt(0.5f), 1e-6f);  // large components normalise without overflowing
}

// A template whose root is an instance of another is the other one plus its own parts, in
// the scene and in copies made while playing; overrides reach the base template's children.
TEST(SceneLimits, ATemplateBuiltOnAnotherKeepsTheBaseTemplatesChildren) {
  World w;
  const std::string path = writeScene("derived.json", R"({
    "templates": {
      "Base": {"name": "Base", "children": [{"name": "Tip", "tag": "Plain"}]},
      "Derived": {"template": "Base", "name": "Derived", "children": [{"name": "Extra"}],
                  "components": [{"type": "LimitProbe", "speed": 2}]},
      "Holder": {"name": "Holder", "children": [{"template": "Derived", "name": "Inner"}]}
    },
    "objects": [
      {"template": "Derived", "name": "D", "overrides": {"Tip": {"tag": "Special"}}},
      {"template": "Holder", "name": "H"}
    ]})");
  w.loadSceneNow(path);
  ASSERT_NE(w.findPath("D/Tip"), nullptr);
  EXPECT_NE(w.findPath("D/Extra"), nullptr);
  // The override belongs to this one placement; the copy made from the template below still has
  // the tag "Plain".
  EXPECT_EQ(w.findPath("D/Tip")->tag(), "Special");
  EXPECT_EQ(w.find("D")->getComponent<LimitProbe>()->speed, 2.0f);
  // Two steps of templates: Holder places Derived, which is itself built on Base.
  EXPECT_NE(w.findPath("H/Inner/Tip"), nullptr);
  EXPECT_NE(w.findPath("H/Inner/Extra"), nullptr);

  auto data = parseSceneFile(path);
  TemplateRef derived = data->findTemplate("Derived");
  ASSERT_TRUE(derived);
  SceneObject& copy = w.instantiate(*derived);
  // Asserted before the children are indexed. The base template's child comes first, then the one
  // Derived adds.
  ASSERT_EQ(copy.placement().childCount(), 2);
  EXPECT_EQ(copy.placement().child(0).object().name(), "Tip");
  EXPECT_EQ(copy.placement().child(0).object().tag(), "Plain");
  EXPECT_EQ(copy.placement().child(1).object().name(), "Extra");
}
