/*
 * Turns scene JSON into live objects in two stages. Parsing builds a document within fixed limits,
 * then swaps each template instance for a merged copy, so the resulting SceneData holds plain
 * object trees. Building walks those trees, creates objects and components, and queues references
 * by path; they are looked up only after the objects exist, so resolveAll() must follow the
 * building calls. File names met on the way can be handed to a read-ahead, which is only a hint.
 * Faults in the text or its objects end as a SceneError naming the file and, where known, the
 * object and field.
 */
#include "core/SceneLoader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

#include <rapidjson/reader.h>

#include "core/FieldCodecs.h"
#include "core/FileRead.h"
#include "core/ReadAhead.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hw {

using nlohmann::json;

namespace {

// Marks the root of an expanded template copy: relative paths inside it start there.
constexpr const char* kScopeKey = "__templateRoot";

// Both the expander and the builder check object keys against this list. The scope marker belongs
// in it because expanded trees still carry it when the builder checks them. A key added here is
// merged by plain replacement unless merged() treats it specially, and does nothing until build()
// reads it.
const char* const kObjectKeys[] = {"name", "tag",        "layer",    "active",   "position",  "rotation", "scale",
                                   "kept", "components", "children", "template", "overrides", kScopeKey};

bool isObjectKey(const std::string& k) {
  for (const char* o : kObjectKeys)
    if (k == o) return true;
  return false;
}

// Names in messages are cut short: a path is made for every object, and a hostile file's
// long names at every level would make each path long.
std::string describePath(const std::string& parentPath, const json& j, size_t index) {
  // An object without a string name is shown by its place in the list: the second, unnamed child
  // of "Room" becomes "Room/#1".
  std::string name = j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                                  : "#" + std::to_string(index);
  if (name.size() > 64) name = name.substr(0, 64) + "...";
  return parentPath.empty() ? name : parentPath + "/" + name;
}

// Gives messages one shape, such as: house.json: object "Room/Lamp", field "layer": layers are
// 0..31. An empty field leaves that part out.
[[noreturn]] void failAt(const std::string& file, const std::string& objectPath, const std::string& field,
                         const std::string& problem) {
  std::string msg = file + ": object \"" + objectPath + "\"";
  if (!field.empty()) msg += ", field \"" + field + "\"";
  throw SceneError(msg + ": " + problem);
}

// Builds the document while it is parsed (nlohmann's SAX interface), refusing nesting past
// kMaxJsonDepth, and says where a fault is: which object and field, not only a byte offset.
class SceneSax {
 public:
  SceneSax(json& root, const std::string& text) : root_(root), text_(text) {}

