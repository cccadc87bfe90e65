// A module that carries nothing but resources: the settings page of the shell's test class.
extern "C" __attribute__((visibility("default"))) int PageModuleVersion(void)
{
    return 1;
}
