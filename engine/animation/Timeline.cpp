/*
 * Turns a timeline file into a Timeline and registers that loader with the asset system. Each
 * track goes through a key check, a branch for its type and a shared check of its start, while the
 * latest track end is tracked as the default duration. A bad field throws through the Reader, so a
 * caller gets a complete timeline or none.
 */
#include "engine/animation/Timeline.h"

#include <algorithm>

#include "core/FileRead.h"
#include "engine/animation/AssetJson.h"

namespace hw {

namespace {
using animjson::at;

// The variable exists only so that its initializer runs during static initialization and registers
// the loader.
[[maybe_unused]] const bool registered = [] {
  assets::registerLoader<Timeline>(std::function<std::shared_ptr<Timeline>(const std::string&)>(loadTimelineFile));
  return true;
}();
}  // namespace

std::shared_ptr<Timeline> loadTimelineFile(const std::string& fullPath) {
  animjson::Reader r(fullPath);
  const auto& j = r.root();
  r.onlyKeys(j, {"duration", "tracks"}, "");
  auto tl = std::make_shared<Timeline>();
  float last = 0;
  const auto& tracks = r.array(r.require(j, "tracks", "tracks"), "tracks");
  for (size_t i = 0; i < tracks.size(); ++i) {
    std::string w = at("tracks", i);
    const auto& t = tracks[i];
    // One key list serves all three track types, so a key meant for another type passes here and
    // is not read.
    r.onlyKeys(t, {"type", "path", "clip", "start", "end", "speed", "time"}, w);
    Timeline::Track track;
    std::string type = r.string(r.require(t, "type", at(w, "type")), at(w, "type"));
    track.path = r.string(r.require(t, "path", at(w, "path")), at(w, "path"));
    if (type == "animation") {
      track.kind = Timeline::Track::Kind::Animation;
      std::string clip = r.string(r.require(t, "clip", at(w, "clip")), at(w, "clip"));
      // Loading the clip can fail with its own AssetError; it is thrown again under this track's
      // field name, so the message also tells which timeline refers to the clip.
      try {
        track.clip = assets::load<AnimationClip>(clip);
      } catch (const AssetError& e) {
        r.fail(at(w, "clip"), e.what());
      }
      track.start = r.numberOr(t, "start", 0, w);
      track.speed = r.numberOr(t, "speed", 1, w);
      // The speed is a divisor in the next step, so zero has to be refused first.
      if (track.speed <= 0) r.fail(at(w, "speed"), "must be above 0");
      // Playing faster shortens the track: start 1, clip length 4 and speed 2 end at 3.
      last = std::max(last, track.start + track.clip->length / track.speed);
    } else if (type == "activation") {
      track.kind = Timeline::Track::Kind::Activation;
      track.start = r.number(r.require(t, "start", at(w, "start")), at(w, "start"));
      track.end = r.number(r.require(t, "end", at(w, "end")), at(w, "end"));
      if (track.end < track.start) r.fail(at(w, "end"), "must not come before start");
      last = std::max(last, track.end);
    } else if (type == "audio") {
      track.kind = Timeline::Track::Kind::Audio;
      track.soundPath = r.string(r.require(t, "clip", at(w, "clip")), at(w, "clip"));
      if (!fileExists(assets::resolve(track.soundPath)))  // without opening: a FIFO would wait
        r.fail(at(w, "clip"), "no sound file \"" + track.soundPath + "\"");
      track.start = r.number(r.require(t, "time", at(w, "time")), at(w, "time"));
      last = std::max(last, track.start);
    } else {
      r.fail(at(w, "type"), "unknown track type \"" + type + "\" (animation, activation or audio)");
    }
    // For audio the start was read from "time", so the error names the key the file really uses.
    if (track.start < 0) r.fail(at(w, type == "audio" ? "time" : "start"), "must be 0 or more");
    tl->tracks.push_back(std::move(track));
  }
  // A given duration wins even when tracks run longer, and playback then stops there. Without one,
  // a timeline with no tracks gets 0.
  tl->duration = j.contains("duration") ? r.number(j["duration"], "duration") : last;
  if (tl->duration < 0) r.fail("duration", "must be 0 or more");
  return tl;
}

}  // namespace hw