  bool null() { return value(nullptr); }
  bool boolean(bool b) { return value(b); }
  bool number_integer(json::number_integer_t v) { return value(v); }
  bool number_unsigned(json::number_unsigned_t v) { return value(v); }
  bool number_float(json::number_float_t v, const std::string&) { return value(v); }
  bool string(std::string& v) { return value(std::move(v)); }
  bool binary(json::binary_t& v) { return value(std::move(v)); }
  bool start_object(size_t) { return open(json::object()); }
  bool start_array(size_t) { return open(json::array()); }
  // Only remembers the name; place() uses it when the value arrives. A key comes only inside an
  // open object, so there is a frame to hold it.
  bool key(std::string& k) {
    frames_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  // Called by nlohmann's parser alone, as RapidFeed has no counterpart. The exception text starts
  // with a bracketed tag, which is cut off up to and including "] ".
  bool parse_error(size_t position, const std::string& token, const json::exception& e) {
    std::string what = e.what();
    if (size_t cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
    if (e.id == 406) {  // nlohmann's number overflow says no line: count it here
      size_t line = 1, column = 1;
      for (size_t i = 0; i + 1 < position && i < text_.size(); ++i) {
        column = text_[i] == '\n' ? 1 : column + 1;
        line += text_[i] == '\n';
      }
      what = "the number " + (token.size() > 40 ? token.substr(0, 40) + "..." : token) +
             " is beyond the range of a double (line " + std::to_string(line) + ", column " + std::to_string(column) +
             ")";
    }
    fail("invalid JSON: " + what);
    return false;
  }

  // Set when the parse stopped: where and why.
  std::string objectPath, field, problem;

 private:
  // An open container. The node points into the tree under construction, which holds because only
  // the innermost container grows: an outer array gets no new element, and so cannot move this
  // one, until this frame is popped.
  struct Frame {
    json* node;
    std::string key;  // the member being read, in an object
  };

  bool open(json&& container) {
    // Checked before the container is placed, so exactly kMaxJsonDepth containers may be open at
    // once. Returning false makes either parser stop.
    if (frames_.size() >= scene_limits::kMaxJsonDepth) {
      fail("values nest deeper than " + std::to_string(scene_limits::kMaxJsonDepth) + " levels");
      return false;
    }
    json* placed = place(std::move(container));
    frames_.push_back({placed, {}});
    return true;
  }
  bool close() {
    frames_.pop_back();
    return true;
  }
  bool value(json&& v) {
    place(std::move(v));
    return true;
  }
  // Puts a value where the innermost open container expects it and returns its final address,
  // which open() keeps for the new frame. With nothing open the value is the document itself.
  json* place(json&& v) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& top = frames_.back();
    if (top.node->is_array()) {
      top.node->push_back(std::move(v));
      return &top.node->back();
    }
    // A key that occurs twice in one object lands in the same slot, so the later value replaces
    // the earlier one.
    json& slot = (*top.node)[top.key];
    slot = std::move(v);
    return &slot;
  }

  // Turns the open containers into an object path ("Room/Lamp", "template Drop/Tip") and
  // the field within it ("components[0].size[1]").
  void fail(std::string why) {
    problem = std::move(why);
    // Walks the open containers from the outside in; `at` says what the next frame is. With the
    // keys and indices objects, 0, components, 0, size, 1, the first two steps give the object
    // path and the rest give "components[0].size[1]". Once `at` is Field it stays there, so a
    // field that happens to be called "children" is not taken for a list of objects.
    enum class At { Top, ObjectList, Object, Templates, Field } at = At::Top;
    for (size_t f = 0; f < frames_.size(); ++f) {
      const Frame& fr = frames_[f];
      const bool last = f + 1 == frames_.size();
      if (fr.node->is_array()) {
        // The value being read when the parse stopped is not placed yet; outer ones are.
        size_t index = fr.node->size() - (last || fr.node->empty() ? 0 : 1);
        if (at == At::ObjectList) {
          // In the innermost array the failed value is not there yet, so there is no element to
          // ask for a name and the index stands in. The same happens to an object whose "name"
          // comes after the fault.
          const json* element = index < fr.node->size() ? &(*fr.node)[index] : nullptr;
          objectPath = describePath(objectPath, element ? *element : json(), index);
          at = At::Object;
        } else {
          field += "[" + std::to_string(index) + "]";
        }
        continue;
      }
      const std::string& k = fr.key;
      if (at == At::Top && k == "objects") {
        at = At::ObjectList;
      } else if (at == At::Top && k == "templates") {
        at = At::Templates;
      } else if (at == At::Templates) {
        objectPath = "template " + (k.size() > 64 ? k.substr(0, 64) + "..." : k);
        at = At::Object;
      } else if (at == At::Object && k == "children") {
        at = At::ObjectList;
      } else {
        field += (field.empty() ? "" : ".") + k;
        at = At::Field;
      }
    }
    if (objectPath.empty()) objectPath = "(scene)";
  }

  json& root_;
  const std::string& text_;
  std::vector<Frame> frames_;
};

// RapidJSON's reader feeding the scene's SAX builder: several times quicker than nlohmann's
// lexer on the house's 400 KB. Numbers come out as nlohmann reads them (negative integers
// signed, others unsigned, the rest correctly rounded doubles).
struct RapidFeed {
  SceneSax& sax;
  assets::ReadingAhead* ahead;  // told every string: the files it names are read meanwhile
  bool Null() { return sax.null(); }
  bool Bool(bool b) { return sax.boolean(b); }
  bool Int(int i) { return sax.number_integer(i); }
  bool Uint(unsigned u) { return sax.number_unsigned(u); }
  bool Int64(int64_t i) { return sax.number_integer(i); }
  bool Uint64(uint64_t u) { return sax.number_unsigned(u); }
  bool Double(double d) { return sax.number_float(d, {}); }
  // The reader calls this only when told to deliver numbers as text, which the flags in
  // parseJson() do not ask for.
  bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
  bool String(const char* text, rapidjson::SizeType n, bool) {
    std::string v(text, n);
    // The offer has to come before the builder's call, which moves the text out of `v`. Keys are
    // not offered, only values.
    if (ahead) ahead->offer(v);
    return sax.string(v);
  }
  bool Key(const char* text, rapidjson::SizeType n, bool) {
    std::string k(text, n);
    return sax.key(k);
  }
  // The size is unknown at the start of a container; SceneSax ignores the argument, so this only
  // fits nlohmann's interface.
  bool StartObject() { return sax.start_object(static_cast<size_t>(-1)); }
  bool EndObject(rapidjson::SizeType) { return sax.end_object(); }
  bool StartArray() { return sax.start_array(static_cast<size_t>(-1)); }
  bool EndArray(rapidjson::SizeType) { return sax.end_array(); }
};

// The most bytes RapidJSON's reader takes past the end of a text that stops in the middle of
// a UTF-8 sequence or an escape.
constexpr size_t kReadPastEnd = 4;

// The document, or false with `sax` saying where it went wrong. A text RapidJSON refuses (or
// holds a NUL, where its stream would stop) is read again by nlohmann's parser, whose
// messages say what and where.
bool parseJson(const std::string& text, json& doc, std::unique_ptr<SceneSax>& sax, assets::ReadingAhead* ahead) {
  if (!std::memchr(text.data(), 0, text.size())) {
    sax = std::make_unique<SceneSax>(doc, text);
    RapidFeed feed{*sax, ahead};
    rapidjson::Reader reader;
    // The reader takes the bytes a UTF-8 sequence or a \u escape announces without looking for
    // the end: a text that stops inside one would be read past its terminating NUL. With
    // four NULs more every such read stays in the text (a NUL is neither a continuation byte
    // nor a hex digit, so the parse fails there).
    std::string padded;
    padded.reserve(text.size() + kReadPastEnd);
    padded.append(text).append(kReadPastEnd, '\0');
    rapidjson::StringStream in(padded.c_str());
    // The iterative flag keeps the reader's state off the call stack, so deep nesting cannot
    // exhaust it before open() refuses. Encoding validation makes malformed UTF-8 an error here
    // rather than letting it into names and paths.
    constexpr unsigned kFlags =
        rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;
    if (!reader.Parse<kFlags>(in, feed).IsError()) return true;
    // Drops the half-built tree before the second parser starts over.
    doc = json();
  }
  // A fresh builder is needed because the first still has its open frames and perhaps a fault
  // recorded. This pass offers nothing to the read-ahead; what the first pass offered stays
  // offered.
  sax = std::make_unique<SceneSax>(doc, text);
  return json::sax_parse(text, sax.get());
}

// Replaces template instances by merged copies of their templates, everywhere in a tree.
// Each template is expanded once, from its own instances down; a template met again while
// it is being expanded is a cycle. Every object made counts against kMaxObjects, copies of
// templates included, and no object may sit deeper than kMaxNesting: both are checked before
// anything is copied, so a small file cannot grow without end.
class TemplateExpander {
 public:
  // Keeps a reference to the file name and a pointer into the document, so both must outlive the
  // expander and the document's templates must stay put until expansion is over.
  TemplateExpander(const std::string& file, const json* templates) : file_(file), templates_(templates) {}

