/*
 * Strips the environment variables and command-line option through which Qt would load QML or
 * plugins from user-named folders.
 */
#include "app/platform/TrustedLoadPaths.h"

#include <cstdlib>
#include <cstring>

namespace qm::TrustedLoadPaths {

void forgetUserLoadPaths()
{
    for (const char* variable : kUserLoadPathVariables)
        ::unsetenv(variable);
}

void forgetPlatformPluginPathOption(int& argc, char** argv)
{
    // argv[0], the program name, is always kept. Example: {prog, "-platformpluginpath", "/x", "a"}
    // becomes {prog, "a"} with argc 2.
    int kept = argc > 0 ? 1 : 0;
    for (int i = kept; i < argc; ++i) {
        const char* argument = argv[i];
        if (argument && (std::strcmp(argument, "-platformpluginpath") == 0 ||
                         std::strcmp(argument, "--platformpluginpath") == 0)) {
            ++i; // its folder goes with it
            continue;
        }
        argv[kept++] = argv[i];
    }
    if (kept < argc) {
        // The list stays NUL-terminated after shrinking.
        argv[kept] = nullptr;
        argc = kept;
    }
}

} // namespace qm::TrustedLoadPaths
