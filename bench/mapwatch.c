/*
 * Times what a person sees on an X display: how long a program takes to put its window up, how
 * long a click takes to bring a window up, and how much a running program does while it sits
 * idle. The window manager's frame is mapped on the root window when the window becomes
 * visible, so every time ends at the MapNotify on the root for a window whose subtree holds a
 * window with the given title.
 *
 *   mapwatch start TITLE IDLE_MS COMMAND [ARGS...]
 *       Runs COMMAND and prints the microseconds from just before exec to the map of TITLE.
 *       After IDLE_MS more it prints the child's Rss and Pss from smaps_rollup and its session
 *       Pss (below) and the Qt plugins it has loaded, ends it with SIGTERM and prints its peak
 *       resident set and processor time from wait4.
 *   mapwatch click TITLE X Y CLICKS TARGET_TITLE [BUTTON]
 *       Clicks CLICKS times (1 or 2) with BUTTON (1, the left one, unless given; 3 is the right)
 *       at client pixel X,Y of the window TITLE through XTest and prints the microseconds from
 *       the button event that acts (the release of a single click, the second press of a
 *       double click; the press of the right button, which opens a menu) to the map of
 *       TARGET_TITLE.
 *   mapwatch idle SECONDS PID TITLE
 *       For SECONDS, counts the voluntary context switches of every thread of PID and, through
 *       the RECORD extension, the X requests sent by the client that owns PID's window TITLE.
 *   mapwatch mappings PID
 *       Prints PID's session Pss (below) file by file: one mapping=KB PERMS NAME line for each
 *       file, [heap], [stack] or [anon] it maps with the given permissions.
 *
 * The kernel's Pss divides each page among every process on the machine that maps it, so another
 * Qt program started meanwhile (a test run, a desktop application) lowers it by megabytes. The
 * session Pss divides a page only among the program and the processes listed in the environment
 * variable MAPWATCH_SESSION_PIDS (the X server, the window manager, an input method's daemon:
 * what a desktop runs beside it), as if the session were alone on the machine; it reads page
 * frames from /proc/PID/pagemap, which only root may, and is -1 otherwise.
 *
 * Output is KEY=VALUE lines on stdout for a script to read; failures go to stderr with status 1.
 */
#define _GNU_SOURCE

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { WaitForMapSeconds = 20 };

static void die(const char *what)
{
    fprintf(stderr, "mapwatch: %s\n", what);
    exit(1);
}

static int64_t monotonic_us(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

static void sleep_ms(long milliseconds)
{
    struct timespec pause = { milliseconds / 1000, (milliseconds % 1000) * 1000000 };
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

static Display *open_display(void)
{
    Display *display = XOpenDisplay(NULL);
    if (!display)
        die("cannot open the display");
    return display;
}

/* _NET_WM_NAME (UTF-8) first, as Qt sets it for any title; WM_NAME for other clients. */
static int has_title(Display *display, Window window, const char *title)
{
    static Atom netWmName = None, utf8String = None;
    if (netWmName == None) {
        netWmName = XInternAtom(display, "_NET_WM_NAME", False);
        utf8String = XInternAtom(display, "UTF8_STRING", False);
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *value = NULL;
    int matches = 0;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8String, &type, &format,
                           &count, &remaining, &value) == Success && value) {
        matches = type == utf8String && strlen((const char *)value) == count
                  && strcmp((const char *)value, title) == 0;
        XFree(value);
        if (matches)
            return 1;
    }
    char *name = NULL;
    if (XFetchName(display, window, &name) && name) {
        matches = strcmp(name, title) == 0;
        XFree(name);
    }
    return matches;
}

/* Zero matches any process; Qt sets _NET_WM_PID on every window. */
static int belongs_to(Display *display, Window window, pid_t pid)
{
    if (pid == 0)
        return 1;
    static Atom netWmPid = None;
    if (netWmPid == None)
        netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *value = NULL;
    int matches = 0;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &value) == Success && value) {
        /* Xlib hands 32-bit properties over as longs. */
        const unsigned long owner = *(const unsigned long *)(const void *)value;
        matches = format == 32 && count == 1 && owner == (unsigned long)pid;
        XFree(value);
    }
    return matches;
}