  struct Expanded {
    json tree;
    size_t objects = 0;  // in the tree
    int depth = 0;       // levels of the tree, 1 for a lone root
    // False from the moment the entry is made until its tree is complete; meeting an entry in that
    // state again is how a cycle is recognised.
    bool done = false;
  };

  // The expanded template, made on first use; `path` is where it was asked for.
  Expanded& templateNamed(const std::string& name, const std::string& path) {
    if (!templates_ || !templates_->contains(name))
      failAt(file_, path, "template", "no template named \"" + name + "\"");
    // The entry goes in before the expansion, so that nested requests can see it. The reference
    // survives the entries those requests add, because a std::map never moves its elements.
    auto [it, fresh] = expanded_.try_emplace(name);
    Expanded& e = it->second;
    if (!fresh) {
      if (!e.done) {
        std::string chain;
        // The chain starts at the repeated name, leaving out what merely led there. If A uses B, B
        // uses C and C uses B, the stack is A, B, C and the message shows "B" -> "C" -> "B".
        auto from = std::find(expanding_.begin(), expanding_.end(), name);
        for (auto n = from; n != expanding_.end(); ++n) chain += "\"" + *n + "\" -> ";
        failAt(file_, path, "template",
               chain == "\"" + name + "\" -> " ? "template \"" + name + "\" is an instance of itself"
                                               : "templates form a cycle: " + chain + "\"" + name + "\"");
      }
      return e;
    }
    expanding_.push_back(name);
    json tree = (*templates_)[name];
    // Expanded as a root at depth 1, whatever asked for it, so the stored tree and its depth suit
    // any later place of use. This charges the template's own objects once, even if no instance
    // follows.
    expandObject(tree, "template " + name, 1);
    tree[kScopeKey] = true;
    // A fallback name, so an instance that gives none is named after its template; merged() lets
    // the instance's own name replace it.
    if (!tree.contains("name")) tree["name"] = name;
    e.objects = countObjects(tree, 1, e.depth);
    e.tree = std::move(tree);
    e.done = true;
    expanding_.pop_back();
    return e;
  }

