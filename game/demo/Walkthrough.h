// Play-throughs with the driver, through the real input path only. The demo mode shows them;
// the end-to-end tests check the game at each step.
#pragma once

#include <functional>
#include <string>

namespace hw {

class Driver;

// From the main menu into the house, as a new player goes: play, the loading screen, the
// three story panels paged with their button, the loading screen again, the house. An advert
// put up on the way is closed with its own button as soon as it can be. Steps: "loading
// intro", "intro", "panel 2", "panel 3", "loading house", "in house".
std::string walkIntoHouse(Driver& driver, const std::function<bool(const std::string& step)>& onStep);

// The test house's first puzzle: the key on the study table opens the locked bedroom door.
// Steps, in order: "at key", "inspecting", "turned", "put back", "collected", "door tried",
// "message hidden", "panel open", "used", "door open", "in bedroom". `onStep` runs after
// each; returning false stops the walk there. Returns the last step reached, or an empty
// string when the first one could not be reached.
std::string walkFirstPuzzle(Driver& driver, const std::function<bool(const std::string& step)>& onStep);
inline constexpr const char* kFirstPuzzleLastStep = "in bedroom";

// The Pellar House from the main door to the fuse room, every beat the built behaviours
// allow: the ground floor, the horse and the cleaver, the pantry door opening by itself 5 s
// later, the horse in Mira's nook, the cleaver on the cellar door's boards, down the cellar
// stairs, through the storage to the fuse room and its spare fuse.
inline constexpr const char* kHouseSteps[] = {
    "in the hall",       "dollhouse",   "living room",   "dining door open",  "horse collected", "in the kitchen",
    "cleaver collected", "pantry open", "in the pantry", "horse in the nook", "boards chopped",  "cellar door open",
    "stair foot",        "storage",     "fuse room",     "fuse collected"};
std::string walkHouse(Driver& driver, const std::function<bool(const std::string& step)>& onStep);

}  // namespace hw
