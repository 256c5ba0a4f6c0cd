// Starts one side of a benchmark and reports its peak resident memory alone.
//
//   qm_side_launcher REPORT_FD PROGRAM ARGV0 [ARGUMENTS…]
//
// A process's peak resident memory (ru_maxrss) starts at its parent's at exec, so a side started
// straight from a benchmark that has touched hundreds of MiB would report them as its own. This
// small program is that parent instead: it forks, execs PROGRAM with ARGV0 and the arguments (standard
// input, output and error inherited), waits for it, writes the child's ru_maxrss in KiB and a newline
// to REPORT_FD (closed in the child), and exits with the child's status (128 + N when signal N ended
// it, 127 when it could not be started).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s REPORT_FD PROGRAM ARGV0 [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int reportFd = std::atoi(argv[1]);
    if (reportFd < 3 || ::fcntl(reportFd, F_SETFD, FD_CLOEXEC) != 0) {
        std::fprintf(stderr, "%s: bad report descriptor %s\n", argv[0], argv[1]);
        return 2;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        return 127;
    }
    if (pid == 0) {
        ::execv(argv[2], argv + 3);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("wait4");
            return 127;
        }
    }
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%ld\n", usage.ru_maxrss);
    if (::write(reportFd, line, std::size_t(n)) != n)
        return 127;
    ::close(reportFd);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