  // Elements before `first` are copies from a template that is already expanded and charged; going
  // over them again would count them twice.
  void expandList(json& list, const std::string& parentPath, int depth, size_t first = 0) {
    if (!list.is_array())
      failAt(file_, parentPath.empty() ? "(scene)" : parentPath, "children", "expected a list of objects");
    // The path is made before the element is expanded, so an instance without a name of its own
    // appears as "#2" here rather than under its template's name.
    for (size_t i = first; i < list.size(); ++i) expandObject(list[i], describePath(parentPath, list[i], i), depth);
  }

  // `depth`: 1 for a root object, 2 for its children...
  void expandObject(json& j, const std::string& path, int depth) {
    if (!j.is_object()) failAt(file_, path, "", "an object must be a JSON object");
    if (depth > scene_limits::kMaxNesting)
      failAt(file_, path, "children",
             "objects nest deeper than " + std::to_string(scene_limits::kMaxNesting) + " levels");
    // How many leading children come from the template. With two there and one added by the
    // instance, the merged list has three and expansion starts at index 2. This relies on merged()
    // appending the instance's children after the template's.
    size_t firstOwnChild = 0;
    if (j.contains("template")) {
      if (!j["template"].is_string()) failAt(file_, path, "template", "expected a template name");
      const Expanded& t = templateNamed(j["template"].get<std::string>(), path);
      // The copy's root takes the instance's own level, hence the minus one: an instance at depth
      // 3 of a template 4 levels deep reaches level 6.
      if (depth - 1 + t.depth > scene_limits::kMaxNesting)
        failAt(file_, path, "template",
               "with this template, objects nest deeper than " + std::to_string(scene_limits::kMaxNesting) + " levels");
      // The count includes the template's root, which becomes this object, so no extra one is
      // charged. A template of 5 objects used 10 times costs 50, besides the 5 of its own
      // expansion.
      charge(t.objects, path, "template");
      firstOwnChild = t.tree.contains("children") ? t.tree["children"].size() : 0;
      j = merged(t.tree, j, path);
    } else {
      charge(1, path, "");
    }
    // The template's children are expanded already; the instance's own ones are not.
    if (j.contains("children")) expandList(j["children"], path, depth + 1, firstOwnChild);
  }

  // Hands the expanded templates over, in name order.
  std::map<std::string, Expanded>& expanded() { return expanded_; }

 private:
  // Starts from a copy of the template and lays the instance over it: components and children are
  // appended, other keys replace the template's value whole. "template" and "overrides" are left
  // out, so the result reads as an ordinary object.
  json merged(const json& tmpl, const json& inst, const std::string& path) {
    json m = tmpl;
    m[kScopeKey] = true;
    for (auto& [k, v] : inst.items()) {
      if (k == "template" || k == "overrides") continue;
      if (!isObjectKey(k))
        failAt(file_, path, k,
               "unknown key (expected one of name, tag, layer, active, position, rotation, scale, kept, components, "
               "children, template, overrides)");
      if (k == "components" || k == "children") {
        if (!v.is_array()) failAt(file_, path, k, "expected a list");
        if (!m.contains(k)) m[k] = json::array();
        for (auto& e : v) m[k].push_back(e);
      } else {
        m[k] = v;
      }
    }
    // Applied after the instance's own keys, so an override with an empty path, which means the
    // root, wins over a key written directly on the instance.
    if (inst.contains("overrides")) {
      const json& ov = inst["overrides"];
      if (!ov.is_object()) failAt(file_, path, "overrides", "expected an object of child paths");
      for (auto& [childPath, patch] : ov.items()) applyOverride(m, childPath, patch, path);
    }
    return m;
  }

