// The first puzzle of the house played from start to finish with the driver: the key on the
// study table opens the locked bedroom door. The demo mode shows it; the end-to-end test
// checks the game at each step.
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

// Steps, in order: "at key", "inspecting", "turned", "put back", "collected", "door tried",
// "message hidden", "panel open", "used", "door open", "in bedroom". `onStep` runs after
// each; returning false stops the walk there. Returns the last step reached, or an empty
// string when the first one could not be reached.
std::string walkFirstPuzzle(Driver& driver, const std::function<bool(const std::string& step)>& onStep);

}  // namespace hw
