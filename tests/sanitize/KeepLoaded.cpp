// Linked into every program of the sanitizer build, and only there: no library is ever
// unloaded. SDL unloads its X11 libraries when video shuts down and Mesa unloads its driver when
// the display closes; a library that is gone leaves LeakSanitizer's reports with nameless frames
// (so no suppression can name the library) and takes away the globals that still point at the
// memory it keeps, which LeakSanitizer then takes for leaks. Everything stays loaded to the end of
// the process instead, as it does for a program that never shuts down.
extern "C" int dlclose(void* /*handle*/)
{
    return 0;
}