  void applyOverride(json& root, const std::string& childPath, const json& patch, const std::string& path) {
    std::string where = "overrides[\"" + childPath + "\"]";
    json* target = &root;
    size_t start = 0;
    // Takes one name per turn: "Arm/Tip" finds "Arm", then looks for "Tip" among its children. The
    // <= matters for "Arm/": after the slash start equals the length, so a child with an empty
    // name is looked for and the path is refused instead of patching "Arm".
    while (!childPath.empty() && start <= childPath.size()) {
      size_t slash = childPath.find('/', start);
      std::string part = childPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      json* next = nullptr;
      if (target->contains("children"))
        for (auto& c : (*target)["children"])
          if (c.contains("name") && c["name"] == part) {
            next = &c;
            break;
          }
      if (!next) failAt(file_, path, where, "the template has no child \"" + childPath + "\"");
      target = next;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    if (!patch.is_object()) failAt(file_, path, where, "expected an object");
    for (auto& [k, v] : patch.items()) {
      if (k == "components") {
        if (!v.is_object()) failAt(file_, path, where + ".components", "expected {\"Type\": {fields}}");
        for (auto& [type, fields] : v.items()) {
          // Components are found by type name, and the first of that type is the one patched.
          json* comp = nullptr;
          if (target->contains("components"))
            for (auto& c : (*target)["components"])
              if (c.contains("type") && c["type"] == type) {
                comp = &c;
                break;
              }
          if (!comp) failAt(file_, path, where + ".components", "the template object has no component " + type);
          if (!fields.is_object()) failAt(file_, path, where + ".components." + type, "expected an object of fields");
          // Fields are replaced one by one; those the patch does not mention keep the template's
          // values.
          for (auto& [fk, fv] : fields.items()) (*comp)[fk] = fv;
        }
      } else if (k == "children" || k == "template" || k == "overrides" || !isObjectKey(k)) {
        failAt(file_, path, where + "." + k, "cannot be overridden");
      } else {
        (*target)[k] = v;
      }
    }
  }

  void charge(size_t objects, const std::string& path, const char* field) {
    // Compares with what is left instead of adding first, so a huge count cannot overflow. The
    // total never passes the limit, so the subtraction cannot wrap below zero. Were the limit 1000
    // with 990 charged, 10 more would pass and 11 would fail.
    if (objects > scene_limits::kMaxObjects - total_)
      failAt(file_, path, field,
             "the file expands to more than " + std::to_string(scene_limits::kMaxObjects) +
                 " objects (templates copied into templates?)");
    total_ += objects;
  }

  // Counts the object and everything below it, and raises `deepest` to the lowest level met. It
  // recurses freely because it is given expanded trees only, whose nesting and child lists
  // expandObject() has checked.
  static size_t countObjects(const json& j, int depth, int& deepest) {
    deepest = std::max(deepest, depth);
    size_t n = 1;
    if (j.contains("children"))
      for (const json& c : j["children"]) n += countObjects(c, depth + 1, deepest);
    return n;
  }

  const std::string& file_;
  const json* templates_;
  std::map<std::string, Expanded> expanded_;
  // The templates being expanded now, outermost first.
  std::vector<std::string> expanding_;
  size_t total_ = 0;
};

// Builds objects from expanded JSON and resolves their references once all exist.
class Builder final : public FieldReader {
 public:
  Builder(World& world, std::string file) : world_(world), file_(std::move(file)) {}

  // Parents stand before their children, so after a single build() the first element is the root.
  std::vector<std::shared_ptr<SceneObject>> built;

  void buildList(const json& list, SceneObject* parent, SceneObject* scope, const std::string& parentPath) {
    for (size_t i = 0; i < list.size(); ++i) build(list[i], parent, scope, describePath(parentPath, list[i], i));
  }