/* The window titled TITLE of process pid at or below window, or None. */
static Window find_titled(Display *display, Window window, const char *title, pid_t pid)
{
    if (has_title(display, window, title) && belongs_to(display, window, pid))
        return window;
    Window root = None, parent = None, *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i)
        found = find_titled(display, children[i], title, pid);
    if (children)
        XFree(children);
    return found;
}

/* A window that vanishes between the event and the look at it is no error. */
static int ignore_x_errors(Display *display, XErrorEvent *error)
{
    (void)display;
    (void)error;
    return 0;
}

/* Watches the root so that no map can slip by between now and wait_for_map(). */
static void watch_maps(Display *display)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSetErrorHandler(ignore_x_errors);
    XSync(display, False);
}

/* The monotonic time at which a window titled TITLE of process pid (zero: of any) was mapped,
 * or -1 after the time-out. */
static int64_t wait_for_map(Display *display, const char *title, pid_t pid)
{
    const int64_t deadline = monotonic_us() + (int64_t)WaitForMapSeconds * 1000000;
    while (monotonic_us() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const int64_t at = monotonic_us();
            if (event.type == MapNotify
                && find_titled(display, event.xmap.window, title, pid) != None)
                return at;
        }
        struct pollfd connection = { ConnectionNumber(display), POLLIN, 0 };
        poll(&connection, 1, 100);
    }
    return -1;
}

/* The visible window titled TITLE of process pid (zero: of any), waiting as long as for a map. */
static Window find_visible(Display *display, const char *title, pid_t pid)
{
    const int64_t deadline = monotonic_us() + (int64_t)WaitForMapSeconds * 1000000;
    do {
        Window window = find_titled(display, DefaultRootWindow(display), title, pid);
        XWindowAttributes attributes;
        if (window != None && XGetWindowAttributes(display, window, &attributes)
            && attributes.map_state == IsViewable)
            return window;
        sleep_ms(50);
    } while (monotonic_us() < deadline);
    return None;
}

static long smaps_rollup_kb(pid_t pid, const char *key)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    FILE *file = fopen(path, "r");
    if (!file)
        return -1;
    char line[256];
    long value = -1;
    const size_t keyLength = strlen(key);
    while (fgets(line, sizeof line, file)) {
        if (strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            value = strtol(line + keyLength + 1, NULL, 10);
            break;
        }
    }
    fclose(file);
    return value;
}

/* The frames of the pages a process has in memory, one entry for each time a page is mapped. */
struct Frames
{
    uint64_t *frame;
    size_t count;
    size_t capacity;
};

static void add_frame(struct Frames *frames, uint64_t frame)
{
    if (frames->count == frames->capacity) {
        frames->capacity = frames->capacity ? 2 * frames->capacity : 16384;
        frames->frame = realloc(frames->frame, frames->capacity * sizeof *frames->frame);
        if (!frames->frame)
            die("out of memory");
    }
    frames->frame[frames->count++] = frame;
}

enum { PagemapPresent = 63, PagemapFrameBits = 55 };

/* Calls visit with the frame of each resident page in [start, end) of the process whose pagemap
 * is open, until visit returns false; returns false when it did. */
