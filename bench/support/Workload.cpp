/*
 * Builds up to four independent loads in a World and adds up the work they do. The constructor
 * only creates objects; their behaviours then run as the caller advances the world's frames. Each
 * behaviour keeps its own tallies, and counts() reads them through raw pointers gathered during
 * construction, so those behaviours must still exist when it is called. Each part that uses random
 * numbers seeds its own generator, so switching one part off leaves the layout of the others
 * unchanged.
 */
#include "bench/support/Workload.h"

#include <cmath>
#include <vector>

#include "core/World.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace hw::bench {

namespace {

constexpr int kInteractable = 9;  // W2's layer of things the probe may pick

// W1: the flags every walker reads each frame.
struct SharedFlags : Behaviour {
  bool paused = false;
  bool inCutscene = false;
  void update() override {}  // a manager of its own frame, as the game's are
};

struct Walker : Behaviour {
  Ref<SharedFlags> flags;
  Vector3 home, target;
  bool moves = false;
  uint64_t ticks = 0, arrivals = 0;

  // A moving walker covers a tenth of the remaining way per tick, so from 5 units it needs about
  // 125 ticks to come within 1e-5, the root of the 1e-10 tested here. The others only read and
  // compare.
  void update() override {
    if (flags->paused || flags->inCutscene) return;
    ++ticks;
    Placement& p = placement();
    Vector3 pos = p.position();
    if ((pos - target).sqrMagnitude() < 1e-10f) {
      ++arrivals;
      // pos was read before the swap, so the lerp below already heads for the other end in this
      // same tick.
      if (moves) std::swap(home, target);
    }
    if (moves) p.setPosition(Vector3::lerp(pos, target, 0.1f));
  }
};

// W2: the probe's two rays from a walking, turning eye.
struct Prober : Behaviour {
  uint64_t hits = 0;
  // The direction has unit length, and the pitch stays between -0.25 and -0.05, so the rays point
  // slightly down. The long ray's mask includes the short ray's layer.
  void update() override {
    const float t = static_cast<float>(world().time().time);
    Vector3 eye{40 * std::cos(0.21f * t), 1.6f, 40 * std::sin(0.33f * t)};
    float yaw = 0.9f * t, pitch = -0.15f + 0.1f * std::sin(1.3f * t);
    Vector3 dir{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    if (Physics::raycast(world(), eye, dir, 4, LayerMask::of(kInteractable))) ++hits;
    if (Physics::raycast(world(), eye, dir, 15, LayerMask(LayerMask::of(0).value | LayerMask::of(kInteractable).value)))
      ++hits;
  }
};

// W3: the player walks from volume centre to volume centre under gravity.
struct PlayerWalk : Behaviour {
  Ref<CharacterCapsule> capsule;
  std::vector<Vector3> stops;
  // The player is created at stops[0], so the first leg leads to stops[1]; the list must hold at
  // least two stops.
  size_t next = 1;
  float fall = 0;
  uint64_t enters = 0, exits = 0;

