// Under AddressSanitizer, every test program takes whole stacks for each allocation: slower, but it is
// what lets the leak suppressions name the Qt frames behind what Qt keeps until exit, such as the images
// Qt Quick keeps for a window that has gone (see tests/lsan.supp). An ASAN_OPTIONS setting still wins
// over this default. Linked into every test program when the sanitizer preset builds them.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif
