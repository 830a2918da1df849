// LeakSanitizer, in sanitizer builds: the system's GL driver, D-Bus and sound libraries keep
// allocations for the life of the process. Our own code is still checked.
// The name is the sanitizer runtime's hook, not ours to choose.
// NOLINTNEXTLINE(bugprone-reserved-identifier, readability-identifier-naming)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libgallium\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libSDL2\n"
           "leak:libasound.so\n"
           "leak:libEGL\n"
           "leak:libGLdispatch\n"
           "leak:libfontconfig\n";
}
