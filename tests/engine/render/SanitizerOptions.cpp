// Under AddressSanitizer these tests keep the address checks but not the leak check: its
// stop-the-world tracer crashes at exit on the software rasteriser's worker threads after a lit
// scene (a fault of the tracer, not a leak).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