  SceneObject& build(const json& j, SceneObject* parent, SceneObject* scope, const std::string& path) {
    // These three say where a fault is. They start afresh for each object, or a message would name
    // the field of an earlier one.
    objectPath_ = path;
    field_.clear();
    indices_.clear();
    for (auto& [k, v] : j.items())
      if (!isObjectKey(k)) fail("unknown key \"" + k + "\" on an object");
    std::string name = read<std::string>(j, "name", "");
    if (name.empty()) failKey("name", "every object needs a non-empty name");
    auto o = std::make_shared<SceneObject>(world_, name);
    built.push_back(o);
    // From here on the components and children see this object as the start of relative paths. A
    // template copy inside another sets its own scope for its own subtree only, as `scope` is a
    // parameter passed down.
    if (j.contains(kScopeKey)) scope = o.get();
    if (parent) o->placement().setParent(&parent->placement(), false);
    if (j.contains("tag")) o->setTag(read<std::string>(j, "tag", "Untagged"));
    if (j.contains("layer")) {
      int layer = read<int>(j, "layer", 0);
      if (layer < 0 || layer > 31) failKey("layer", "layers are 0..31");
      o->setLayer(layer);
    }
    if (j.contains("position")) o->placement().setLocalPosition(read<Vector3>(j, "position", {}));
    if (j.contains("rotation")) o->placement().setLocalRotation(read<Quaternion>(j, "rotation", {}));
    if (j.contains("scale")) o->placement().setLocalScale(read<Vector3>(j, "scale", Vector3::one()));
    o->setActive(read<bool>(j, "active", true));
    if (read<bool>(j, "kept", false)) o->keepAcrossLoads();

    if (j.contains("components")) {
      if (!j["components"].is_array()) failKey("components", "expected a list of components");
      for (size_t i = 0; i < j["components"].size(); ++i) buildComponent(*o, j["components"][i], i, scope, path);
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) failKey("children", "expected a list of objects");
      buildList(j["children"], o.get(), scope, path);
    }
    return *o;
  }

  // Looks up the queued paths and hands over what they name. It must run after building, since a
  // path may name an object that comes later in the file.
  void resolveAll() {
    // Index loop: a resolution may ask for more (an event call's object argument).
    for (size_t i = 0; i < pending_.size(); ++i) {
      // A copy, not a reference: the assignment below may queue another entry, and a growing
      // vector would move the one in use.
      Pending p = pending_[i];
      objectPath_ = p.objectPath;
      field_ = p.field;
      indices_ = p.indices;
      // A request made from inside the assignment finds no current component, so it inherits the
      // scope of the reference being resolved.
      scopeForResolve_ = p.scope;
      p.assign(lookup(p.path, p.scope));
    }
  }

  // ---- FieldReader ----
  [[noreturn]] void fail(const std::string& problem) override {
    // Indices follow the field name in the order they were pushed: field "Path.points" with 2 and
    // 0 reads "Path.points[2][0]".
    std::string f = field_;
    for (size_t i : indices_) f += "[" + std::to_string(i) + "]";
    failAt(file_, objectPath_, f, problem);
  }

  void resolveObject(const json& path, std::function<void(SceneObject*)> assign) override {
    if (!path.is_null() && !path.is_string()) fail("expected an object path (a string) or null");
    // Nothing is looked up yet, only the form of the path is checked. The place in the file is
    // stored along with it, because by the time the lookup fails the builder has moved on to other
    // objects.
    pending_.push_back(
        {path, currentScope_ ? currentScope_ : scopeForResolve_, objectPath_, field_, indices_, std::move(assign)});
  }

  std::shared_ptr<Asset> loadAsset(std::type_index type, const std::string& path) override {
    try {
      return assets::load(type, path);
    } catch (const AssetError& e) {
      // fail() throws a SceneError from inside the handler, so the handler below does not see it
      // and the message is not wrapped twice.
      fail(e.what());
    } catch (const std::exception& e) {
      fail(std::string("could not load \"") + path + "\": " + e.what());
    }
  }

  TemplateRef findTemplate(const std::string& name) override {
    if (templates_)
      if (auto t = templates_->findTemplate(name)) return t;
    fail("no template named \"" + name + "\"");
  }

  void pushIndex(size_t i) override { indices_.push_back(i); }
  void popIndex() override { indices_.pop_back(); }

  // Only a pointer is kept, so the caller has to keep the scene data alive while the builder
  // works.
  void setTemplates(const SceneData* s) { templates_ = s; }

 private:
  struct Pending {
    json path;
    SceneObject* scope;
    std::string objectPath, field;
    std::vector<size_t> indices;
    std::function<void(SceneObject*)> assign;
  };

  template <class T>
  T read(const json& j, const char* key, T fallback) {
    if (!j.contains(key)) return fallback;
    // Set before the codec runs, so a fault it reports names this key, and cleared afterwards so
    // that later faults do not.
    field_ = key;
    T v = fallback;
    FieldCodec<T>::read(v, j[key], *this);
    field_.clear();
    return v;
  }

