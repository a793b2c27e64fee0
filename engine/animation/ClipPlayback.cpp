/*
 * Ties a clip's curves and events to live objects below a root, then plays them by time. The
 * ClipBinding constructor does the lookups by name and keeps the results in targets_, channels_
 * and calls_, which apply() and fireEvents() walk without searching again. clipTime() turns a
 * running time into the local time that apply() expects. The Refs are tested again at each use,
 * because what was found at binding may be gone later.
 */
#include "engine/animation/ClipPlayback.h"

#include <cmath>

#include "core/World.h"

namespace hw {

namespace {
SceneObject* below(SceneObject& root, const std::string& path) {
  if (path.empty() || path == ".") return &root;
  Placement* p = root.placement().find(path);
  return p ? &p->object() : nullptr;
}
}  // namespace

float clipTime(const AnimationClip& clip, float t, bool loop) {
  // A clip without length would make fmod divide by zero and return NaN.
  if (clip.length <= 0) return 0;
  // With a length of 2, time 5 wraps to 1 and time 2 wraps to 0; without looping both give 2.
  if (loop) return std::fmod(std::max(0.0f, t), clip.length);
  return std::min(std::max(0.0f, t), clip.length);
}

ClipBinding::ClipBinding(std::shared_ptr<const AnimationClip> clip, SceneObject& root, Component& owner)
    : clip_(std::move(clip)), owner_(owner) {
  // Bad bindings are content faults: noted once here, then the curve or event is skipped.
  auto note = [&](const std::string& what) {
    diagnostic("[" + root.path() + "] animation \"" + clip_->path + "\": " + what + "; skipped");
  };
  for (const AnimationCurve& c : clip_->curves) {
    // The channel keeps a bare pointer into the clip's curve list; clip_ shares ownership of the
    // clip, which keeps that pointer valid as long as the binding lives.
    Channel ch{&c, -1, {}, nullptr};
    SceneObject* o = below(root, c.path);
    if (!o) {
      note("no object \"" + c.path + "\"");
      // An unresolved curve still gets a channel, with target -1 and no component, and apply()
      // passes over it. Unresolved events, in contrast, get no entry in calls_.
      channels_.push_back(ch);
      continue;
    }
    if (c.property == AnimationCurve::Property::Field) {
      for (auto& comp : o->components())
        if (const TypeInfo* t = comp->typeInfo(); t && comp->alive() && t->name == c.typeName) {
          ch.component = Ref<Component>(comp);
          ch.field = t->field(c.fieldName);
          break;
        }
      if (!ch.field) note("object \"" + o->path() + "\" has no " + c.typeName);
      channels_.push_back(ch);
      continue;
    }
    // Curves on the same object share one Target, so separate x, y and z curves are gathered there
    // and written to the placement together.
    for (size_t i = 0; i < targets_.size() && ch.target < 0; ++i)
      if (targets_[i].object.get() == o) ch.target = static_cast<int>(i);
    if (ch.target < 0) {
      Target t;
      t.object = Ref<SceneObject>(o);
      targets_.push_back(std::move(t));
      ch.target = static_cast<int>(targets_.size() - 1);
    }
    Target& t = targets_[static_cast<size_t>(ch.target)];
    // The flags add up over the curves and tell apply() which parts of the placement to read and
    // write. An Active curve sets none of them and uses the target only to reach its object.
    t.position |= c.property == AnimationCurve::Property::Position;
    t.rotation |= c.property == AnimationCurve::Property::Rotation;
    t.scale |= c.property == AnimationCurve::Property::Scale;
    channels_.push_back(ch);
  }
  for (const AnimationEvent& e : clip_->events) {
    Call call{&e, {}, nullptr, e.argument};
    SceneObject* o = below(root, e.path);
    if (!o) {
      note("no object \"" + e.path + "\" for the event " + e.op);
      continue;
    }
    for (auto& comp : o->components()) {
      const TypeInfo* t = comp->typeInfo();
      // An event without a type name goes to the first component that has the operation; with one,
      // components of other types are passed over.
      if (!t || (!e.typeName.empty() && t->name != e.typeName)) continue;
      if (const OperationInfo* op = t->op(e.op)) {
        call.target = Ref<Component>(comp);
        call.op = op;
        break;
      }
    }
    if (!call.op) {
      note("object \"" + o->path() + "\" has no operation \"" + e.op + "\"");
      continue;
    }
    if (call.op->argument != e.argument.kind &&
        !(call.op->argument == Argument::Kind::Float && e.argument.kind == Argument::Kind::Int)) {
      note(std::string("the event ") + e.op + " needs a " + argumentKindName(call.op->argument) + " argument");
      continue;
    }
    // A whole number is accepted where the operation takes a float, so 3 becomes 3.0f. The change
    // is made on the call's own copy, which leaves the shared clip as it was.
    if (call.op->argument == Argument::Kind::Float && e.argument.kind == Argument::Kind::Int) {
      call.argument.kind = Argument::Kind::Float;
      call.argument.f = static_cast<float>(e.argument.i);
    }
    if (call.op->argument == Argument::Kind::Object)
      if (SceneObject* a = below(root, e.objectPath)) call.argument.object = Ref<SceneObject>(a);
    calls_.push_back(std::move(call));
  }
}

void ClipBinding::apply(float t) {
  // Works in three passes: load the starting values, overwrite the animated axes, write back.
  // Position and scale start from the current values, so a clip with only a y curve leaves x and z
  // alone. Rotation starts from zero, so an axis without a curve becomes 0 degrees of turn.
  for (Target& tg : targets_) {
    if (!tg.object) continue;
    Placement& p = tg.object->placement();
    if (tg.position) tg.p = p.localPosition();
    if (tg.rotation) tg.e = Vector3::zero();
    if (tg.scale) tg.s = p.localScale();
  }
  for (Channel& ch : channels_) {
    const AnimationCurve& c = *ch.curve;
    float v = c.sample(t);
    switch (c.property) {
      case AnimationCurve::Property::Field:
        if (ch.field && ch.component) ch.field->setChannel(*ch.component, c.channel, v);
        break;
      // Curves give floats, so the on/off state is cut at one half: 0.5 is still inactive, 0.51 is
      // active.
      case AnimationCurve::Property::Active:
        if (ch.target >= 0 && targets_[static_cast<size_t>(ch.target)].object)
          targets_[static_cast<size_t>(ch.target)].object->setActive(v > 0.5f);
        break;
      default: {
        if (ch.target < 0) break;
        Target& tg = targets_[static_cast<size_t>(ch.target)];
        Vector3& dst = c.property == AnimationCurve::Property::Position   ? tg.p
                       : c.property == AnimationCurve::Property::Rotation ? tg.e
                                                                          : tg.s;
        (c.channel == 0 ? dst.x : c.channel == 1 ? dst.y : dst.z) = v;
      }
    }
  }
  for (Target& tg : targets_) {
    if (!tg.object) continue;
    Placement& p = tg.object->placement();
    if (tg.position) p.setLocalPosition(tg.p);
    // The three angles make one quaternion, which is why the axes have to be collected before this
    // write.
    if (tg.rotation) p.setLocalRotation(Quaternion::euler(tg.e));
    if (tg.scale) p.setLocalScale(tg.s);
  }
}

void ClipBinding::fireEvents(float from, float to) {
  for (Call& c : calls_) {
    float time = c.event->time;
    // The window is open at the start and closed at the end, so an event at 1.0 fires in the step
    // from 0.9 to 1.0 and not again in the step from 1.0 to 1.1.
    if (!(time > from && time <= to) || !c.target) continue;
    // Fetched anew for each event, because an operation called earlier in this loop may have ended
    // the owner; without it there is no world to run the call through.
    Component* owner = owner_.get();
    if (!owner) return;
    Component& target = *c.target;
    owner->world().guard(*owner, Moment::Animation, [&] { c.op->call(target, c.argument); });
  }
}

}  // namespace hw