static bool visit_frames(int pagemap, unsigned long start, unsigned long end,
                         bool (*visit)(uint64_t frame, void *context), void *context)
{
    static uint64_t entries[4096];
    const unsigned long pageSize = (unsigned long)sysconf(_SC_PAGESIZE);
    for (unsigned long page = start / pageSize; page < end / pageSize;) {
        size_t wanted = end / pageSize - page;
        if (wanted > sizeof entries / sizeof *entries)
            wanted = sizeof entries / sizeof *entries;
        const ssize_t got = pread(pagemap, entries, wanted * sizeof *entries,
                                  (off_t)(page * sizeof *entries));
        if (got <= 0)
            break;
        const size_t count = (size_t)got / sizeof *entries;
        for (size_t i = 0; i < count; ++i) {
            if (!(entries[i] >> PagemapPresent & 1))
                continue;
            if (!visit(entries[i] & ((UINT64_C(1) << PagemapFrameBits) - 1), context))
                return false;
        }
        page += count;
    }
    return true;
}

/* A frame number of 0 means the kernel hides them. */
static bool add_shown_frame(uint64_t frame, void *frames)
{
    if (frame == 0)
        return false;
    add_frame(frames, frame);
    return true;
}

/* Adds the frames of pid's resident pages; 0 when the process is gone, -1 when the kernel hides
 * frame numbers (it gives them to root only). Only areas smaps shows resident are read, so a
 * large reservation costs nothing. */
static int read_frames(pid_t pid, struct Frames *frames)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/smaps", (int)pid);
    FILE *smaps = fopen(path, "r");
    if (!smaps)
        return 0;
    snprintf(path, sizeof path, "/proc/%d/pagemap", (int)pid);
    const int pagemap = open(path, O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) {
        fclose(smaps);
        return 0;
    }
    int result = 1;
    unsigned long start = 0, end = 0;
    char line[512];
    while (result == 1 && fgets(line, sizeof line, smaps)) {
        unsigned long areaStart, areaEnd;
        long rssKb;
        if (sscanf(line, "%lx-%lx ", &areaStart, &areaEnd) == 2) {
            start = areaStart;
            end = areaEnd;
            continue;
        }
        if (sscanf(line, "Rss: %ld kB", &rssKb) != 1 || rssKb == 0)
            continue;
        if (!visit_frames(pagemap, start, end, add_shown_frame, frames))
            result = -1;
    }
    fclose(smaps);
    close(pagemap);
    return result;
}

static int compare_frames(const void *a, const void *b)
{
    const uint64_t x = *(const uint64_t *)a, y = *(const uint64_t *)b;
    return (x > y) - (x < y);
}

/* How many times frame occurs in the sorted frames. */
static size_t occurrences(const struct Frames *frames, uint64_t frame)
{
    size_t low = 0, high = frames->count;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (frames->frame[middle] < frame)
            low = middle + 1;
        else
            high = middle;
    }
    size_t count = 0;
    while (low + count < frames->count && frames->frame[low + count] == frame)
        ++count;
    return count;
}

/* The kernel's zero page backs untouched anonymous memory of every process, and smaps leaves it
 * out of Rss and Pss; so does this. */
static int is_zero_page(FILE *pageFlags, uint64_t frame)
{
    enum { ZeroPageFlag = 24 };
    uint64_t flags = 0;
    return pageFlags && fseeko(pageFlags, (off_t)(frame * sizeof flags), SEEK_SET) == 0
           && fread(&flags, sizeof flags, 1, pageFlags) == 1 && (flags >> ZeroPageFlag & 1);
}

/* Adds the frames of the processes in MAPWATCH_SESSION_PIDS other than pid, sorted; 0 when
 * the kernel hides frame numbers. */
static int read_session_frames(pid_t pid, struct Frames *session)
{
    const char *pids = getenv("MAPWATCH_SESSION_PIDS");
    int readable = 1;
    for (char *next = (char *)pids; readable && next && *next;) {
        const long other = strtol(next, &next, 10);
        if (other > 0 && other != pid)
            readable = read_frames((pid_t)other, session) >= 0;
        while (*next == ' ')
            ++next;
    }
    qsort(session->frame, session->count, sizeof *session->frame, compare_frames);
    return readable;
}

/* The Pss of pid in kB with its pages shared only with the processes in MAPWATCH_SESSION_PIDS,
 * or -1 when frame numbers cannot be read. */