  [[noreturn]] void failKey(const char* key, const std::string& problem) {
    field_ = key;
    fail(problem);
  }

  void buildComponent(SceneObject& o, const json& c, size_t index, SceneObject* scope, const std::string& path) {
    objectPath_ = path;
    // Until the type is known a fault can only be placed by index; from then on the field reads as
    // the type and its field, such as "Light.range".
    field_ = "components[" + std::to_string(index) + "]";
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) fail("a component needs a \"type\"");
    std::string typeName = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::global().find(typeName);
    if (!info) fail("unknown component type \"" + typeName + "\"");
    if (!info->creatable()) fail("component type \"" + typeName + "\" cannot be placed in a scene");
    std::shared_ptr<Component> comp = info->create();
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) {
        field_ = typeName + ".enabled";
        fail("expected true or false");
      }
      comp->setEnabled(c["enabled"].get<bool>());
    }
    // The component belongs to its object before its fields are read.
    o.attachComponent(comp);
    currentScope_ = scope;
    for (auto& [key, value] : c.items()) {
      if (key == "type" || key == "enabled") continue;
      field_ = typeName + "." + key;
      const FieldInfo* f = info->field(key);
      if (!f) {
        std::vector<std::string> names;
        info->listFields(names);
        std::string known;
        for (auto& n : names) known += (known.empty() ? "" : ", ") + n;
        fail("unknown field (" + typeName + " has: " + (known.empty() ? "no fields" : known) + ")");
      }
      f->read(*comp, value, *this);
    }
    // Has to be null again before resolveAll(), where the scope comes from the queued reference
    // instead.
    currentScope_ = nullptr;
    field_.clear();
  }

  // A leading "/" starts at the roots even inside a template copy. Other paths start at the copy's
  // root, where "." or an empty path means that root itself; outside a template they start at the
  // roots too. Null gives no object and is no fault, but a path that finds nothing is.
  SceneObject* lookup(const json& path, SceneObject* scope) {
    if (path.is_null()) return nullptr;
    std::string p = path.get<std::string>();
    SceneObject* found = nullptr;
    if (!p.empty() && p[0] == '/') {
      found = findRoot(p.substr(1));
    } else if (scope) {
      if (p == "." || p.empty())
        found = scope;
      else if (Placement* c = scope->placement().find(p))
        found = &c->object();
    } else {
      found = findRoot(p);
    }
    if (!found) fail("no object at path \"" + p + "\"");
    return found;
  }

  SceneObject* findRoot(const std::string& p) {
    // The file's roots by name, in file order: a house resolves thousands of paths.
    for (; rootsIndexed_ < built.size(); ++rootsIndexed_) {
      // Indexing happens on the first lookup and goes on from where it stopped. It comes after
      // building, when parents are set, so having no parent does mean a root.
      SceneObject* o = built[rootsIndexed_].get();
      if (!o->placement().parent()) roots_[o->name()].push_back(o);
    }
    std::string first = p.substr(0, p.find('/'));
    if (auto it = roots_.find(first); it != roots_.end())
      for (SceneObject* o : it->second) {
        // Roots may share a name. A bare name gives the first in the file; for "Room/Lamp" each
        // "Room" is tried in turn until one has a "Lamp".
        if (first.size() == p.size()) return o;
        if (Placement* c = o->placement().find(p.substr(first.size() + 1))) return &c->object();
      }
    // What this builder did not make is looked for in the world.
    return world_.findPath(p).get();
  }

  World& world_;
  std::string file_;
  std::string objectPath_, field_;
  std::vector<size_t> indices_;
  SceneObject* currentScope_ = nullptr;
  SceneObject* scopeForResolve_ = nullptr;
  std::vector<Pending> pending_;
  const SceneData* templates_ = nullptr;
  std::unordered_map<std::string, std::vector<SceneObject*>> roots_;
  size_t rootsIndexed_ = 0;
};

}  // namespace

TemplateRef SceneData::findTemplate(const std::string& n) const {
  for (auto& t : templates)
    if (t->name == n) return t;
  return nullptr;
}

