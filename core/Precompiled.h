// The precompiled header of our libraries: the standard library and the core headers that
// nearly every file includes. Never included by hand; CMake puts it in front of every file.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "core/FieldCodecs.h"
#include "core/World.h"
