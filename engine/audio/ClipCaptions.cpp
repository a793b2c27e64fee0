/*
 * Loads the caption table from JSON and registers that loader with the asset system during static
 * initialisation. Loading is all or nothing: the first bad entry throws, and no partial table is
 * returned.
 */
#include "engine/audio/ClipCaptions.h"

#include <nlohmann/json.hpp>

#include "core/FileRead.h"

namespace hw {

namespace {
[[maybe_unused]] const bool registered = [] {
  assets::registerLoader<ClipCaptions>(
      std::function<std::shared_ptr<ClipCaptions>(const std::string&)>(loadClipCaptionsFile));
  return true;
}();
}  // namespace

std::shared_ptr<ClipCaptions> loadClipCaptionsFile(const std::string& fullPath) {
  std::string text;
  try {
    text = readBoundedFile(fullPath, file_limits::contentData, "captions file");
  } catch (const FileReadError& e) {
    // Rethrown as AssetError, so callers have a single error type to handle for unreadable and
    // malformed files.
    throw AssetError(e.what());
  }
  // Always throws, so the checks below rely on it not returning: once they pass, the value has the
  // expected type.
  auto fail = [&](const std::string& field, const std::string& problem) {
    throw AssetError("\"" + fullPath + "\": " + (field.empty() ? "" : "\"" + field + "\": ") + problem);
  };
  // With exceptions off, a syntax error yields a discarded value, which is tested next.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) fail("", "not valid JSON");
  if (!j.is_object()) fail("", "expected an object of clip paths and their captions");
  auto table = std::make_shared<ClipCaptions>();
  for (const auto& [clip, caption] : j.items()) {
    // Without opening it: a FIFO would wait.
    if (!fileExists(assets::resolve(clip))) fail(clip, "no sound file of that name");
    if (!caption.is_string()) fail(clip, "expected a caption in quotes");
    std::string words = caption.get<std::string>();
    if (words.empty()) fail(clip, "the caption is empty");
    if (words.size() > ClipCaptions::kMaxLength)
      fail(clip, "the caption is longer than " + std::to_string(ClipCaptions::kMaxLength) + " characters");
    table->byClip.emplace(clip, std::move(words));
  }
  return table;
}

}  // namespace hw
