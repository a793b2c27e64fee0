/*
 * Passes changes of the enabled flag and new sequences on to the owner's world and takes type
 * names from the registry; doing either of the first two on a destroyed component fails with
 * MissingReferenceError.
 */
#include "core/Component.h"

#include <typeinfo>

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hw {

Component::~Component() = default;

std::string destroyedMessage(const Component& c) {
  return "a " + c.typeName() + " has been destroyed but is still used";
}

void Component::failDestroyed() const { throw MissingReferenceError(destroyedMessage(*this)); }

void Component::setEnabled(bool on) {
  if (destroyed_) throw MissingReferenceError(destroyedMessage(*this));
  if (on == enabled_) return;
  enabled_ = on;
  // The flag is already set when the world is told. An object that is not registered only stores
  // it.
  if (owner_ && owner_->registered_) owner_->world().componentEnabledChanged(*this, on);
}

const TypeInfo* Component::typeInfo() const { return TypeRegistry::global().find(typeid(*this)); }

std::string Component::typeName() const {
  if (const TypeInfo* t = typeInfo()) return t->name;
  return typeid(*this).name();
}

void Behaviour::startSequence(Sequence sequence) { object().world().startSequence(*this, std::move(sequence)); }

}  // namespace hw
