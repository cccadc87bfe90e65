// The code of the window-system tests' module: its resources are what the tests load.
extern "C" __attribute__((visibility("default"))) int ResourceModuleVersion(void) { return 1; }
