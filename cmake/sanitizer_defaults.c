// Qt, the GLib under its event loop and the sound server's library are not built with the
// sanitizers, so the thread sanitizer cannot see how they hand work to their threads, and would
// take each hand-over for a race.
__attribute__((visibility("default"))) const char* __tsan_default_suppressions(void)
{
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libglib-2.0.so\n"
           "race:libpulsecommon\n";
}
