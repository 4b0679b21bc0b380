// The window tests load Qt's image plugins, some of which use dynamic thread-
// local storage. With this glibc, LeakSanitizer's tracking of that storage can
// record a block at a bogus address and then crash while scanning it at exit,
// failing a test that passed. Not tracking it avoids the crash; the heap is
// still checked for leaks.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options() { return "intercept_tls_get_addr=0"; }
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char *__asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
#endif
