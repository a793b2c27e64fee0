/*
 * Holds forces and velocity writes on the component until the next physics step takes them, and
 * keeps the body registered with the physics system while enabled.
 */
#include "engine/physics/RigidBody.h"

#include "core/FieldCodecs.h"
#include "core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace hw {

HW_ENUM(ForceMode, "Force", "Impulse")

HW_REGISTER(RigidBody) {
  HW_FIELD(mass);
  HW_FIELD(useGravity);
  HW_FIELD(isKinematic);
}

void RigidBody::addForce(Vector3 force, ForceMode mode) {
  if (!alive()) throw MissingReferenceError("a RigidBody has been destroyed but is still used");
  if (isKinematic || !force.isFinite()) return;
  // Calls add up until the step clears both sums: at mass 2, a force of 120 adds 120 / 60 / 2 = 1
  // to velocity, as does an impulse of 2.
  if (mode == ForceMode::Force)
    pendingForce_ += force;
  else
    pendingImpulse_ += force;
}

Vector3 RigidBody::velocity() const { return system_ ? system_->bodyVelocity(*this) : velocity_; }

void RigidBody::setVelocity(Vector3 v) {
  if (!v.isFinite()) return;
  if (system_)
    system_->setBodyVelocity(*this, v);
  else
    velocity_ = v;
}

void RigidBody::onEnable() { world().system<PhysicsSystem>().bodyEnabled(*this); }
void RigidBody::onDisable() {
  if (system_) system_->bodyDisabled(*this);
}
// bodyDisabled clears system_, so this does nothing when onDisable has already run.
void RigidBody::onDestroy() {
  if (system_) system_->bodyDisabled(*this);
}

}  // namespace hw
