/*
 * Writes small JSON scenes to a temporary folder, loads them into a World and compares the
 * resulting objects, or the error text, with what the JSON says. The Everything component carries
 * the field kinds under test, and its registration ties JSON keys to members. Successful loads are
 * checked through lookups by name and path, including references and template copies. Refused
 * files are loaded over a good scene, which must survive unchanged. One test skips the World and
 * compares the parsed document with nlohmann's own result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/FieldCodecs.h"
#include "core/SceneLoader.h"
#include "core/World.h"
#include "tests/core/TempDir.h"

namespace hw {

enum class Mood { Calm, Uneasy, Terrified };
// The strings are the spellings accepted in scene files, in the order of the enumerators. A word
// outside the list, such as "Happy", is refused with the field's name.
HW_ENUM(Mood, "Calm", "Uneasy", "Terrified")

// A component with a field of every kind scene files carry.
struct Everything : Behaviour {
  // The defaults differ from the values in the full-field test (false against true, 0 against 3, 1
  // against 2.5), so a field the loader skipped would show up.
  bool flag = false;
  int count = 0;
  float speed = 1;
  std::string label;
  Mood mood = Mood::Calm;
  Vector3 offset;
  Quaternion turn;
  Color tint;
  LayerMask mask;
  // The three references are all written as object paths in JSON, but resolve to different things:
  // the object itself, its placement, or its Everything component. A path to an object without
  // that component is an error.
  Ref<SceneObject> other;
  Ref<Placement> spot;
  Ref<Everything> peer;
  std::vector<Ref<SceneObject>> list;
  std::vector<float> numbers;
  // Holds the name of an entry under "templates", not the path of an object in the scene.
  TemplateRef dropTemplate;
};

// A registered type no scene can create: scenes name only concrete components.
struct Haunting : Behaviour {
  // Being pure virtual, this keeps the type from being constructed.
  virtual void haunt() = 0;
};
// Registration matters although there are no fields: it makes the loader answer "cannot be placed"
// instead of "unknown component type".
HW_REGISTER(Haunting) {}

// These keys are used in the JSON below and in the expected messages, for example
// "Everything.count", so the two must change together.
HW_REGISTER(Everything) {
  t.field("flag", &Everything::flag).field("count", &Everything::count).field("speed", &Everything::speed);
  t.field("label", &Everything::label).field("mood", &Everything::mood).field("offset", &Everything::offset);
  t.field("turn", &Everything::turn).field("tint", &Everything::tint).field("mask", &Everything::mask);
  t.field("other", &Everything::other).field("spot", &Everything::spot).field("peer", &Everything::peer);
  t.field("list", &Everything::list)
      .field("numbers", &Everything::numbers)
      .field("dropTemplate", &Everything::dropTemplate);
}

}  // namespace hw

using namespace hw;

namespace {
// The folder is created once and reused, so writing "bad.json" again replaces the last case's
// text. The stream is a temporary and closes before the path is returned.
std::string writeTemp(const std::string& name, const std::string& text) {
  static std::string dir = hw::test::tempDir("scenes");
  std::string path = dir + "/" + name;
  std::ofstream(path) << text;
  return path;
}
}  // namespace

TEST(SceneFiles, EveryFieldKindIsRead) {
  World w;
  // Holder comes before Room, so its paths point at objects further down the file and can be
  // resolved only once those exist. Room is inactive and Lamp's component disabled, which must not
  // hide them from path lookup.
  std::string path = writeTemp("every.json", R"({
    "name": "Every",
    "templates": {"Drop": {"name": "Drop", "rotation": [0, 90, 0], "children": [{"name": "Tip"}],
                           "components": [{"type": "Everything", "other": "Tip", "label": "drop"}]}},
    "objects": [
      {"name": "Holder", "tag": "Interactable", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Everything", "flag": true, "count": 3, "speed": 2.5, "label": "hi",
         "mood": "Terrified", "offset": [1, 0, 0], "turn": {"x": -90, "y": 0, "z": 0, "w": 0},
         "tint": [1, 0.5, 0, 100], "mask": [0, 5], "other": "Room/Lamp", "spot": "Room",
         "peer": "Room/Lamp", "list": ["Room", "Room/Lamp"], "numbers": [1, 2.5], "dropTemplate": "Drop"}]},
      {"name": "Room", "active": false, "children": [
        {"name": "Lamp", "components": [{"type": "Everything", "enabled": false}]}]}
    ]})");
  w.loadSceneNow(path);
  Ref<SceneObject> holder = w.find("Holder");
  // Fatal on purpose, as the lines below dereference the result.
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->tag(), "Interactable");
  EXPECT_EQ(holder->layer(), 5);
  EXPECT_EQ(holder->placement().position(), Vector3(1, 2, 3));
  Everything& e = *holder->getComponent<Everything>();
  EXPECT_TRUE(e.flag);
  EXPECT_EQ(e.count, 3);
  EXPECT_EQ(e.speed, 2.5f);
  EXPECT_EQ(e.label, "hi");
  EXPECT_EQ(e.mood, Mood::Terrified);
  // The input is x = -90 with the rest zero, which normalises to length 1. The sign is ignored
  // because a quaternion and its negative are the same rotation.
  EXPECT_NEAR(std::fabs(e.turn.x), 1.0f, 1e-6f);  // raw components, normalised
  EXPECT_EQ(e.tint.a, 100.0f);                    // colours are stored as given
  EXPECT_TRUE(e.mask.contains(5) && e.mask.contains(0) && !e.mask.contains(1));
  Ref<SceneObject> lamp = w.findPath("Room/Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(e.other.get(), lamp);
  EXPECT_EQ(e.spot.get(), &w.findPath("Room")->placement());
  // The path names the lamp object, while the field holds the component found on it.
  EXPECT_EQ(e.peer.get(), lamp->getComponent<Everything>().get());
  EXPECT_EQ(e.list.size(), 2u);
  EXPECT_EQ(e.numbers, (std::vector<float>{1, 2.5f}));
  ASSERT_TRUE(e.dropTemplate);
  EXPECT_EQ(w.activeSceneName(), "Every");

  // A copy of a template is active at once; its references point inside the copy.
  SceneObject& a = w.instantiate(*e.dropTemplate, {5, 0, 0}, Quaternion::identity());
  // No rotation is passed here, so this copy keeps the template's own 90 degrees about y; the copy
  // above passes identity, which replaces it.
  SceneObject& b = w.instantiate(*e.dropTemplate, {6, 0, 0});
  EXPECT_TRUE(a.activeInHierarchy());
  // "Tip" in the template is a path from the template's root. Two copies are made so that a
  // reference shared between them, or left pointing into the other copy, would fail.
  EXPECT_EQ(a.getComponent<Everything>()->other.get(), &a.placement().child(0).object());
  EXPECT_EQ(b.getComponent<Everything>()->other.get(), &b.placement().child(0).object());
  EXPECT_NEAR(Quaternion::angle(b.placement().rotation(), Quaternion::euler(0, 90, 0)), 0, 1e-3f);
  EXPECT_EQ(a.placement().rotation(), Quaternion::identity());
}

TEST(SceneFiles, TemplateInstancesTakeOverrides) {
  World w;
  // Overrides are keyed by child path, then component type, then field. Keys for the root, such as
  // the name and position, sit directly on the instance.
  std::string path = writeTemp("over.json", R"({
    "templates": {"Door": {"name": "Door", "children": [
      {"name": "Hinge", "components": [{"type": "Everything", "count": 1, "other": "."}]}]}},
    "objects": [
      {"template": "Door", "name": "Front", "position": [0, 0, 4],
       "overrides": {"Hinge": {"components": {"Everything": {"count": 7}}}}},
      {"template": "Door", "name": "Back"}
    ]})");
  w.loadSceneNow(path);
  auto& front = *w.findPath("Front/Hinge")->getComponent<Everything>();
  auto& back = *w.findPath("Back/Hinge")->getComponent<Everything>();
  EXPECT_EQ(front.count, 7);
  // The second door keeps the template's value, so the override on the first did not change the
  // template itself.
  EXPECT_EQ(back.count, 1);
  // The component sits on Hinge, yet "." resolves to Front: the path starts at the instance's
  // root, not at the object carrying the component.
  EXPECT_EQ(front.other.get(), w.find("Front"));
  EXPECT_EQ(w.find("Front")->placement().position(), Vector3(0, 0, 4));
}

// Every malformed file names the file, the object path and the field, and loads nothing.
TEST(SceneFiles, MalformedFilesAreRefusedWithAPreciseMessage) {
  struct Case {
    const char* name;
    const char* objects;
    std::vector<std::string> mentions;
  };
  // Bad parts are often placed away from the first position, so that the reported location has to
  // be worked out: object "B" under "A" must appear as "A/B", and the abstract type after a valid
  // component as components[1]. The layer cases sit one step outside 0 to 31 on both sides.
  const Case cases[] = {
      {"bad JSON", R"([{"name": "A",]})", {"invalid JSON"}},
      {"unknown type",
       R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}])",
       {"\"A/B\"", "components[0]", "unknown component type \"Nope\""}},
      {"unknown field",
       R"([{"name": "A", "components": [{"type": "Everything", "spede": 1}]}])",
       {"\"A\"", "Everything.spede", "unknown field"}},
      {"wrong field type",
       R"([{"name": "A", "components": [{"type": "Everything", "count": "three"}]}])",
       {"Everything.count", "expected an integer"}},
      {"wrong element type",
       R"([{"name": "A", "components": [{"type": "Everything", "numbers": [1, "x"]}]}])",
       {"Everything.numbers[1]", "expected a number"}},
      {"missing object",
       R"([{"name": "A", "components": [{"type": "Everything", "other": "Nowhere"}]}])",
       {"Everything.other", "no object at path \"Nowhere\""}},
      {"wrong component",
       R"([{"name": "A", "components": [{"type": "Everything", "peer": "B"}]}, {"name": "B"}])",
       {"Everything.peer", "no component of the expected type"}},
      {"bad enum",
       R"([{"name": "A", "components": [{"type": "Everything", "mood": "Happy"}]}])",
       {"Everything.mood", "unknown value \"Happy\""}},
      {"unknown object key", R"([{"name": "A", "colour": 1}])", {"\"A\"", "unknown key \"colour\""}},
      {"bad layer", R"([{"name": "A", "layer": 40}])", {"\"A\"", "layer"}},
      {"layer one past the last",
       R"([{"name": "A", "children": [{"name": "B", "layer": 32}]}])",
       {"object \"A/B\"", "field \"layer\"", "0..31"}},
      {"negative layer", R"([{"name": "A", "layer": -1}])", {"object \"A\"", "field \"layer\"", "0..31"}},
      {"layer as text", R"([{"name": "A", "layer": "5"}])", {"object \"A\"", "field \"layer\""}},
      {"fractional layer", R"([{"name": "A", "layer": 1.5}])", {"object \"A\"", "field \"layer\""}},
      {"layer past the integers (would wrap to 31)",
       R"([{"name": "A", "layer": 4294967327}])",
       {"object \"A\"", "field \"layer\""}},
      {"integer field past the integers",
       R"([{"name": "A", "components": [{"type": "Everything", "count": 2147483648}]}])",
       {"Everything.count", "2147483647"}},
      {"mask layer past the integers (would wrap to 0)",
       R"([{"name": "A", "components": [{"type": "Everything", "mask": [4294967296]}]}])",
       {"Everything.mask", "0..31"}},
      {"abstract type",
       R"([{"name": "A", "components": [{"type": "Everything"}, {"type": "Haunting"}]}])",
       {"object \"A\"", "components[1]", "\"Haunting\" cannot be placed"}},
      {"no name", R"([{"tag": "X"}])", {"\"#0\"", "name"}},
      {"unknown template", R"([{"name": "A", "template": "Ghost"}])", {"\"A\"", "no template named \"Ghost\""}},
  };
  for (const Case& c : cases) {
    World w;
    // The good scene is loaded first, as there must be something for a failed load to damage.
    std::string good = writeTemp("good.json", R"({"objects": [{"name": "Survivor"}]})");
    w.loadSceneNow(good);
    // Only the list of objects varies; the case text is put in as it stands, so a syntax error in
    // it stays one in the file.
    std::string path = writeTemp("bad.json", std::string(R"({"objects": )") + c.objects + "}");
    try {
      w.loadSceneNow(path);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const SceneError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("bad.json"), std::string::npos) << c.name << ": " << m;
      // Each expected piece is searched for by itself, so wording and order around it may change
      // without breaking the test.
      for (auto& s : c.mentions) EXPECT_NE(m.find(s), std::string::npos) << c.name << ": " << m;
    }
    // Nothing of the bad file was loaded and the previous scene is untouched.
    EXPECT_NE(w.find("Survivor"), nullptr) << c.name;
    EXPECT_EQ(w.objects().size(), 1u) << c.name;
  }
}

// A path starts at the first root of its name that has the rest of it: two roots may share a
// name, and a child's name is not a root's.
TEST(SceneFiles, PathsStartAtTheFirstRootOfTheirNameThatHasTheRest) {
  World w;
  // "Room/Bed" skips the first Room, which has no Bed, and settles on the second. "Room/Lamp" fits
  // both and takes the first. The Room under Door is no root and must not be considered.
  w.loadSceneNow(writeTemp("roots.json", R"({"objects": [
    {"name": "Room", "children": [{"name": "Lamp"}]},
    {"name": "Room", "children": [{"name": "Bed"}, {"name": "Lamp"}]},
    {"name": "Door", "children": [{"name": "Room"}]},
    {"name": "Reader", "components": [{"type": "Everything", "other": "Room/Bed", "list": ["Room", "Room/Lamp"]}]}]})"));
  Ref<Everything> e = w.find("Reader")->getComponent<Everything>();
  ASSERT_TRUE(e->other);
  EXPECT_EQ(e->other->name(), "Bed");
  // The second room: the first has no bed.
  EXPECT_EQ(e->other->placement().parent()->object().placement().childCount(), 2);
  ASSERT_EQ(e->list.size(), 2u);
  EXPECT_FALSE(e->list[0]->placement().parent());  // the first root, not the door's child
  // Ties the lamp to the first room by address, as both rooms and both lamps share their names.
  EXPECT_EQ(&e->list[1]->placement().parent()->object(), e->list[0].get());
}

// The scene's JSON comes out as nlohmann's own parser reads it: each number of the same kind
// (signed, unsigned or floating) and to the last bit, strings decoded alike; and what either
// refuses is refused with nlohmann's message.
TEST(SceneFiles, TheDocumentIsWhatNlohmannReads) {
  // The numbers sit at edges: 18446744073709551615 is the largest unsigned 64-bit integer and the
  // next value must turn floating; 9007199254740993 is 2^53 + 1, which a double would lose; the
  // long decimal is 1 + 2^-53, exactly halfway between two doubles. In the last object the key "b"
  // occurs twice, and both readers must settle on the same value.
  const char* values[] = {"0",
                          "-0",
                          "-12",
                          "4294967296",
                          "18446744073709551615",
                          "18446744073709551616",
                          "-9223372036854775808",
                          "0.1",
                          "1e2",
                          "2.2250738585072011e-308",
                          "4.9406564584124654e-324",
                          "1.7976931348623157e308",
                          "9007199254740993",
                          "0.30000000000000004",
                          "1.00000000000000011102230246251565404236316680908203125",
                          "7.0385307e-26",
                          "123456789012345678901234567890",
                          "\"caf\\u00e9 \\ud83d\\ude00 \\t\\\"q\\\"\"",
                          "\"raw \xc3\xbc\"",
                          "[true, false, null, {}, []]",
                          "{\"b\": 1, \"a\": 2, \"b\": 3}"};
  for (const char* v : values) {
    std::string text = std::string(R"({"objects": [{"name": "A", "value": )") + v + "}]}";
    auto data = parseSceneText(text, "values.json");
    nlohmann::json expected = nlohmann::json::parse(text)["objects"];
    const nlohmann::json& got = data->document["objects"];
    // Doubles are dumped with enough digits to read back the same value, so equal text means equal
    // numbers.
    EXPECT_EQ(got.dump(), expected.dump()) << v;
    // Needed beside the dump, because a signed and an unsigned 12 print alike.
    EXPECT_EQ(got[0]["value"].type(), expected[0]["value"].type()) << v;
  }
  // In order: a number too large, a byte that is not UTF-8, a trailing comma, a cut-off word, half
  // a surrogate pair and a leading zero.
  const char* refused[] = {"1e400", "\"\xff\"", "[1,]", "tru", "\"\\ud800\"", "01"};
  for (const char* v : refused) {
    std::string text = std::string(R"({"objects": [{"name": "A", "value": )") + v + "}]}";
    // Confirms first that nlohmann refuses the text too, so the list cannot drift from the
    // behaviour it is compared with.
    EXPECT_THROW(nlohmann::json::parse(text), nlohmann::json::exception) << v;
    try {
      parseSceneText(text, "values.json");
      ADD_FAILURE() << v << " accepted";
    } catch (const SceneError& e) {
      // The closing quote after "value" is left out of the search text so that a longer field
      // path, such as an element inside the list, also matches.
      EXPECT_NE(std::string(e.what()).find("values.json: object \"A\", field \"value"), std::string::npos)
          << v << ": " << e.what();
    }
  }
}

TEST(SceneFiles, AMissingFileIsAnError) {
  World w;
  // An unreadable path gives the same exception type as a malformed file, so callers need a single
  // handler.
  EXPECT_THROW(w.loadSceneNow("/nonexistent/scene.json"), SceneError);
}

// The accepted ends of the range, matching the refusals of -1 and 32 above.
TEST(SceneFiles, TheFirstAndLastLayersLoad) {
  World w;
  w.loadSceneNow(writeTemp("layers.json", R"({"objects": [{"name": "First", "layer": 0},
    {"name": "Last", "layer": 31}]})"));
  EXPECT_EQ(w.find("First")->layer(), 0);
  EXPECT_EQ(w.find("Last")->layer(), 31);
}
