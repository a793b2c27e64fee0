/*
 * Pages three panels with one button, then loads the next scene behind a loading screen. The
 * counter i names the panel showing, and the press on the last one starts the load. The shared
 * load handle doubles as the mark that loading has begun.
 */
#include "game/flow/IntroScene.h"

#include "core/FieldCodecs.h"
#include "game/flow/KovexInterstatialAds.h"

namespace hw {

HW_REGISTER(IntroScene) {
  HW_FIELD(loadingScreenObj);
  HW_FIELD(panels);
  HW_FIELD(button);
  HW_FIELD(interstitial);
  HW_OP(NextPanel);
  HW_OP(LoadScreenExample);
}

void IntroScene::start() {
  interstitial = world().findFirst<KovexInterstatialAds>();
  interstitial->ShowAd();
}

void IntroScene::NextPanel() {
  switch (i) {
    case 0:
      at(panels, 0)->setActive(false);
      at(panels, 1)->setActive(true);
      i = 1;
      break;
    case 1:
      at(panels, 1)->setActive(false);
      at(panels, 2)->setActive(true);
      i = 2;
      break;
    case 2:
      at(panels, 2)->setActive(false);
      startLoading();
      button->setActive(false);
      // From 3 on, presses fall to the default case and do nothing.
      i = 3;
      break;
    default:
      break;
  }
}

void IntroScene::LoadScreenExample() { startLoading(); }

void IntroScene::startLoading() {
  if (async) return;  // the load runs already
  startSequence(LoadingScreen());
}

Sequence IntroScene::LoadingScreen() {
  loadingScreenObj->setActive(true);
  // Scene 1 in the build list would load scene 2.
  async = world().loadSceneInBackground(world().activeSceneBuildIndex() + 1);
  async->allowSceneActivation = false;
  while (!async->isDone()) {
    // Activation is held back until progress reads exactly 0.9f; until then the loop polls once a
    // frame.
    if (async->progress() == 0.9f) async->allowSceneActivation = true;
    co_await nextFrame();
  }
}

}  // namespace hw
