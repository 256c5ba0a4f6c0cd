#pragma once

#include <linux/openat2.h>

namespace qm {

// openat2(2) of `path` below the folder `folder` as `how` says, retried while the kernel answers EAGAIN
// or EINTR (a rename anywhere on the system raced a lookup confined with RESOLVE_IN_ROOT or
// RESOLVE_BENEATH), at most `attempts` times so a tree that keeps changing fails closed. The descriptor,
// or -1 with errno set.
int openat2Settled(int folder, const char* path, const open_how& how, int attempts = 8);

} // namespace qm
