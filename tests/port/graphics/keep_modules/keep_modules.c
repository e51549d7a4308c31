/* Preloaded into the program's runs on Mesa: libraries stay loaded to the end, so that what
   Mesa's driver still holds at exit is seen by the leak checker as held (once the driver is
   unloaded, its allocations look lost and their stacks unreadable). */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
