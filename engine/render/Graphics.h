// Scene-wide picture settings (fog, ambient light), quality levels and the screen size that
// gameplay and interface code read. Everything here works headless (no GL).
#pragma once

#include "core/Math.h"

namespace hw {

class World;
class SceneObject;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Fog and ambient light of the current scene. The defaults suit the house at night: a faint
// blue-grey ambient and a dark fog that swallows the far end of a corridor.
struct RenderSettings {
  bool fog = true;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.035f, 0.04f, 0.055f, 1};
  float fogDensity = 0.045f;   // Exponential modes
  float fogStartDistance = 8;  // Linear mode
  float fogEndDistance = 45;
  Color ambientLight{0.05f, 0.055f, 0.07f, 1};
  Color skyColor{0.02f, 0.022f, 0.03f, 1};  // what a Skybox camera clears to
};

// The live settings; a scene switch restores the defaults before the new scene applies its own.
RenderSettings& renderSettings(World& world);

// Quality levels 0 (fast), 1 (default) and 2 (best). Out-of-range values are clamped.
void setQualityLevel(World& world, int level);
int qualityLevel(World& world);
// How many lights may light one object at the current level.
int maxLightsPerObject(World& world);

// The drawable size in pixels (the virtual 1280x720 in headless runs unless the platform
// says otherwise).
int screenWidth(World& world);
int screenHeight(World& world);

// The local-space bounds of the object's mesh (primitive or procedural), for colliders that
// size themselves from it. False when the object has no mesh renderer.
bool meshLocalBounds(SceneObject& object, Vector3& center, Vector3& size);

}  // namespace hw
