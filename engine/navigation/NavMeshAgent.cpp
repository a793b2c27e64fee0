#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "core/FieldCodecs.h"
#include "core/World.h"
#include "engine/navigation/NavMeshSystem.h"

namespace hw {

HW_REGISTER(NavMeshAgent) {
  HW_FIELD(speed);
  HW_FIELD(angularSpeed);
  HW_FIELD(acceleration);
  HW_FIELD(stoppingDistance);
  HW_FIELD(autoBraking);
  HW_FIELD(isStopped);
}

void NavMeshAgent::onEnable() {
  if (joined_) return;
  world().system<NavMeshSystem>().agentEnabled(*this);
  joined_ = true;
}

void NavMeshAgent::onDisable() {
  if (!joined_) return;
  if (auto* s = world().findSystem<NavMeshSystem>()) s->agentDisabled(*this);
  joined_ = false;
  currentSpeed_ = 0;
  velocity_ = {};
}

void NavMeshAgent::onDestroy() { onDisable(); }

bool NavMeshAgent::setDestination(Vector3 target) {
  if (!alive()) throw MissingReferenceError("a NavMeshAgent has been destroyed but is still used");
  if (!target.isFinite()) return false;
  destination_ = target;
  pending_ = true;
  return replan();
}

bool NavMeshAgent::replan() {
  auto& nav = world().system<NavMeshSystem>();
  bool ok = nav.findPath(placement().position(), destination_, corners_);
  // Without a mesh the request stays pending; with one it is answered (found or not).
  pending_ = !nav.built();
  return ok;
}

void NavMeshAgent::resetPath() {
  corners_.clear();
  pending_ = false;
}

float NavMeshAgent::remainingDistance() const {
  if (corners_.empty()) return 0;
  Vector3 at = alive() ? placement().position() : corners_.front();
  float d = 0;
  Vector3 prev = at;
  for (size_t i = 1; i < corners_.size(); ++i) {
    d += Vector3::distance(prev, corners_[i]);
    prev = corners_[i];
  }
  return corners_.size() == 1 ? Vector3::distance(at, corners_.front()) : d;
}

void NavMeshAgent::step(float dt) {
  if (!isActiveAndEnabled() || dt <= 0) return;
  Placement& p = placement();
  // The path is replanned from where the agent stands: it follows writes to its position.
  if (pending_ || !corners_.empty()) replan();
  float remaining = remainingDistance();
  bool arrived = corners_.empty() || remaining <= std::max(stoppingDistance, 1e-4f);
  float target = (isStopped || arrived) ? 0.0f : std::max(speed, 0.0f);
  if (autoBraking && !arrived && acceleration > 0) {
    // Slow down so as to stop at the stopping distance.
    float brake = std::sqrt(2 * acceleration * std::max(remaining - stoppingDistance, 0.0f));
    target = std::min(target, brake);
  }
  float accel = acceleration > 0 ? acceleration : INFINITY;
  currentSpeed_ = mathf::moveTowards(currentSpeed_, target, accel * dt);
  if (arrived && !autoBraking) currentSpeed_ = isStopped ? currentSpeed_ : 0;
  if (currentSpeed_ <= 0 || corners_.size() < 2) {
    velocity_ = {};
    return;
  }
  // Walk along the corners, never past the end of the path or the stopping distance.
  float travel = std::min(currentSpeed_ * dt, std::max(remaining - stoppingDistance, 0.0f));
  Vector3 at = p.position();
  Vector3 start = at;
  Vector3 heading;
  for (size_t i = 1; i < corners_.size() && travel > 0; ++i) {
    Vector3 leg = corners_[i] - at;
    float len = leg.magnitude();
    if (len <= 1e-6f) continue;
    if (heading == Vector3::zero()) heading = leg;
    float take = std::min(len, travel);
    at += leg * (take / len);
    travel -= take;
  }
  p.setPosition(at);
  velocity_ = (at - start) / dt;
  // Turn toward the direction of travel from the rotation the object has now.
  Vector3 flat{heading.x, 0, heading.z};
  if (flat.sqrMagnitude() > 1e-10f && angularSpeed > 0) {
    Quaternion want = Quaternion::lookRotation(flat, Vector3::up());
    p.setRotation(Quaternion::rotateTowards(p.rotation(), want, angularSpeed * dt));
  }
}

}  // namespace hw
