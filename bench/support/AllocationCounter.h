// Counts every global heap allocation of the benchmark program, so a benchmark can report
// how many a steady-state frame makes.
#pragma once

namespace hw::bench {

long allocationCount();

}  // namespace hw::bench