static long session_pss_kb(pid_t pid)
{
    struct Frames own = { NULL, 0, 0 }, session = { NULL, 0, 0 };
    long pss = -1;
    if (read_frames(pid, &own) == 1) {
        const int readable = read_session_frames(pid, &session);
        if (readable) {
            qsort(own.frame, own.count, sizeof *own.frame, compare_frames);
            FILE *pageFlags = fopen("/proc/kpageflags", "r");
            const double pageKb = (double)sysconf(_SC_PAGESIZE) / 1024;
            double sum = 0;
            for (size_t i = 0; i < own.count;) {
                const uint64_t frame = own.frame[i];
                size_t mine = 0;
                while (i < own.count && own.frame[i] == frame) {
                    ++mine;
                    ++i;
                }
                if (!is_zero_page(pageFlags, frame))
                    sum += pageKb * (double)mine / (double)(mine + occurrences(&session, frame));
            }
            if (pageFlags)
                fclose(pageFlags);
            pss = (long)(sum + 0.5);
        }
    }
    free(own.frame);
    free(session.frame);
    return pss;
}

/* Mappings of the same file with the same permissions, and their session Pss. */
struct Mapping
{
    char perms[5];
    char name[240];
    double kb;
};

/* A mapping's share of its pages: each page divided among the places that map it. */
struct MappingShare {
    FILE *pageFlags;
    const struct Frames *own, *session;
    double *kb;
};

static bool add_share(uint64_t frame, void *context)
{
    const struct MappingShare *share = context;
    if (!is_zero_page(share->pageFlags, frame))
        *share->kb += (double)sysconf(_SC_PAGESIZE) / 1024
                      / (double)(occurrences(share->own, frame) + occurrences(share->session, frame));
    return true;
}

/* Prints mapping=KB PERMS NAME for each file (or [heap], [stack], [anon]) pid maps with the
 * given permissions: its session Pss, as session_pss_kb counts it, mapping by mapping, which
 * tells where a program holds more than another. */
static int run_mappings(pid_t pid)
{
    struct Frames own = { NULL, 0, 0 }, session = { NULL, 0, 0 };
    if (read_frames(pid, &own) != 1 || !read_session_frames(pid, &session))
        die("cannot read page frames (they take root)");
    qsort(own.frame, own.count, sizeof *own.frame, compare_frames);
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/smaps", (int)pid);
    FILE *smaps = fopen(path, "r");
    snprintf(path, sizeof path, "/proc/%d/pagemap", (int)pid);
    const int pagemap = open(path, O_RDONLY | O_CLOEXEC);
    if (!smaps || pagemap < 0)
        die("the process is gone");
    FILE *pageFlags = fopen("/proc/kpageflags", "r");
    struct Mapping *mappings = NULL;
    size_t count = 0;
    struct Mapping *current = NULL;
    unsigned long start = 0, end = 0;
    char line[512];
    while (fgets(line, sizeof line, smaps)) {
        unsigned long areaStart, areaEnd;
        char perms[5], name[240] = "";
        int nameAt = 0;
        if (sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &areaStart, &areaEnd, perms, &nameAt) == 3) {
            start = areaStart;
            end = areaEnd;
            snprintf(name, sizeof name, "%s", nameAt ? line + nameAt : "");
            name[strcspn(name, "\n")] = '\0';
            if (!*name)
                snprintf(name, sizeof name, "[anon]");
            current = NULL;
            for (size_t i = 0; i < count && !current; ++i)
                if (strcmp(mappings[i].perms, perms) == 0 && strcmp(mappings[i].name, name) == 0)
                    current = &mappings[i];
            if (!current) {
                mappings = realloc(mappings, (count + 1) * sizeof *mappings);
                if (!mappings)
                    die("out of memory");
                current = &mappings[count++];
                snprintf(current->perms, sizeof current->perms, "%s", perms);
                snprintf(current->name, sizeof current->name, "%s", name);
                current->kb = 0;
            }
            continue;
        }
        long rssKb;
        if (!current || sscanf(line, "Rss: %ld kB", &rssKb) != 1 || rssKb == 0)
            continue;
        struct MappingShare share = { pageFlags, &own, &session, &current->kb };
        visit_frames(pagemap, start, end, add_share, &share);
    }
    for (size_t i = 0; i < count; ++i)
        if (mappings[i].kb > 0)
            printf("mapping=%.1f %s %s\n", mappings[i].kb, mappings[i].perms, mappings[i].name);
    if (pageFlags)
        fclose(pageFlags);
    fclose(smaps);
    close(pagemap);
    free(mappings);
    free(own.frame);
    free(session.frame);
    return 0;
}

