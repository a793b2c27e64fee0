// The small scenes of the scare tests: a player on a floor, trigger volumes and the pieces a
// scare acts on. Timings are counted in frames of a quarter second, so that every wait of
// the scares ends exactly on a frame; the first frame is one of them too.
#pragma once

#include <string>

#include "engine/physics/Collider.h"
#include "tests/support/GameTest.h"

namespace hw {

class ScareScene : public SceneTest {
 protected:
  static constexpr float kStep = 0.25f;

  // A trigger volume 4 x 3.8 x 4 standing on the floor at `centre` (x, z), with the scare.
  template <class T>
  T& volume(const std::string& name, Vector3 centre, const std::string& fields) {
    SceneObject& v = scene.object(name, {centre.x, 1.9f, centre.z});
    scene.configure(v.addComponent<BoxCollider>(), R"({"isTrigger": true, "size": [4, 3.8, 4]})");
    T& scare = v.addComponent<T>();
    scene.configure(scare, fields);
    return scare;
  }
  void startInSteps() {
    scene.build();
    world.frame(kStep);
  }
  void steps(int n) {
    for (int k = 0; k < n; ++k) world.frame(kStep);
  }
  // The player's feet at `feet`, then one frame: the volume there reports the entry in it.
  void enter(Vector3 feet) {
    body().setPosition(feet);
    world.frame(kStep);
  }
  bool active(const std::string& path) { return object(path).activeSelf(); }
};

}  // namespace hw
