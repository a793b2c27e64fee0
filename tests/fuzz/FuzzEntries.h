// The fuzzed entry points: each takes raw bytes as a file of its kind would hold them. Bad
// input must end in the reader's own error (SceneError, InputScriptError, a settings
// diagnostic, AssetError); anything else escaping, a crash or a broken promise is a finding. The
// libFuzzer programs and the regression test call the same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hw::fuzz {

// A scene file parsed and built into a world (nothing brought to life, nothing drawn).
void sceneLoader(const uint8_t* data, size_t size);
// An input script parsed; its events must come out in frame order.
void inputScript(const uint8_t* data, size_t size);
// A settings file loaded; a value written afterwards must read back from the new file.
void settingsStore(const uint8_t* data, size_t size);
// A model file (binary glTF by its first four bytes, else glTF JSON) loaded, and its mesh
// measured and built; bad input must end in AssetError.
void modelLoader(const uint8_t* data, size_t size);

// By the name of the corpus and regression folders: "scene", "script", "settings", "model".
using Entry = void (*)(const uint8_t*, size_t);
Entry entryFor(const std::string& target);

}  // namespace hw::fuzz
