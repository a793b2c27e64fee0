// How a surface or an image pass is drawn: a shader choice, colours, a texture, named
// float and vector properties and shader keywords. Materials are shared: every user of one
// sees its changes, and keywords stay as set until changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/Math.h"

namespace hw {

class Sprite;

enum class ShaderKind {
  Standard,  // lit surface: colour x texture, per-pixel lights, fog, emission
  Unlit,     // colour x texture, no lighting, fog
  Copy,      // image pass: source x colour
  Glitch     // image pass: chromatic split (_Amount), frame roll (_Frame, FRAME), block shift (_Pixel, PIXEL)
};

class Material : public Asset {
 public:
  // Identifiers are resolved once from names and are the same for every material.
  static int propertyId(const std::string& name);
  static const std::string& propertyName(int id);

  ShaderKind shader = ShaderKind::Standard;
  Color color = Color::white();
  Color emission = Color::black();
  std::shared_ptr<Sprite> texture;
  // Standard only. Surface detail from a model's material: a tangent-space normal map (drawn
  // from quality 1 up, on meshes with tangents), an occlusion map (red channel) that darkens
  // the diffuse light like the baked vertex occlusion does, and an emission map that
  // multiplies the emission colour (lamps, screens).
  std::shared_ptr<Sprite> normalMap;
  float normalScale = 1;
  std::shared_ptr<Sprite> occlusionMap;
  float occlusionStrength = 1;
  std::shared_ptr<Sprite> emissionMap;
  // Standard and Unlit: when above 0, the textures are laid on in world space instead of by
  // the mesh's coordinates, this many repeats per unit, each face projected along its main
  // axis (a wall or floor box of any size tiles evenly; the models use 0.5). Normal maps
  // are left out on such surfaces (the boxes' tangents do not follow the projection).
  float worldUv = 0;
  // The highlight: its breadth (0 mirror-like, 1 none to speak of) and its strength. The
  // defaults are the plain surfaces' own.
  // Drawn in the see-through pass even when its colour is opaque (its texture's alpha
  // blends), and with both faces.
  bool seeThrough = false;
  bool doubleSided = false;
  float roughness = kDefaultRoughness;
  float specular = kDefaultSpecular;
  static constexpr float kDefaultRoughness = 0.447f;  // a Blinn exponent of 48
  static constexpr float kDefaultSpecular = 0.15f;

  void setFloat(int id, float v);
  void setVector(int id, Vector4 v);
  void setFloat(const std::string& name, float v) { setFloat(propertyId(name), v); }
  void setVector(const std::string& name, Vector4 v) { setVector(propertyId(name), v); }
  // A float reads a vector's x; a vector reads a float as (v, 0, 0, 0). Absent reads 0.
  float getFloat(int id) const;
  Vector4 getVector(int id) const;
  bool hasProperty(int id) const;

  void enableKeyword(const std::string& keyword);
  void disableKeyword(const std::string& keyword);
  bool isKeywordEnabled(const std::string& keyword) const;
  const std::vector<std::string>& keywords() const { return keywords_; }

  struct Property {
    int id;
    Vector4 value;
  };
  const std::vector<Property>& properties() const { return properties_; }

 private:
  Property* find(int id);
  const Property* find(int id) const;
  std::vector<Property> properties_;
  std::vector<std::string> keywords_;
};

}  // namespace hw
