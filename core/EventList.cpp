/*
 * Reads lists of configured calls from scene JSON and runs them. Reading appends an empty entry
 * for each call, keeping the list's order, and a callback fills it once every object exists: it
 * searches the target's components for the named operation and reads the argument to suit it.
 * Invoking runs the filled entries and then the listeners. The callbacks hold references to the
 * list and the reader, so both must stay in place until they have run.
 */
#include "core/EventList.h"

#include "core/FieldCodecs.h"

#include <nlohmann/json.hpp>

namespace hw {

void EventList::invoke() const {
  // Index loops: an entry may add listeners to this very list.
  for (size_t i = 0; i < calls_.size(); ++i) {
    const EventCall& c = calls_[i];
    // Also passes over an entry whose callback has not run yet, since it has neither target nor
    // operation.
    if (!c.target || !c.op) continue;
    c.op->call(*c.target, c.argument);
  }
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
}

namespace {
// The operation decides the kind, not the JSON: 2 is accepted for a float, but 2.0 is refused for
// an int. A missing argument arrives as null and so fails for a bool, number or string.
Argument readArgument(const nlohmann::json& j, Argument::Kind expected, FieldReader& r) {
  Argument a;
  a.kind = expected;
  using K = Argument::Kind;
  switch (expected) {
    case K::None:
      if (!j.is_null()) r.fail("this operation takes no argument");
      break;
    case K::Bool:
      if (!j.is_boolean()) r.fail("this operation takes a bool argument");
      a.b = j.get<bool>();
      break;
    case K::Int:
      if (!j.is_number_integer()) r.fail("this operation takes an integer argument");
      codec::read(a.i, j, r);  // refuses what an int cannot hold
      break;
    case K::Float:
      if (!j.is_number()) r.fail("this operation takes a number argument");
      codec::read(a.f, j, r);  // refuses what a float cannot hold
      break;
    case K::String:
      if (!j.is_string()) r.fail("this operation takes a string argument");
      a.s = j.get<std::string>();
      break;
    case K::Object:
      break;  // resolved by the caller
  }
  return a;
}
}  // namespace

void codec::read(EventList& out, const nlohmann::json& j, FieldReader& r) {
  if (!j.is_array()) r.fail("expected a list of calls");
  // Drops whatever the list held before, listeners included.
  out = EventList();
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& e = j[i];
    r.pushIndex(i);
    if (!e.is_object() || !e.contains("target") || !e.contains("op") || !e["op"].is_string())
      r.fail("a call needs \"target\" (an object path) and \"op\" (an operation name)");
    for (auto& [k, v] : e.items())
      if (k != "target" && k != "type" && k != "op" && k != "arg") r.fail("unknown key \"" + k + "\" in a call");
    std::string typeName = e.contains("type") && e["type"].is_string() ? e["type"].get<std::string>() : "";
    std::string opName = e["op"].get<std::string>();
    nlohmann::json arg = e.contains("arg") ? e["arg"] : nlohmann::json();
    // The callback keeps an index, not a pointer, because adding later entries can move the
    // vector's storage.
    size_t slot = out.calls().size();
    out.addCall({});
    // Entries resolve once every object exists; the entry is filled in place.
    r.resolveObject(e["target"], [&out, &r, slot, typeName, opName, arg](SceneObject* o) {
      if (!o) r.fail("a call's target must be an object");
      EventCall& call = const_cast<EventCall&>(out.calls()[slot]);
      // The first component with the operation wins, in the object's order, when no type is given.
      // Components of unregistered types are passed over.
      for (auto& c : o->components()) {
        const TypeInfo* t = c->typeInfo();
        if (!t || (!typeName.empty() && t->name != typeName)) continue;
        if (const OperationInfo* op = t->op(opName)) {
          call.target = Ref<Component>(c);
          call.op = op;
          break;
        }
      }
      if (!call.op)
        r.fail("object \"" + o->path() + "\" has no " + (typeName.empty() ? "component" : typeName) +
               " with an operation \"" + opName + "\"");
      if (call.op->argument == Argument::Kind::Object) {
        call.argument.kind = Argument::Kind::Object;
        // An object argument is a path as well, so it needs a resolution of its own; null leaves
        // the reference unset.
        if (!arg.is_null())
          r.resolveObject(
              arg, [&call](SceneObject* a) { call.argument.object = a ? Ref<SceneObject>(a) : Ref<SceneObject>(); });
      } else {
        call.argument = readArgument(arg, call.op->argument, r);
      }
    });
    r.popIndex();
  }
}

}  // namespace hw
