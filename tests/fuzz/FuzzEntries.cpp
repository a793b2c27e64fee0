#include "tests/fuzz/FuzzEntries.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/Log.h"
#include "core/SceneLoader.h"
#include "core/Settings.h"
#include "core/World.h"
#include "engine/input/InputScript.h"

namespace hw::fuzz {

namespace {

// Diagnostics are expected for bad input; kept in memory so a run does not flood the terminal.
void quietDiagnostics() {
  diagnostics().capture(true);
  diagnostics().clear();
}

std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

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
  namespace fs = std::filesystem;
  // One folder per process, removed when it ends: the fuzzer's workers and parallel tests do
  // not share a file. In memory where the machine has it: a fuzzer writes the file many
  // thousand times a second.
  struct Scratch {
    fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                   ("hushwood-fuzz-settings-" + std::to_string(getpid()));
    ~Scratch() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  };
  static const Scratch scratch;
  const fs::path& dir = scratch.dir;
  fs::create_directories(dir);
  const std::string path = (dir / "settings.json").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Settings loaded(path);
  loaded.setInt("quality", 2);
  Settings reread(path);
  if (reread.getInt("quality", -1) != 2) throw std::logic_error("a written setting did not read back");
}

Entry entryFor(const std::string& target) {
  if (target == "scene") return sceneLoader;
  if (target == "script") return inputScript;
  if (target == "settings") return settingsStore;
  return nullptr;
}

}  // namespace hw::fuzz