std::shared_ptr<SceneData> parseSceneText(const std::string& text, const std::string& file,
                                          assets::ReadingAhead* ahead) {
  json doc;
  std::unique_ptr<SceneSax> sax;
  if (!parseJson(text, doc, sax, ahead)) {
    // Covers a parse that stopped without recording a reason.
    if (sax->problem.empty()) throw SceneError(file + ": invalid JSON");
    failAt(file, sax->objectPath, sax->field, sax->problem);
  }
  if (!doc.is_object()) throw SceneError(file + ": a scene file must be a JSON object");
  for (auto& [k, v] : doc.items())
    if (k != "name" && k != "objects" && k != "templates")
      throw SceneError(file + ": unknown top-level key \"" + k + "\" (expected name, objects, templates)");
  if (!doc.contains("objects") || !doc["objects"].is_array())
    throw SceneError(file + ": a scene file needs an \"objects\" list");
  if (doc.contains("name") && !doc["name"].is_string()) throw SceneError(file + ": \"name\" must be a string");

  auto data = std::make_shared<SceneData>();
  data->file = file;
  // The default name runs from the last slash to the first dot after it: "scenes/house.day.json"
  // gives "house".
  std::string stem = file.substr(file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
  data->name = doc.value("name", stem.substr(0, stem.find('.')));

  if (doc.contains("templates") && !doc["templates"].is_object())
    throw SceneError(file + ": \"templates\" must be an object of named objects");
  const json* templates = doc.contains("templates") ? &doc["templates"] : nullptr;
  TemplateExpander expander(file, templates);
  // Templates without an instance are expanded as well: fields may ask for them by name, and their
  // faults should show on loading.
  if (templates)
    for (auto& [name, tree] : templates->items()) expander.templateNamed(name, "template " + name);
  expander.expandList(doc["objects"], "", 1);
  for (auto& [name, e] : expander.expanded()) {
    auto t = std::make_shared<Template>();
    t->name = name;
    t->file = file;
    t->tree = std::make_shared<json>(std::move(e.tree));
    // The scene data owns its templates, while this link back is weak (buildTemplate() locks it),
    // so the two do not keep each other alive.
    t->library = data;
    data->templates.push_back(t);
  }
  // Only now may the templates go, as the expander has been reading them through its pointer into
  // the document.
  doc.erase("templates");  // kept expanded in data->templates
  data->document = std::move(doc);
  return data;
}

std::shared_ptr<SceneData> parseSceneFile(const std::string& file, assets::ReadingAhead* ahead) {
  std::string text;
  try {
    text = readBoundedFile(file, file_limits::scene, "scene file");
  } catch (const FileReadError& e) {
    // Rethrown as a SceneError, so a file that cannot be read reaches the caller like one that
    // cannot be parsed.
    throw SceneError(e.what());
  }
  return parseSceneText(text, file, ahead);
}

std::vector<std::shared_ptr<SceneObject>> buildScene(World& world, const SceneData& scene,
                                                     assets::ReadingAhead* ahead) {
  // The files the objects name (models) parsed meanwhile: offered here unless the scene's
  // reading offered them already.
  std::optional<assets::ReadingAhead> own;
  if (!ahead) {
    // Declared before the builder and alive until the function returns or throws, when its
    // destructor waits for work still under way.
    own.emplace();
    own->offerAll(scene.document);
    for (const TemplateRef& t : scene.templates) own->offerAll(*t->tree);
  }
  Builder b(world, scene.file);
  b.setTemplates(&scene);
  b.buildList(scene.document["objects"], nullptr, nullptr, "");
  // Templates referenced from fields must themselves be sound: build each once, unadopted.
  for (auto& t : scene.templates) {
    // A builder of its own keeps the trial objects and their references out of the scene's result,
    // and lets each template be resolved by itself. These checks come before the scene's own
    // references are resolved, so a faulty template is reported first.
    Builder check(world, scene.file);
    check.setTemplates(&scene);
    check.build(*t->tree, nullptr, nullptr, "template " + t->name);
    check.resolveAll();
  }
  b.resolveAll();
  // The move has to be written out: the list is a member of a local, not a local itself, and would
  // otherwise be copied.
  return std::move(b.built);
}

std::vector<std::shared_ptr<SceneObject>> buildTemplate(World& world, const Template& t) {
  Builder b(world, t.file);
  // Holds the scene data for the whole build, since the builder keeps only a plain pointer. If it
  // is already gone the template still builds, but a field that names another template fails.
  auto library = t.library.lock();
  b.setTemplates(library.get());
  b.build(*t.tree, nullptr, nullptr, "template " + t.name);
  b.resolveAll();
  return std::move(b.built);
}

}  // namespace hw