static int compare_names(const void *a, const void *b)
{
    return strcmp((const char *)a, (const char *)b);
}

/* Prints plugins=NAME,NAME,... : the files under a plugins folder that pid has mapped, which
 * tells what Qt chose to load (a platform theme, an input method) in the environment given. */
static void print_plugins(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/maps", (int)pid);
    FILE *maps = fopen(path, "r");
    enum { MaxPlugins = 32, MaxName = 96 };
    char names[MaxPlugins][MaxName];
    int count = 0;
    char line[1024];
    while (maps && fgets(line, sizeof line, maps)) {
        const char *file = strchr(line, '/');
        if (!file || !strstr(file, "/plugins/"))
            continue;
        const char *name = strrchr(file, '/') + 1;
        const size_t length = strcspn(name, "\n");
        int known = 0;
        for (int i = 0; i < count && !known; ++i)
            known = strlen(names[i]) == length && strncmp(names[i], name, length) == 0;
        if (!known && count < MaxPlugins && length < MaxName) {
            memcpy(names[count], name, length);
            names[count++][length] = '\0';
        }
    }
    if (maps)
        fclose(maps);
    qsort(names, (size_t)count, sizeof *names, compare_names);
    printf("plugins=");
    for (int i = 0; i < count; ++i)
        printf("%s%s", i ? "," : "", names[i]);
    printf("\n");
}

static int run_start(const char *title, long idleMs, char **command)
{
    /* The child writes the time just before exec here, so fork's own cost is not counted. */
    int64_t *execAt = mmap(NULL, sizeof *execAt, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                           -1, 0);
    if (execAt == MAP_FAILED)
        die("cannot map shared memory");
    Display *display = open_display();
    watch_maps(display);

    const pid_t child = fork();
    if (child < 0)
        die("cannot fork");
    if (child == 0) {
        close(ConnectionNumber(display));
        *execAt = monotonic_us();
        execvp(command[0], command);
        _exit(127);
    }
    const int64_t mappedAt = wait_for_map(display, title, child);
    int status = 0;
    if (mappedAt < 0 || waitpid(child, &status, WNOHANG) != 0) {
        kill(child, SIGKILL);
        die("the window did not appear");
    }
    /* The two clock readings too, to line up with timestamps the program itself prints. */
    printf("startup_us=%lld\nexec_at_us=%lld\nmapped_at_us=%lld\n", (long long)(mappedAt - *execAt),
           (long long)*execAt, (long long)mappedAt);

    sleep_ms(idleMs);
    printf("rss_kb=%ld\npss_kb=%ld\nsession_pss_kb=%ld\n", smaps_rollup_kb(child, "Rss"),
           smaps_rollup_kb(child, "Pss"), session_pss_kb(child));
    print_plugins(child);
    kill(child, SIGTERM);
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child)
        die("cannot wait for the program");
    /* The child sat idle after the map, so its processor time is what the start-up took; unlike
     * the time to the map it hardly moves when other processes load the machine. */
    const long long cpuUs = (long long)usage.ru_utime.tv_sec * 1000000 + usage.ru_utime.tv_usec
                            + (long long)usage.ru_stime.tv_sec * 1000000 + usage.ru_stime.tv_usec;
    printf("maxrss_kb=%ld\ncpu_us=%lld\n", usage.ru_maxrss, cpuUs);
    XCloseDisplay(display);
    return 0;
}

