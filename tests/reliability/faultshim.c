// Makes chosen system calls of a save fail, as a disk, a network file system or a file system
// without Unix modes would. Preloaded into a test (LD_PRELOAD), it passes every call through
// unchanged until the environment variable VORURE_FAULT asks for failures:
//     VORURE_FAULT=CALL:ERRNO[:MARK][,CALL:ERRNO[:MARK]]...
// CALL is fsync, close, rename (also renameat and renameat2), fchmod or fchown. Only calls on
// files whose path holds MARK fail, ".~save-" (a save's temporary files) when it is left out,
// so that nothing else the test process does is touched. A failed close still closes, as
// close(2) does on Linux.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Tests look this up to know that the failures they ask for will happen.
__attribute__((visibility("default"))) int vorure_fault_shim_loaded = 1;

// The errno to fail CALL on the file at path with, or 0.
static int FaultFor(const char *call, const char *path)
{
    const char *faults = getenv("VORURE_FAULT");
    if (faults == NULL || path == NULL)
        return 0;
    const size_t callLength = strlen(call);
    for (const char *entry = faults; entry != NULL && *entry != '\0';) {
        const char *end = strchr(entry, ',');
        const size_t length = end != NULL ? (size_t)(end - entry) : strlen(entry);
        if (length > callLength && strncmp(entry, call, callLength) == 0
            && entry[callLength] == ':') {
            char field[256];
            const size_t fieldLength = length - callLength - 1;
            if (fieldLength < sizeof field) {
                memcpy(field, entry + callLength + 1, fieldLength);
                field[fieldLength] = '\0';
                char *mark = strchr(field, ':');
                if (mark != NULL)
                    *mark++ = '\0';
                if (strstr(path, mark != NULL ? mark : ".~save-") != NULL)
                    return atoi(field);
            }
        }
        entry = end != NULL ? end + 1 : NULL;
    }
    return 0;
}

static int FaultForDescriptor(const char *call, int descriptor)
{
    if (getenv("VORURE_FAULT") == NULL)
        return 0;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0)
        return 0;
    path[length] = '\0';
    return FaultFor(call, path);
}

// __extension__: ISO C has no conversion from an object pointer to a function pointer.
#define REAL(name, type) (__extension__(type)dlsym(RTLD_NEXT, name))

int fsync(int descriptor)
{
    const int error = FaultForDescriptor("fsync", descriptor);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return REAL("fsync", int (*)(int))(descriptor);
}

int fdatasync(int descriptor)
{
    const int error = FaultForDescriptor("fsync", descriptor);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return REAL("fdatasync", int (*)(int))(descriptor);
}

int close(int descriptor)
{
    const int error = FaultForDescriptor("close", descriptor);
    const int result = REAL("close", int (*)(int))(descriptor);
    if (error != 0 && result == 0) {
        errno = error;
        return -1;
    }
    return result;
}

int rename(const char *from, const char *to)
{
    const int error = FaultFor("rename", from);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return REAL("rename", int (*)(const char *, const char *))(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    const int error = FaultFor("rename", from);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return REAL("renameat", int (*)(int, const char *, int, const char *))(fromFolder, from,
                                                                           toFolder, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    const int error = FaultFor("rename", from);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return REAL("renameat2", int (*)(int, const char *, int, const char *, unsigned int))(
            fromFolder, from, toFolder, to, flags);
}

int fchmod(int descriptor, mode_t mode)
{
    const int error = FaultForDescriptor("fchmod", descriptor);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return REAL("fchmod", int (*)(int, mode_t))(descriptor, mode);
}

int fchown(int descriptor, uid_t owner, gid_t group)
{
    const int error = FaultForDescriptor("fchown", descriptor);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return REAL("fchown", int (*)(int, uid_t, gid_t))(descriptor, owner, group);
}
