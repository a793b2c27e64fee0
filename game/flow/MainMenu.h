// The main menu: play (the intro loads in the background behind the loading screen), the
// options panel with the three graphics quality buttons and their highlight, the maker's
// privacy page and quit.
//
// A second press of play while the intro is loading is ignored: the load is already running
// behind the loading screen, and a second polling sequence on the same load would only let
// two owners fight over its activation gate.
#pragma once

#include <memory>
#include <vector>

#include "core/World.h"

namespace hw {

class MainMenu : public Behaviour {
 public:
  Ref<SceneObject> MainMenuUI;
  Ref<SceneObject> options;
  Ref<SceneObject> backgroundImg;
  std::vector<Ref<SceneObject>> graphicsTransf;
  Ref<SceneObject> loadingScreenObj;
  std::shared_ptr<SceneLoadHandle> async;

  void Play();
  void Options();
  void BackBtn();
  void Exit();
  void Privacy();
  void GraphicsSettings(int qualityIndex);

  void start() override;

 private:
  Sequence LoadingScreen();
};

}  // namespace hw
