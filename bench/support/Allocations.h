// Counts every global heap allocation of the program AllocationCounter.cpp is linked into
// (operator new and the physics library's own allocations), so a benchmark or a test can
// tell how many a steady-state frame makes.
#pragma once

namespace hw::bench {

long allocationCount();

}  // namespace hw::bench
