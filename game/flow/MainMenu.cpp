#include "game/flow/MainMenu.h"

#include "core/FieldCodecs.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectPlacement.h"
#include "game/flow/PlayerSettings.h"
#include "game/flow/PrivacyPage.h"

namespace hw {

HW_REGISTER(MainMenu) {
  HW_FIELD(MainMenuUI);
  HW_FIELD(options);
  HW_FIELD(backgroundImg);
  HW_FIELD(graphicsTransf);
  HW_FIELD(loadingScreenObj);
  HW_OP(Play);
  HW_OP(Options);
  HW_OP(BackBtn);
  HW_OP(Exit);
  HW_OP(Privacy);
  HW_OP(GraphicsSettings);
}

namespace {

// Widgets are moved by their anchored rectangle, so the highlight stays on its button when
// the screen changes size; anything else by its world position.
void moveHighlightOnto(const Ref<SceneObject>& highlight, const Ref<SceneObject>& target) {
  Ref<RectPlacement> from = target->getComponent<RectPlacement>();
  Ref<RectPlacement> to = highlight->getComponent<RectPlacement>();
  if (from && to) {
    to->anchorMin = from->anchorMin;
    to->anchorMax = from->anchorMax;
    to->pivot = from->pivot;
    to->anchoredPosition = from->anchoredPosition;
    return;
  }
  highlight->placement().setPosition(target->placement().position());
}

}  // namespace

// A stored level outside 0..2 (a hand-edited file) is read clamped, like the other settings.
void MainMenu::start() { moveHighlightOnto(backgroundImg, at(graphicsTransf, storedQuality(world()))); }

void MainMenu::Play() {
  if (async) return;  // the load runs already
  startSequence(LoadingScreen());
}

void MainMenu::Options() {
  MainMenuUI->setActive(false);
  backgroundImg->setActive(true);
  options->setActive(true);
}

void MainMenu::BackBtn() {
  MainMenuUI->setActive(true);
  backgroundImg->setActive(false);
  options->setActive(false);
}

void MainMenu::Exit() {
  world().app().quit();
  logLine("Quit");
}

void MainMenu::Privacy() { world().app().openUrl(privacyPageAddress(world())); }

void MainMenu::GraphicsSettings(int qualityIndex) {
  world().settings().setInt(settings::kQuality, qualityIndex);
  if (qualityIndex >= 0 && qualityIndex <= 2) moveHighlightOnto(backgroundImg, at(graphicsTransf, qualityIndex));
  setQualityLevel(world(), qualityIndex);
}

Sequence MainMenu::LoadingScreen() {
  loadingScreenObj->setActive(true);
  async = world().loadSceneInBackground("StartScreen");
  async->allowSceneActivation = false;
  while (!async->isDone()) {
    if (async->progress() == 0.9f) async->allowSceneActivation = true;
    co_await nextFrame();
  }
}

}  // namespace hw
