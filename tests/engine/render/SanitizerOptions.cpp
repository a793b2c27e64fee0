// Mesa's software GL driver leaks a few bytes per context and is unloaded before the leak
// report, so its allocations cannot even be named for a suppression. Leak checking is off
// for the picture tests alone; address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