static void fake_button(Display *display, unsigned int button, Bool press)
{
    XTestFakeButtonEvent(display, button, press, CurrentTime);
    XFlush(display);
}

static int run_click(const char *title, int x, int y, int clicks, const char *targetTitle,
                     unsigned int button)
{
    Display *display = open_display();
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        die("the display has no XTest extension");
    const Window window = find_visible(display, title, 0);
    if (window == None)
        die("no visible window with that title");
    int rootX = 0, rootY = 0;
    Window unusedChild;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &unusedChild);
    watch_maps(display);

    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
    sleep_ms(50); /* lets the pointer's arrival settle before the click */
    int64_t clickedAt = 0;
    /* Qt opens a context menu on the press of the right button, other widgets act on the
     * release of a click. */
    const int actsOnPress = clicks == 2 || button == 3;
    for (int i = 1; i <= clicks; ++i) {
        const int acts = i == clicks;
        if (acts && actsOnPress)
            clickedAt = monotonic_us();
        fake_button(display, button, True);
        sleep_ms(10);
        if (acts && !actsOnPress)
            clickedAt = monotonic_us();
        fake_button(display, button, False);
        if (!acts)
            sleep_ms(40); /* well inside any double-click interval */
    }
    const int64_t mappedAt = wait_for_map(display, targetTitle, 0);
    if (mappedAt < 0)
        die("the target window did not appear");
    printf("handover_us=%lld\n", (long long)(mappedAt - clickedAt));
    XCloseDisplay(display);
    return 0;
}

enum { MaxThreads = 64 };

struct ThreadSwitches
{
    int count;
    long tid[MaxThreads];
    long switches[MaxThreads];
    char name[MaxThreads][32];
};

/* The voluntary context switches of each thread of pid; false when the process is gone. */
static int read_switches(pid_t pid, struct ThreadSwitches *threads)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR *tasks = opendir(path);
    if (!tasks)
        return 0;
    threads->count = 0;
    const struct dirent *task;
    while ((task = readdir(tasks)) != NULL && threads->count < MaxThreads) {
        if (task->d_name[0] == '.')
            continue;
        char statusPath[sizeof path + sizeof task->d_name + 8];
        snprintf(statusPath, sizeof statusPath, "%s/%s/status", path, task->d_name);
        FILE *status = fopen(statusPath, "r");
        if (!status)
            continue;
        const int i = threads->count++;
        threads->tid[i] = strtol(task->d_name, NULL, 10);
        threads->switches[i] = 0;
        strcpy(threads->name[i], "?");
        char line[256];
        while (fgets(line, sizeof line, status)) {
            if (strncmp(line, "voluntary_ctxt_switches:", 24) == 0)
                threads->switches[i] = strtol(line + 24, NULL, 10);
            else if (strncmp(line, "Name:", 5) == 0)
                sscanf(line + 5, " %31[^\n]", threads->name[i]);
        }
        fclose(status);
    }
    closedir(tasks);
    return 1;
}

struct RequestCount
{
    long requests;
    long byOpcode[256];
};

static void count_request(XPointer closure, XRecordInterceptData *data)
{
    struct RequestCount *count = (struct RequestCount *)closure;
    if (data->category == XRecordFromClient && data->data) {
        ++count->requests;
        ++count->byOpcode[data->data[0]];
    }
    XRecordFreeData(data);
}

