// The world's answers to an inspectable object being held or used. Each polls the watched
// object's flags every frame; the flags stay readable after the object is destroyed.
#pragma once

#include <vector>

#include "core/World.h"

namespace hw {

class AudioClip;
class InspectItems;
class Rotate3DObj;

// After use: unlocks a door and forces objects shown and hidden every frame; a sound once.
class ItemUseTrigger : public Behaviour {
 public:
  Ref<Rotate3DObj> rotate3DObj;
  Ref<InspectItems> doubleDoorScriptRotate;
  std::vector<Ref<SceneObject>> showObj;
  std::vector<Ref<SceneObject>> hideObj;
  Ref<SceneObject> audioSource;
  std::shared_ptr<AudioClip> audioClip;
  Ref<Placement> audioClipPlace;

  void update() override;

 private:
  bool isAudioPlayed = false;
};

// Forces two pairs of object sets: one while the object is held, one from its use on.
class ObjectRevealHide : public Behaviour {
 public:
  Ref<Rotate3DObj> rotate3DObj;
  std::vector<Ref<SceneObject>> hideObjects;
  std::vector<Ref<SceneObject>> showObjects;
  std::vector<Ref<SceneObject>> showHallObject;
  std::vector<Ref<SceneObject>> HideHallObject;

  void update() override;
};

// Keeps a door unlocked every frame once its key has been used.
class MainDoorKey : public Behaviour {
 public:
  Ref<InspectItems> doorAnimator;
  Ref<Rotate3DObj> rotate3DObj;

  void update() override;

 private:
  bool isUnlocked = false;
};

// After use: a breaking sound three times, 0.7 s apart (plus a frame).
class WoodBreak : public Behaviour {
 public:
  Ref<Rotate3DObj> rotate3DObj;
  Ref<SceneObject> singleAudioSource;
  std::shared_ptr<AudioClip> clip;

  void update() override;

 private:
  Sequence Wait();
  bool isAudioPlay = false;
  bool isItem = false;
  float volume = 0.5f;
  float pitch = 1;
  int i = 0;
};

// Opens a door 5 seconds after both watched objects are held (one wait per such frame).
class RoomObjectsManager : public Behaviour {
 public:
  Ref<Rotate3DObj> toyRotate3D;
  Ref<Rotate3DObj> KnifeRotate3D;
  Ref<SceneObject> doorInspectItem;

  void update() override;

 private:
  Sequence Wait();
};

}  // namespace hw
