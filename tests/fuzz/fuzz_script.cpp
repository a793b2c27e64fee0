// libFuzzer program for hw::fuzz::inputScript (see FuzzEntries.h).
#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hw::fuzz::inputScript(data, size);
  return 0;
}
