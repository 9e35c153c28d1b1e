/* Preloaded by scripts/sanitize.sh: dlclose does nothing, so the display and GL
 * drivers that SDL and Mesa load and unload stay mapped until exit. LeakSanitizer
 * then still sees the driver globals that hold their allocations and can name the
 * library of every frame, instead of reporting unknown modules. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
