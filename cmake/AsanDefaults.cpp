// AddressSanitizer's defaults for the programs that load bundles (the hosts and the tests).
//
// LeakSanitizer's scan at exit can crash on the dynamic thread-local storage of a loaded bundle,
// depending on how the process's environment happens to lie in memory. Without the interception of
// __tls_get_addr that path is not taken; leaks are still found. ASAN_OPTIONS can still override it.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