  void update() override {
    const float dt = world().time().deltaTime;
    Vector3 pos = placement().position();
    Vector3 to = stops[next] - pos;
    to.y = 0;
    float left = to.magnitude(), step = 5 * dt;
    // The last step of a leg is cut to what is left, so the player lands on the stop instead of
    // overshooting it.
    if (left <= step) {
      next = (next + 1) % stops.size();
      step = left;
    }
    // Already being on the stop gives left = 0, which must not reach the division.
    Vector3 move = left > 0 ? to * (step / left) : Vector3::zero();
    fall -= 9.81f * dt;
    move.y = fall * dt;
    capsule->move(move);
    // Without this reset the fall speed would keep growing while the player walks on the floor.
    if (capsule->isGrounded()) fall = 0;
  }
  void onTriggerEnter(Collider&) override { ++enters; }
  void onTriggerExit(Collider&) override { ++exits; }
};

// W4: sequences looping on waits of their period.
struct Timers : Behaviour {
  uint64_t timeouts = 0;
  // The first wait differs per sequence, so sequences of equal period do not all wake in the same
  // frame.
  Sequence loop(float first, float period) {
    co_await wait(first);
    for (;;) {
      ++timeouts;
      co_await wait(period);
    }
  }
};

}  // namespace

struct Workload::Counters {
  std::vector<Walker*> walkers;
  Prober* prober = nullptr;
  PlayerWalk* player = nullptr;
  Timers* timers = nullptr;
};

Workload::Workload(World& world, WorkloadParts parts) : counters_(std::make_unique<Counters>()) {
  Counters& c = *counters_;
  auto& camera = world.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.placement().setPosition({0, 1.6f, -10});
  camera.addComponent<Camera>();

  if (parts.behaviours) {
    Random r(101);
    auto& shared = world.createObject("Flags").addComponent<SharedFlags>();
    // Braces evaluate left to right, which fixes the order of the draws; a function call's
    // arguments would not, and the layout could then differ between compilers.
    auto inside = [&] { return Vector3{r.range(-5.0f, 5.0f), r.range(0.0f, 3.0f), r.range(-5.0f, 5.0f)}; };
    for (int i = 0; i < parts.behaviourCount; ++i) {
      auto& o = world.createObject("Walker");
      Vector3 at = inside();
      o.placement().setPosition(at);
      auto& w = o.addComponent<Walker>();
      w.flags = Ref<SharedFlags>(&shared);
      // One walker in ten moves: 100 of the default 1000.
      w.moves = i % 10 == 0;
      w.home = at;
      if (w.moves) {
        w.target = inside();
      } else {
        // One unit away, never reached.
        float a = r.range(0.0f, 6.2831853f);
        w.target = at + Vector3{std::cos(a), 0, std::sin(a)};
      }
      c.walkers.push_back(&w);
    }
  }

  if (parts.rays) {
    Random r(202);
    for (int i = 0; i < 1000; ++i) {
      auto& o = world.createObject("Box");
      o.placement().setPosition({r.range(-50.0f, 50.0f), r.range(0.0f, 2.0f), r.range(-50.0f, 50.0f)});
      o.placement().setRotation(Quaternion::euler(0, r.range(0.0f, 360.0f), 0));
      // 250 of the 1000 boxes can be met by the short ray.
      if (i % 4 == 0) o.setLayer(kInteractable);
      o.addComponent<BoxCollider>().size = {r.range(0.5f, 3.0f), r.range(0.5f, 3.0f), r.range(0.5f, 3.0f)};
    }
    c.prober = &world.createObject("Probe").addComponent<Prober>();
  }

  if (parts.triggers) {
    // Far from the W2 boxes, whose centres stay within 50 of the origin, so the two parts do not
    // touch. The floor's top lies at y = 0.
    const Vector3 middle{200, 0, 0};
    auto& floor = world.createObject("Floor");
    floor.placement().setPosition(middle + Vector3{0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {90, 1, 90};
    std::vector<Vector3> stops;
    for (int i = 0; i < 100; ++i) {
      // Neighbouring stops are about 2.01 apart, so at 5 units a second a leg takes about 25
      // frames and a lap about 2500.
      float a = 6.2831853f * static_cast<float>(i) / 100;
      Vector3 at = middle + Vector3{32 * std::cos(a), 1, 32 * std::sin(a)};
      auto& v = world.createObject("Volume");
      v.placement().setPosition(at);
      auto& box = v.addComponent<BoxCollider>();
      box.size = {1, 2, 1};
      box.isTrigger = true;
      stops.push_back(at);
    }
    auto& player = world.createObject("Player");
    player.placement().setPosition({stops[0].x, 0.95f, stops[0].z});  // feet just above the floor
    auto& capsule = player.addComponent<CharacterCapsule>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    auto& walk = player.addComponent<PlayerWalk>();
    walk.capsule = Ref<CharacterCapsule>(&capsule);
    walk.stops = std::move(stops);
    c.player = &walk;
  }

  if (parts.timers) {
    Random r(404);
    auto& timers = world.createObject("Timers").addComponent<Timers>();
    for (int p = 1; p <= 40; ++p) {
      float period = 0.1f * static_cast<float>(p);
      // 40 periods of 0.1 to 4 s with 25 sequences each make 1000 sequences. The factor 0.999
      // keeps the first wait below the period.
      for (int k = 0; k < 25; ++k) timers.startSequence(timers.loop(r.range(0.0f, period * 0.999f), period));
    }
    c.timers = &timers;
  }
}

// Defined here because the unique_ptr needs the complete Counters type to delete it.
Workload::~Workload() = default;

WorkloadCounts Workload::counts() const {
  const Counters& c = *counters_;
  WorkloadCounts n;
  for (const Walker* w : c.walkers) {
    n.ticks += w->ticks;
    n.arrivals += w->arrivals;
  }
  // A part that was not built leaves its pointer null and its counts at zero.
  if (c.prober) n.rayHits = c.prober->hits;
  if (c.player) {
    n.enters = c.player->enters;
    n.exits = c.player->exits;
  }
  if (c.timers) n.timeouts = c.timers->timeouts;
  return n;
}

}  // namespace hw::bench
