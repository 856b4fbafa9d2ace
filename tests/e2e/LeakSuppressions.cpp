// Leak checker settings for the programs that start SDL's video.
// libdbus keeps an allocation of a failed session-bus lookup (no bus under Xvfb) unreferenced.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
