// The precompiled header of the test programs: the test framework and the core headers.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Precompiled.h"
