// Scene files (JSON): objects with name, tag, layer, placement, children and components, and
// templates with overrides. A malformed file fails with a message naming the file, the
// object path and the field, and loads nothing.
//
//   {
//     "name": "House",
//     "templates": { "Drop": { "name": "Drop", "components": [ ... ] } },
//     "objects": [
//       { "name": "Door", "tag": "Interactable", "layer": 0, "active": true,
//         "position": [0, 0, 4], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "InspectItems", "isLocked": true, "doorAnim": "Door/Hinge" } ],
//         "children": [ ... ] },
//       { "template": "Drop", "name": "Drop 2", "position": [1, 2, 3],
//         "overrides": { "": { "components": { "AudioSource": { "volume": 0.5 } } } } }
//     ]
//   }
//
// Object paths in references name objects from the scene's roots ("Door/Hinge"). Inside a
// template they are relative to the copy's root ("." is the root itself); a leading "/"
// always starts from the scene's roots.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Assets.h"
#include "core/ReadAhead.h"
#include "core/SceneObject.h"

namespace hw {

// What one scene file may hold. A file past a limit is refused, saying where.
namespace scene_limits {
// Levels of children an object may sit under, templates expanded.
constexpr int kMaxNesting = 256;
// Objects one file may expand to, copies of templates and the templates themselves included.
constexpr size_t kMaxObjects = 200'000;
// Levels of JSON arrays and objects inside each other.
constexpr size_t kMaxJsonDepth = 1024;
}  // namespace scene_limits

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SceneData {
  std::string file;  // as given, for messages
  std::string name;
  nlohmann::json document;  // the objects as read; emptied once the world has built them
  std::vector<TemplateRef> templates;
  TemplateRef findTemplate(const std::string& name) const;
};

// Reads and parses a file; throws SceneError for unreadable files (see readBoundedFile), bad
// JSON, a wrong top-level shape, template cycles, or a file past scene_limits.
// With `ahead`, every file the scene names is offered to it as the text is read.
std::shared_ptr<SceneData> parseSceneFile(const std::string& file, assets::ReadingAhead* ahead = nullptr);
std::shared_ptr<SceneData> parseSceneText(const std::string& text, const std::string& fileForMessages,
                                          assets::ReadingAhead* ahead = nullptr);

// Builds every object of the scene without bringing any to life (see World::adopt). On
// error nothing is kept and SceneError says where. The files its objects name are read ahead:
// by `ahead` if the scene's reading fed one, else by its own.
std::vector<std::shared_ptr<SceneObject>> buildScene(World& world, const SceneData& scene,
                                                     assets::ReadingAhead* ahead = nullptr);
// Builds one copy of a template (not yet alive).
std::vector<std::shared_ptr<SceneObject>> buildTemplate(World& world, const Template& t);

}  // namespace hw
