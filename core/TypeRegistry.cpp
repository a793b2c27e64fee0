/*
 * Stores the component type descriptions and answers lookups by name or type_index. A TypeInfo
 * holds its own entries and only the type_index of its base; the member lookups climb from derived
 * to base through the global registry. Bases are resolved at lookup, so a derived type may
 * register before its base.
 */
#include "core/TypeRegistry.h"

#include "core/Log.h"

namespace hw {

const char* argumentKindName(Argument::Kind k) {
  switch (k) {
    case Argument::Kind::None:
      return "nothing";
    case Argument::Kind::Bool:
      return "a bool";
    case Argument::Kind::Int:
      return "an integer";
    case Argument::Kind::Float:
      return "a number";
    case Argument::Kind::String:
      return "a string";
    case Argument::Kind::Object:
      return "an object";
  }
  return "?";
}

// Built on the first call, so static registrars in other source files can use it whatever their
// initialization order.
TypeRegistry& TypeRegistry::global() {
  static TypeRegistry r;
  return r;
}

// Only names are compared: the first registration stays and the later one is freed on return.
void TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
  for (auto& t : types_)
    if (t->name == info->name) {
      diagnostic("type \"" + info->name + "\" registered twice");
      return;
    }
  types_.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  for (auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

const TypeInfo* TypeInfo::base() const {
  // typeid(void) marks a type without a base. An unregistered base also gives null and ends the
  // climb there.
  return baseType == typeid(void) ? nullptr : TypeRegistry::global().find(baseType);
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& f : t->ownFields)
      if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::op(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& o : t->ownOps)
      if (o.name == n) return &o;
  return nullptr;
}

// Comparing addresses works for registered types, as each lives in one heap object.
bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

// Appends without clearing; a name declared in both derived and base type appears twice.
void TypeInfo::listFields(std::vector<std::string>& out) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& f : t->ownFields) out.push_back(f.name);
}

}  // namespace hw
