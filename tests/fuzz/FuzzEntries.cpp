#include "tests/fuzz/FuzzEntries.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/Assets.h"
#include "core/Log.h"
#include "core/SceneLoader.h"
#include "core/Settings.h"
#include "core/World.h"
#include "engine/input/InputScript.h"
#include "engine/render/Model.h"

namespace hw::fuzz {

namespace {

// Diagnostics are expected for bad input; kept in memory so a run does not flood the terminal.
void quietDiagnostics() {
  diagnostics().capture(true);
  diagnostics().clear();
}

std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

namespace fs = std::filesystem;

// A folder for one kind of file per process, removed when it ends: the fuzzer's workers and
// parallel tests do not share a file. In memory where the machine has it: a fuzzer writes the
// file many thousand times a second.
struct Scratch {
  fs::path dir;
  explicit Scratch(const std::string& kind)
      : dir((fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
            ("hushwood-fuzz-" + kind + "-" + std::to_string(getpid()))) {}
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string write(const std::string& name, const uint8_t* data, size_t size) const {
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
  }
};

}  // namespace

void sceneLoader(const uint8_t* data, size_t size) {
  quietDiagnostics();
  World world;
  try {
    std::shared_ptr<SceneData> scene = parseSceneText(text(data, size), "fuzz.json");
    buildScene(world, *scene);
  } catch (const SceneError&) {
  }
}

void inputScript(const uint8_t* data, size_t size) {
  quietDiagnostics();
  try {
    InputScript script = InputScript::parse(text(data, size), "fuzz.script");
    uint64_t frame = 0;
    for (const ScriptEvent& e : script.events()) {
      if (e.frame < frame) throw std::logic_error("script events out of frame order");
      frame = e.frame;
    }
  } catch (const InputScriptError&) {
  }
}

void settingsStore(const uint8_t* data, size_t size) {
  quietDiagnostics();
  static const Scratch scratch("settings");
  const std::string path = scratch.write("settings.json", data, size);
  Settings loaded(path);
  loaded.setInt("quality", 2);
  Settings reread(path);
  if (reread.getInt("quality", -1) != 2) throw std::logic_error("a written setting did not read back");
}

void modelLoader(const uint8_t* data, size_t size) {
  quietDiagnostics();
  static const Scratch scratch("model");
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  const std::string path = scratch.write(binary ? "fuzz.glb" : "fuzz.gltf", data, size);
  assets::clearCache();  // the same path holds a new file each time
  try {
    std::shared_ptr<Model> model = assets::load<Model>(path);
    if (model->mesh) {
      Vector3 centre, extent;
      model->mesh->bounds(centre, extent);
      (void)model->mesh->vertices();  // built from the buffers the load checked
    }
  } catch (const AssetError&) {
  }
}

Entry entryFor(const std::string& target) {
  if (target == "model") return modelLoader;
  if (target == "scene") return sceneLoader;
  if (target == "script") return inputScript;
  if (target == "settings") return settingsStore;
  return nullptr;
}

}  // namespace hw::fuzz
