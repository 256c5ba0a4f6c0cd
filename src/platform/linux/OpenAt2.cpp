/*
 * Calls openat2 through syscall, retrying up to `attempts` times while it fails with EAGAIN or
 * EINTR, and returns the descriptor, or -1 with errno from the last attempt.
 */
#include "platform/OpenAt2.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace qm {

int openat2Settled(int folder, const char* path, const open_how& how, int attempts)
{
    long fd = -1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        open_how copy = how;
        fd = ::syscall(SYS_openat2, folder, path, &copy, sizeof copy);
        if (fd >= 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    return int(fd);
}

} // namespace qm
