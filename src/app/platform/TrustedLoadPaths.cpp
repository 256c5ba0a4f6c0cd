#include "app/platform/TrustedLoadPaths.h"

#include <cstdlib>

namespace qm::TrustedLoadPaths {

void forgetUserLoadPaths()
{
    for (const char* variable : kUserLoadPathVariables)
        ::unsetenv(variable);
}

} // namespace qm::TrustedLoadPaths
