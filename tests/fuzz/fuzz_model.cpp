// libFuzzer program for hw::fuzz::modelLoader (see FuzzEntries.h).
#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hw::fuzz::modelLoader(data, size);
  return 0;
}
