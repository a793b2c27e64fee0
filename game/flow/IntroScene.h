// The intro: three story panels paged by one button, an interstitial asked for as it starts,
// then the next scene of the build list loads in the background behind the loading screen.
//
// The load starts once: a press of LoadScreenExample while it runs, or the last panel's press
// after LoadScreenExample already started it, is ignored (the panels and the button still go),
// so no second polling sequence fights over the running load's activation gate.
//
// The behaviour sits on an object it never hides: a sequence cannot start on an inactive one.
#pragma once

#include <memory>
#include <vector>

#include "core/World.h"

namespace hw {

class KovexInterstatialAds;

class IntroScene : public Behaviour {
 public:
  Ref<SceneObject> loadingScreenObj;
  std::shared_ptr<SceneLoadHandle> async;
  int i = 0;
  std::vector<Ref<SceneObject>> panels;
  Ref<SceneObject> button;
  Ref<KovexInterstatialAds> interstitial;

  void NextPanel();
  void LoadScreenExample();

  void start() override;

 private:
  void startLoading();
  Sequence LoadingScreen();
};

}  // namespace hw