static int run_idle(long seconds, pid_t pid, const char *title)
{
    Display *control = open_display();
    Display *data = open_display();
    int major, minor;
    if (!XRecordQueryVersion(control, &major, &minor))
        die("the display has no RECORD extension");
    const Window window = find_visible(control, title, pid);
    if (window == None)
        die("no visible window with that title");

    /* Every request, core and extension, of the client that owns the window. */
    XRecordRange *range = XRecordAllocRange();
    if (!range)
        die("out of memory");
    range->core_requests.first = 1;
    range->core_requests.last = 127;
    range->ext_requests.ext_major.first = 128;
    range->ext_requests.ext_major.last = 255;
    range->ext_requests.ext_minor.first = 0;
    range->ext_requests.ext_minor.last = 255;
    XRecordClientSpec client = window;
    XRecordContext context = XRecordCreateContext(control, 0, &client, 1, &range, 1);
    if (!context)
        die("cannot create a RECORD context");
    XSync(control, False);

    static struct RequestCount count;
    if (!XRecordEnableContextAsync(data, context, count_request, (XPointer)&count))
        die("cannot enable the RECORD context");
    static struct ThreadSwitches before, after;
    const int watched = read_switches(pid, &before);
    const int64_t deadline = monotonic_us() + (int64_t)seconds * 1000000;
    for (int64_t now = monotonic_us(); now < deadline; now = monotonic_us()) {
        XRecordProcessReplies(data);
        struct pollfd connection = { ConnectionNumber(data), POLLIN, 0 };
        const int64_t waitMs = (deadline - now) / 1000 + 1;
        poll(&connection, 1, waitMs > 1000 ? 1000 : (int)waitMs);
    }
    const int stillThere = read_switches(pid, &after);
    XRecordProcessReplies(data);
    XRecordDisableContext(control, context);
    XRecordFreeContext(control, context);
    XSync(control, False);
    XFree(range);

    if (!watched || !stillThere)
        die("the program ended while it was watched");
    /* A thread that started meanwhile counts from zero. */
    long total = 0;
    for (int i = 0; i < after.count; ++i) {
        long switches = after.switches[i];
        for (int j = 0; j < before.count; ++j) {
            if (before.tid[j] == after.tid[i])
                switches -= before.switches[j];
        }
        total += switches;
        printf("wakeups_thread_%ld=%ld %s\n", after.tid[i], switches, after.name[i]);
    }
    printf("wakeups=%ld\nx_requests=%ld\n", total, count.requests);
    for (int opcode = 0; opcode < 256; ++opcode) {
        if (count.byOpcode[opcode])
            printf("x_opcode_%d=%ld\n", opcode, count.byOpcode[opcode]);
    }
    XCloseDisplay(data);
    XCloseDisplay(control);
    return 0;
}

static void usage(void)
{
    fputs("usage: mapwatch start TITLE IDLE_MS COMMAND [ARGS...]\n"
          "       mapwatch click TITLE X Y CLICKS TARGET_TITLE [BUTTON]\n"
          "       mapwatch idle SECONDS PID TITLE\n"
          "       mapwatch mappings PID\n",
          stderr);
    exit(2);
}

int main(int argc, char *argv[])
{
    setvbuf(stdout, NULL, _IOLBF, 0);
    if (argc >= 5 && strcmp(argv[1], "start") == 0)
        return run_start(argv[2], strtol(argv[3], NULL, 10), argv + 4);
    if ((argc == 7 || argc == 8) && strcmp(argv[1], "click") == 0) {
        const int clicks = atoi(argv[5]);
        const int button = argc == 8 ? atoi(argv[7]) : 1;
        if ((clicks != 1 && clicks != 2) || button < 1 || button > 5)
            usage();
        return run_click(argv[2], atoi(argv[3]), atoi(argv[4]), clicks, argv[6],
                         (unsigned int)button);
    }
    if (argc == 5 && strcmp(argv[1], "idle") == 0)
        return run_idle(strtol(argv[2], NULL, 10), (pid_t)atoi(argv[3]), argv[4]);
    if (argc == 3 && strcmp(argv[1], "mappings") == 0)
        return run_mappings((pid_t)atoi(argv[2]));
    usage();
}
