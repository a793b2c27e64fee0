/*
 * Loads animator controllers from JSON, checking them and replacing names by indices on the way.
 * The order of reading matters: conditions look up parameters, and the default state and
 * transitions look up states, all in the controller as built so far. The Animator then uses the
 * stored indices without checking them, so a bad name has to end the load here. Clips named by
 * states are loaded as part of the controller.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AssetJson.h"

namespace hw {

// Returns -1 for an unknown name. The loader also calls this on the partly filled list to refuse
// duplicates, so in a loaded controller a name has one match at most.
int AnimatorController::parameterIndex(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::stateIndex(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

using animjson::at;
using C = AnimatorController;

C::ParameterType parameterType(const animjson::Reader& r, const std::string& s, const std::string& field) {
  if (s == "bool") return C::ParameterType::Bool;
  if (s == "trigger") return C::ParameterType::Trigger;
  if (s == "int") return C::ParameterType::Int;
  if (s == "float") return C::ParameterType::Float;
  // fail() doesn't return, so no value is needed after it.
  r.fail(field, "unknown parameter type \"" + s + "\" (bool, trigger, int or float)");
}

// Turns a JSON value into the float form the Animator stores, where true is 1 and false is 0. An
// int parameter takes only JSON integers, so 2.5 is refused, and so is 2.0. Defaults and condition
// thresholds both come through here and follow the same rules.
float valueOf(const animjson::Reader& r, const nlohmann::json& v, C::ParameterType type, const std::string& field) {
  switch (type) {
    case C::ParameterType::Bool:
    case C::ParameterType::Trigger:
      return r.boolean(v, field) ? 1.0f : 0.0f;
    case C::ParameterType::Int:
      if (!v.is_number_integer()) r.fail(field, "expected an integer");
      return static_cast<float>(v.get<int>());
    case C::ParameterType::Float:
      return r.number(v, field);
  }
  return 0;
}

// A bool or trigger may be named without a test, which leaves cond.test at its default. A bool can
// also be compared: "equals": false stores threshold 0, which matches the 0 that setBool stores
// for false.
C::Condition readCondition(const animjson::Reader& r, const C& c, const nlohmann::json& j, const std::string& where) {
  r.onlyKeys(j, {"parameter", "equals", "notEquals", "greater", "less"}, where);
  std::string name = r.string(r.require(j, "parameter", at(where, "parameter")), at(where, "parameter"));
  C::Condition cond;
  cond.parameter = c.parameterIndex(name);
  if (cond.parameter < 0) r.fail(at(where, "parameter"), "no parameter \"" + name + "\"");
  C::ParameterType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
  // Counts the tests because each one found overwrites the last. A range therefore needs two
  // conditions, say greater 1 and less 5, which the Animator requires together.
  int tests = 0;
  for (const char* key : {"equals", "notEquals", "greater", "less"}) {
    if (!j.contains(key)) continue;
    ++tests;
    std::string k = key;
    if (type == C::ParameterType::Trigger) r.fail(at(where, k), "a trigger condition names the trigger alone");
    bool ordered = k == "greater" || k == "less";
    if (ordered && type == C::ParameterType::Bool) r.fail(at(where, k), "a bool can only be compared with equals");
    cond.test = k == "equals"      ? C::Condition::Test::Equals
                : k == "notEquals" ? C::Condition::Test::NotEquals
                : k == "greater"   ? C::Condition::Test::Greater
                                   : C::Condition::Test::Less;
    cond.threshold = valueOf(r, j[key], type, at(where, k));
  }
  if (tests > 1) r.fail(where, "a condition makes one test");
  // Numbers have no true or false reading of their own, so for them a test is required.
  if (tests == 0 && (type == C::ParameterType::Int || type == C::ParameterType::Float))
    r.fail(where, "a number condition needs equals, notEquals, greater or less");
  return cond;
}

// Run for its effect during static initialisation: it registers the loader for this asset type.
[[maybe_unused]] const bool registered = [] {
  assets::registerLoader<AnimatorController>(
      std::function<std::shared_ptr<AnimatorController>(const std::string&)>(loadAnimatorControllerFile));
  return true;
}();

}  // namespace

std::shared_ptr<AnimatorController> loadAnimatorControllerFile(const std::string& fullPath) {
  animjson::Reader r(fullPath);
  const auto& j = r.root();
  r.onlyKeys(j, {"parameters", "states", "transitions", "defaultState"}, "");
  auto c = std::make_shared<AnimatorController>();

  if (j.contains("parameters")) {
    const auto& ps = r.array(j["parameters"], "parameters");
    for (size_t i = 0; i < ps.size(); ++i) {
      std::string w = at("parameters", i);
      r.onlyKeys(ps[i], {"name", "type", "default"}, w);
      C::Parameter p;
      p.name = r.string(r.require(ps[i], "name", at(w, "name")), at(w, "name"));
      // Checked before the push, so the name is compared with earlier parameters and not with
      // itself.
      if (c->parameterIndex(p.name) >= 0) r.fail(at(w, "name"), "parameter \"" + p.name + "\" is declared twice");
      p.type = parameterType(r, r.string(r.require(ps[i], "type", at(w, "type")), at(w, "type")), at(w, "type"));
      if (ps[i].contains("default")) p.defaultValue = valueOf(r, ps[i]["default"], p.type, at(w, "default"));
      c->parameters.push_back(std::move(p));
    }
  }

  const auto& ss = r.array(r.require(j, "states", "states"), "states");
  if (ss.empty()) r.fail("states", "a controller needs at least one state");
  for (size_t i = 0; i < ss.size(); ++i) {
    std::string w = at("states", i);
    r.onlyKeys(ss[i], {"name", "clip", "speed", "loop"}, w);
    C::State s;
    s.name = r.string(r.require(ss[i], "name", at(w, "name")), at(w, "name"));
    if (c->stateIndex(s.name) >= 0) r.fail(at(w, "name"), "state \"" + s.name + "\" is declared twice");
    // An absent clip and an explicit null mean the same: a state that animates nothing.
    if (ss[i].contains("clip") && !ss[i]["clip"].is_null()) {
      std::string path = r.string(ss[i]["clip"], at(w, "clip"));
      try {
        s.clip = assets::load<AnimationClip>(path);
      } catch (const AssetError& e) {
        // Reports the clip's error again under this controller's field, so the message shows which
        // state asked for the clip as well as what went wrong in it.
        r.fail(at(w, "clip"), e.what());
      }
    }
    s.speed = r.numberOr(ss[i], "speed", 1, w);
    // The state's own "loop" wins over the clip's, so one clip can loop in one state and play once
    // in another. Without either setting or a clip it is false.
    s.loop = ss[i].contains("loop") ? r.boolean(ss[i]["loop"], at(w, "loop")) : (s.clip && s.clip->loop);
    c->states.push_back(std::move(s));
  }

  if (j.contains("defaultState")) {
    std::string name = r.string(j["defaultState"], "defaultState");
    // Needs the complete state list. If the key is absent, the member's initial value stays.
    c->defaultState = c->stateIndex(name);
    if (c->defaultState < 0) r.fail("defaultState", "no state \"" + name + "\"");
  }

  if (j.contains("transitions")) {
    const auto& ts = r.array(j["transitions"], "transitions");
    for (size_t i = 0; i < ts.size(); ++i) {
      std::string w = at("transitions", i);
      r.onlyKeys(ts[i], {"from", "to", "conditions", "exitTime", "duration"}, w);
      C::Transition t;
      std::string from = r.string(r.require(ts[i], "from", at(w, "from")), at(w, "from"));
      std::string to = r.string(r.require(ts[i], "to", at(w, "to")), at(w, "to"));
      // "any" is stored as -1, the same value stateIndex() gives for an unknown name, so the check
      // below has to leave "any" out. A state called "any" could be a target but not a source.
      t.from = from == "any" ? -1 : c->stateIndex(from);
      if (from != "any" && t.from < 0) r.fail(at(w, "from"), "no state \"" + from + "\"");
      t.to = c->stateIndex(to);
      if (t.to < 0) r.fail(at(w, "to"), "no state \"" + to + "\"");
      if (ts[i].contains("conditions")) {
        const auto& cs = r.array(ts[i]["conditions"], at(w, "conditions"));
        for (size_t k = 0; k < cs.size(); ++k)
          t.conditions.push_back(readCondition(r, *c, cs[k], at(at(w, "conditions"), k)));
      }
      if (ts[i].contains("exitTime")) {
        t.hasExitTime = true;
        t.exitTime = r.number(ts[i]["exitTime"], at(w, "exitTime"));
      }
      t.duration = r.numberOr(ts[i], "duration", 0, w);
      // conditionsHold() accepts an empty list, so without this check such a transition would be
      // taken as soon as its source state was evaluated.
      if (t.conditions.empty() && !t.hasExitTime) r.fail(w, "a transition needs conditions or an exitTime");
      // File order is priority: the Animator takes the first transition that fits, among the "any"
      // ones and then among those of the current state.
      c->transitions.push_back(std::move(t));
    }
  }
  return c;
}

}  // namespace hw
