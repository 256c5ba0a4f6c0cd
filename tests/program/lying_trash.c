/* A program that lies, for the walk's own test: preloaded into the built program, it makes one kind of
 * move report success and do nothing. Built twice: with QM_LIE_ON_RESTORE a move out of a trash's
 * "files" folder (an Undo's restore), otherwise a move into one (a clean). Every other rename runs.
 * The program moves with renameat2 (RENAME_NOREPLACE), relative to folder descriptors; each side's
 * folder is read back from /proc/self/fd. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

typedef int (*renameat2_fn)(int, const char*, int, const char*, unsigned int);

/* The folder a name lies in: the descriptor's own path, or the name's folder part (AT_FDCWD). */
static void folder_of(int fd, const char* name, char* out, size_t size)
{
    out[0] = '\0';
    if (name[0] == '/' || fd == AT_FDCWD) {
        snprintf(out, size, "%s", name);
        char* slash = strrchr(out, '/');
        if (slash)
            *slash = '\0';
        return;
    }
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, out, size - 1);
    out[length > 0 ? length : 0] = '\0';
}

/* Whether a folder is a trash's "files" folder or lies inside one. */
static int in_trash(const char* folder)
{
    const char* hit = strstr(folder, "/files");
    for (; hit; hit = strstr(hit + 1, "/files")) {
        const int ends = hit[6] == '\0' || hit[6] == '/';
        const int trash = (hit - folder >= 6 && strncmp(hit - 6, "/Trash", 6) == 0) ||
                          (strstr(folder, "/.Trash-") != NULL && strstr(folder, "/.Trash-") < hit);
        if (ends && trash)
            return 1;
    }
    return 0;
}

int renameat2(int from_fd, const char* from, int to_fd, const char* to, unsigned int flags)
{
    static renameat2_fn real;
    if (!real)
        real = (renameat2_fn)dlsym(RTLD_NEXT, "renameat2");
    char from_folder[PATH_MAX];
    char to_folder[PATH_MAX];
    folder_of(from_fd, from, from_folder, sizeof from_folder);
    folder_of(to_fd, to, to_folder, sizeof to_folder);
#ifdef QM_LIE_ON_RESTORE
    const int lie = in_trash(from_folder) && !in_trash(to_folder);
#else
    const int lie = !in_trash(from_folder) && in_trash(to_folder);
#endif
    if (lie)
        return 0;
    return real(from_fd, from, to_fd, to, flags);
}
