/* xbench: one window-benchmark run of one program, as an X client of its own.
 *
 *   xbench --game quadrop|swell [--xserver PID] [--settle S] [--rest S] [--play S]
 *          [--soak MIN] -- COMMAND ARGS...
 *
 * Starts COMMAND, records when its top-level window maps and when the window
 * first shows a non-uniform picture, lets it settle, reads the CPU of the
 * program and of the X server at rest, then plays from the window's pixels:
 * each move is a click on a real target found in the current picture (Quadrop:
 * a big block; Swell Foop: the largest group of two or more), timed from the
 * button press to the first changed pixel. It reads VmHWM and VmRSS at the end
 * (with --soak: VmRSS each minute of play instead of the rest/play phases).
 *
 * Prints one line of "key=value" fields on standard output; exits 1 with a
 * reason on standard error when the run could not be set up (no window, no
 * picture, no target ever found, nothing scored, the program ended).
 * XBENCH_ANY_WINDOW=1 takes the first window mapped, for a COMMAND that runs
 * the program as its child (heaptrack, valgrind). XBENCH_DEBUG=1 logs the windows mapped and the targets found, and keeps the
 * last picture searched in /tmp/xbench-frame.ppm (the last one without a
 * target in /tmp/xbench-miss.ppm).
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static Display *dpy;
static Window win;
static pid_t child;
static int damage_event;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void die(const char *why) {
    fprintf(stderr, "xbench: %s\n", why);
    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
    }
    exit(1);
}

static void on_signal(int sig) {
    if (child > 0) kill(child, SIGTERM);
    signal(sig, SIG_DFL);
    raise(sig);
}

static int on_x_error(Display *d, XErrorEvent *e) {
    (void)d;
    if (getenv("XBENCH_DEBUG")) fprintf(stderr, "X error %d (request %d)\n", e->error_code, e->request_code);
    return 0;
}

static int alive(void) { return child > 0 && waitpid(child, NULL, WNOHANG) == 0; }

/* utime + stime of a process, in clock ticks. */
static long long cpu_ticks(pid_t pid) {
    char path[64], buf[2048];
    snprintf(path, sizeof path, "/proc/%d/stat", pid);
    FILE *f = fopen(path, "r");
    if (!f) return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char *p = strrchr(buf, ')');
    if (!p) return -1;
    long long ut = 0, st = 0;
    /* after ") " come: state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime */
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &ut, &st) != 2) return -1;
    return ut + st;
}

/* A field of /proc/PID/status (kB for memory) or of the main thread's status. */
static long long status_field(pid_t pid, int main_thread, const char *key) {
    char path[80], line[256];
    if (main_thread)
        snprintf(path, sizeof path, "/proc/%d/task/%d/status", pid, pid);
    else
        snprintf(path, sizeof path, "/proc/%d/status", pid);
    FILE *f = fopen(path, "r");
    if (!f) return -1;
    long long v = -1;
    size_t kl = strlen(key);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, key, kl) == 0 && line[kl] == ':') {
            v = atoll(line + kl + 1);
            break;
        }
    fclose(f);
    return v;
}

static long long wakeups(pid_t pid) {
    return status_field(pid, 1, "voluntary_ctxt_switches") + status_field(pid, 1, "nonvoluntary_ctxt_switches");
}

/* ---- the window's picture ---- */

typedef struct {
    int w, h;
    uint32_t *px; /* 0x00RRGGBB */
} Picture;

static int grab(Picture *p) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, win, &a) || a.map_state != IsViewable) return 0;
    XImage *img = XGetImage(dpy, win, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    if (p->w != a.width || p->h != a.height) {
        free(p->px);
        p->px = malloc(sizeof(uint32_t) * a.width * a.height);
        p->w = a.width;
        p->h = a.height;
    }
    if (img->bits_per_pixel == 32) {
        for (int y = 0; y < a.height; ++y)
            memcpy(p->px + (size_t)y * a.width, img->data + (size_t)y * img->bytes_per_line, 4 * a.width);
        for (size_t i = 0; i < (size_t)a.width * a.height; ++i) p->px[i] &= 0xffffff;
    } else {
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) p->px[(size_t)y * a.width + x] = XGetPixel(img, x, y) & 0xffffff;
    }
    XDestroyImage(img);
    return 1;
}

static int uniform(const Picture *p) {
    for (size_t i = 1; i < (size_t)p->w * p->h; ++i)
        if (p->px[i] != p->px[0]) return 0;
    return 1;
}

static int differs(const Picture *a, const Picture *b) {
    return a->w != b->w || a->h != b->h || memcmp(a->px, b->px, sizeof(uint32_t) * a->w * a->h) != 0;
}

static void copy_picture(Picture *dst, const Picture *src) {
    if (dst->w != src->w || dst->h != src->h) {
        free(dst->px);
        dst->px = malloc(sizeof(uint32_t) * src->w * src->h);
        dst->w = src->w;
        dst->h = src->h;
    }
    memcpy(dst->px, src->px, sizeof(uint32_t) * src->w * src->h);
}

/* Waits up to `ms` for a damage event (or a 4 ms poll tick); drains events. */
static void wait_damage(double ms) {
    int fd = ConnectionNumber(dpy);
    if (!XPending(dpy)) {
        fd_set s;
        FD_ZERO(&s);
        FD_SET(fd, &s);
        if (ms > 4) ms = 4;
        struct timeval tv = {0, (long)(ms * 1000)};
        select(fd + 1, &s, NULL, NULL, &tv);
    }
    while (XPending(dpy)) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == damage_event + XDamageNotify) {
            XDamageNotifyEvent *d = (XDamageNotifyEvent *)&e;
            XDamageSubtract(dpy, d->damage, None, None);
        }
    }
}

/* Waits until the picture has not changed for `still_ms` (at most `max_ms`); leaves it in *cur. */
static void settle(Picture *cur, Picture *tmp, double still_ms, double max_ms) {
    double start = now_ms(), last_change = start;
    grab(cur);
    while (now_ms() - last_change < still_ms && now_ms() - start < max_ms && alive()) {
        wait_damage(16);
        usleep(12000);
        if (!grab(tmp)) continue;
        if (differs(tmp, cur)) {
            copy_picture(cur, tmp);
            last_change = now_ms();
        }
    }
}

/* ---- targets ---- */

static int dist2(uint32_t a, uint32_t b) {
    int dr = (int)(a >> 16 & 255) - (int)(b >> 16 & 255), dg = (int)(a >> 8 & 255) - (int)(b >> 8 & 255),
        db = (int)(a & 255) - (int)(b & 255);
    return dr * dr + dg * dg + db * db;
}

static uint32_t at(const Picture *p, int x, int y) {
    if (x < 0 || y < 0 || x >= p->w || y >= p->h) return 0;
    return p->px[(size_t)y * p->w + x];
}

static void dump_frame(const Picture *p) {
    if (getenv("XBENCH_DEBUG")) {
        FILE *f = fopen("/tmp/xbench-frame.ppm", "wb");
        if (f) {
            fprintf(f, "P6 %d %d 255\n", p->w, p->h);
            for (size_t i = 0; i < (size_t)p->w * p->h; ++i) {
                unsigned char rgb[3] = {p->px[i] >> 16 & 255, p->px[i] >> 8 & 255, p->px[i] & 255};
                fwrite(rgb, 1, 3, f);
            }
            fclose(f);
        }
    }
}

/* Quadrop's board in a 450 x 800 window: the 720 x 1280 design area at 0.625,
 * 8 x 8 cells 50 px apart, the top-left cell centred at (50, 172). A big block
 * is one picture over 2 x 2 cells: where four small blocks leave the dark gaps
 * between them, a big block goes on in its own colour. Probes on the two gap
 * lines of a 2 x 2, 38 px out from its centre: clear of the links drawn between
 * cells (at cell centres) and of the big block's symbol (around its centre). */
enum { QCOLS = 8, QROWS = 8 };
static const double qx0 = 50, qy0 = 172, qstep = 50;

static int quadrop_big_at(const Picture *p, int c, int r, int *sx, int *sy) {
    double s = p->w / 450.0;
    *sx = (int)((qx0 + (c + 0.5) * qstep) * s);
    *sy = (int)((qy0 + (r + 0.5) * qstep) * s);
    int off = (int)(38 * s);
    uint32_t probes[4] = {at(p, *sx, *sy - off), at(p, *sx, *sy + off), at(p, *sx - off, *sy), at(p, *sx + off, *sy)};
    /* all four on a block's colour, none on the board's dark gaps (the block's
     * gloss and shading make its colour vary, so brightness and saturation
     * are the test) */
    for (int i = 0; i < 4; ++i) {
        int r = probes[i] >> 16 & 255, g = probes[i] >> 8 & 255, b = probes[i] & 255;
        int mx = r > g ? (r > b ? r : b) : (g > b ? g : b), mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
        /* bright and saturated: ice over small blocks spills pale over the gaps */
        if (mx <= 110 || mx - mn < 70) return 0;
    }
    return 1;
}

/* The board is in view (no popup over it) when the dark gaps between small
 * blocks show at a good part of the cell corners. */
static int quadrop_board_shown(const Picture *p) {
    static const uint32_t gap = 0x222555; /* the board's background between blocks */
    double s = p->w / 450.0;
    int n = 0;
    for (int r = 0; r < QROWS - 1; ++r)
        for (int c = 0; c < QCOLS - 1; ++c)
            n += dist2(at(p, (int)((qx0 + (c + 0.5) * qstep) * s), (int)((qy0 + (r + 0.5) * qstep) * s)), gap) <
                 20 * 20;
    return n >= 10;
}

static int quadrop_target(const Picture *p, int *tx, int *ty, int pick) {
    int found = 0, sx, sy;
    dump_frame(p);
    for (int r = QROWS - 2; r >= 0; --r)
        for (int c = 0; c < QCOLS - 1; ++c)
            if (quadrop_big_at(p, c, r, &sx, &sy)) {
                if (getenv("XBENCH_DEBUG")) fprintf(stderr, "big block at col %d row %d\n", c, r);
                if (found++ == pick) {
                    *tx = sx;
                    *ty = sy;
                }
            }
    return found;
}

/* Swell Foop's board: columns of `cell`-pixel squares filling the width but
 * 5-pixel margins, ending 5 pixels above the bottom; empty cells are the dark
 * background. Colour of a cell from its left middle, outside the symbol. */
enum { SCOLS = 15, SROWS = 10 };

static int swell_colour(uint32_t c) {
    int r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
    int mx = r > g ? (r > b ? r : b) : (g > b ? g : b), mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    if (mx - mn < 30) return 0; /* grey: empty */
    if (b >= r && b >= g) return 1;
    if (r > b + 40 && g > b + 40 && r * 10 > g * 7) return 3;
    if (g >= r && g >= b) return 2;
    return 4;
}

/* Filled cells of Swell Foop's board: a clear leaves fewer. */
static int swell_filled(const Picture *p) {
    int cell = (p->w - 10) / SCOLS, top = p->h - 5 - SROWS * cell, n = 0;
    for (int r = 0; r < SROWS; ++r)
        for (int c = 0; c < SCOLS; ++c)
            n += swell_colour(at(p, 5 + c * cell + cell / 2 - cell * 7 / 20, top + r * cell + cell / 2)) != 0;
    return n;
}

static int swell_target(const Picture *p, int *tx, int *ty) {
    dump_frame(p);
    int cell = (p->w - 10) / SCOLS;
    if (cell < 8) return 0;
    int top = p->h - 5 - SROWS * cell;
    int col[SROWS][SCOLS], seen[SROWS][SCOLS];
    for (int r = 0; r < SROWS; ++r)
        for (int c = 0; c < SCOLS; ++c) {
            int cx = 5 + c * cell + cell / 2, cy = top + r * cell + cell / 2;
            col[r][c] = swell_colour(at(p, cx - cell * 7 / 20, cy));
            seen[r][c] = 0;
        }
    int best = 0;
    for (int r = 0; r < SROWS; ++r)
        for (int c = 0; c < SCOLS; ++c) {
            if (!col[r][c] || seen[r][c]) continue;
            int stack[SROWS * SCOLS][2], n = 0, size = 0;
            stack[n][0] = r;
            stack[n][1] = c;
            ++n;
            seen[r][c] = 1;
            while (n) {
                --n;
                int rr = stack[n][0], cc = stack[n][1];
                ++size;
                static const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (int k = 0; k < 4; ++k) {
                    int nr = rr + d[k][0], nc = cc + d[k][1];
                    if (nr < 0 || nc < 0 || nr >= SROWS || nc >= SCOLS || seen[nr][nc] || col[nr][nc] != col[r][c])
                        continue;
                    seen[nr][nc] = 1;
                    stack[n][0] = nr;
                    stack[n][1] = nc;
                    ++n;
                }
            }
            if (size >= 2 && size > best) {
                best = size;
                *tx = 5 + c * cell + cell / 2;
                *ty = top + r * cell + cell / 2;
            }
        }
    return best > 0;
}

/* ---- input ---- */

static void pointer_to(int x, int y) {
    Window child_w;
    int rx, ry;
    XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), x, y, &rx, &ry, &child_w);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, 0);
    XSync(dpy, False);
}

static void key(KeySym mod, KeySym k) {
    KeyCode m = mod ? XKeysymToKeycode(dpy, mod) : 0, c = XKeysymToKeycode(dpy, k);
    if (m) XTestFakeKeyEvent(dpy, m, True, 0);
    XTestFakeKeyEvent(dpy, c, True, 0);
    XTestFakeKeyEvent(dpy, c, False, 0);
    if (m) XTestFakeKeyEvent(dpy, m, False, 0);
    XSync(dpy, False);
}

/* Closes the program's other top-level windows (Swell Foop's score dialog at
 * the end of a game) with Escape; gives the main window the focus back. */
static int close_dialogs(void) {
    Window r, parent, *kids = NULL;
    unsigned int n = 0;
    int closed = 0;
    Atom wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &r, &parent, &kids, &n)) return 0;
    for (unsigned int k = 0; k < n; ++k) {
        if (kids[k] == win) continue;
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, kids[k], &a) || a.map_state != IsViewable || a.width < 50) continue;
        Atom type;
        int fmt;
        unsigned long cnt, after;
        unsigned char *data = NULL;
        int mine = XGetWindowProperty(dpy, kids[k], wm_pid, 0, 1, False, XA_CARDINAL, &type, &fmt, &cnt, &after,
                                      &data) == Success &&
                   data && cnt == 1 && (pid_t) * (unsigned long *)data == child;
        if (data) XFree(data);
        if (!mine) continue;
        XSetInputFocus(dpy, kids[k], RevertToPointerRoot, CurrentTime);
        XSync(dpy, False);
        usleep(50000);
        key(0, XK_Escape);
        ++closed;
    }
    if (kids) XFree(kids);
    XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
    return closed;
}

static int cmp_double(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

typedef struct {
    int moves, changed, scored, targets_missed, new_games, dialogs;
    int last_failed, last_x, last_y, small_taps;
    double lat[20000];
    int nlat;
} Play;

/* One move: find a target, point at it, wait for hover effects to end, press
 * and release, time the first changed pixel, then wait for the board to settle. */
static void move(const char *game, Picture *cur, Picture *tmp, Play *pl, int *stuck) {
    int tx = 0, ty = 0, ok;
    if (strcmp(game, "quadrop") == 0 && !quadrop_board_shown(cur)) {
        /* a popup covers the board (the game is over, or a continue is
         * offered): press its first button (Tab, Enter), and every third
         * time start a new game (Ctrl+N) */
        ++pl->targets_missed;
        if (++*stuck % 3 == 0) {
            key(XK_Control_L, XK_n);
            ++pl->new_games;
        } else {
            key(0, XK_Tab);
            key(0, XK_Return);
            ++pl->dialogs;
        }
        settle(cur, tmp, 400, 3000);
        return;
    }
    if (strcmp(game, "quadrop") == 0) {
        int n = quadrop_target(cur, &tx, &ty, 0);
        if (n > 1) quadrop_target(cur, &tx, &ty, rand() % n);
        /* a target whose click scored nothing last time is not clicked again
         * at once: a small block goes first */
        ok = n > 0 && !(pl->last_failed && tx == pl->last_x && ty == pl->last_y);
    } else {
        ok = swell_target(cur, &tx, &ty);
    }
    if (!ok) {
        ++pl->targets_missed;
        if (strcmp(game, "swell") == 0) {
            /* no group left: the game is over; a new one (closes the score overlay) */
            if (getenv("XBENCH_DEBUG")) rename("/tmp/xbench-frame.ppm", "/tmp/xbench-miss.ppm");
            pl->dialogs += close_dialogs();
            usleep(200000);
            key(XK_Control_L, XK_n);
            ++pl->new_games;
        } else {
            /* only small blocks: spend a play on one, as a player does */
            pl->last_failed = 0;
            copy_picture(tmp, cur);
            pointer_to((int)((qx0 + (rand() % QCOLS) * qstep) * cur->w / 450.0),
                       (int)((qy0 + (rand() % QROWS) * qstep) * cur->w / 450.0));
            XTestFakeButtonEvent(dpy, 1, True, 0);
            XSync(dpy, False);
            double t0 = now_ms();
            XTestFakeButtonEvent(dpy, 1, False, 0);
            XSync(dpy, False);
            ++pl->small_taps;
            Picture before = {0};
            copy_picture(&before, tmp);
            while (now_ms() - t0 < 1000 && alive()) {
                if (grab(cur) && differs(cur, &before)) {
                    if (pl->nlat < (int)(sizeof pl->lat / sizeof pl->lat[0])) pl->lat[pl->nlat++] = now_ms() - t0;
                    break;
                }
                wait_damage(1);
            }
            settle(cur, tmp, 400, 3000);
            if (!differs(&before, cur)) {
                /* nothing moved: a popup covers the board (the game is over, or
                 * a continue is offered); press its first button (Tab, Enter),
                 * and every third time start a new game (Ctrl+N) */
                if (++*stuck % 3 == 0) {
                    key(XK_Control_L, XK_n);
                    ++pl->new_games;
                } else {
                    key(0, XK_Tab);
                    key(0, XK_Return);
                }
            } else {
                *stuck = 0;
            }
            free(before.px);
        }
        settle(cur, tmp, 400, 3000);
        return;
    }
    *stuck = 0;
    pointer_to(tx, ty);
    settle(cur, tmp, 300, 600);
    XTestFakeButtonEvent(dpy, 1, True, 0);
    XSync(dpy, False);
    double t0 = now_ms();
    XTestFakeButtonEvent(dpy, 1, False, 0);
    XSync(dpy, False);
    ++pl->moves;
    while (now_ms() - t0 < 2000 && alive()) {
        if (grab(tmp) && differs(tmp, cur)) {
            if (pl->nlat < (int)(sizeof pl->lat / sizeof pl->lat[0])) pl->lat[pl->nlat++] = now_ms() - t0;
            ++pl->changed;
            break;
        }
        wait_damage(1);
    }
    uint32_t before = at(cur, tx, ty);
    int filled = strcmp(game, "swell") == 0 ? swell_filled(cur) : 0;
    settle(cur, tmp, 350, 2500);
    /* scored: the group left the board (Swell Foop: fewer filled cells; Quadrop:
     * the big block's place now shows something else, a refill or another block) */
    int scored = strcmp(game, "swell") == 0 ? swell_filled(cur) < filled : dist2(at(cur, tx, ty), before) > 0;
    pl->scored += scored;
    pl->last_failed = !scored;
    pl->last_x = tx;
    pl->last_y = ty;
}

static double pct(long long ticks, double ms) { return 100.0 * ticks / sysconf(_SC_CLK_TCK) / (ms / 1000.0); }

int main(int argc, char **argv) {
    const char *game = "quadrop";
    pid_t xserver = 0;
    double settle_s = 6, rest_s = 10, play_s = 60;
    int soak_min = 0, i;
    for (i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--")) break;
        if (i + 1 >= argc) die("option without a value");
        if (!strcmp(argv[i], "--game")) game = argv[++i];
        else if (!strcmp(argv[i], "--xserver")) xserver = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--settle")) settle_s = atof(argv[++i]);
        else if (!strcmp(argv[i], "--rest")) rest_s = atof(argv[++i]);
        else if (!strcmp(argv[i], "--play")) play_s = atof(argv[++i]);
        else if (!strcmp(argv[i], "--soak")) soak_min = atoi(argv[++i]);
        else die("unknown option");
    }
    if (i + 1 >= argc) die("no command after --");
    if (strcmp(game, "quadrop") && strcmp(game, "swell")) die("--game is quadrop or swell");
    srand(1);
    signal(SIGTERM, on_signal);
    signal(SIGINT, on_signal);

    dpy = XOpenDisplay(NULL);
    if (!dpy) die("cannot open the display");
    XSetErrorHandler(on_x_error); /* a window gone mid-request is the run's end, seen by alive() */
    int ev, er, maj, min;
    if (!XTestQueryExtension(dpy, &ev, &er, &maj, &min)) die("no XTEST extension");
    if (!XDamageQueryExtension(dpy, &damage_event, &er)) die("no DAMAGE extension");
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    Atom wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);

    double t0 = now_ms();
    child = fork();
    if (child < 0) die("fork failed");
    if (child == 0) {
        execvp(argv[i + 1], argv + i + 1);
        _exit(127);
    }

    /* map: the first top-level window of the program that becomes viewable */
    double map_ms = -1;
    while (map_ms < 0) {
        if (!alive()) die("the program ended before its window mapped");
        if (now_ms() - t0 > 20000) die("no window within 20 s");
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type != MapNotify || e.xmap.event != root) continue;
            XWindowAttributes a;
            if (!XGetWindowAttributes(dpy, e.xmap.window, &a)) continue;
            if (getenv("XBENCH_DEBUG")) fprintf(stderr, "map 0x%lx %dx%d\n", e.xmap.window, a.width, a.height);
            if (a.width < 100 || a.height < 100) continue;
            Atom type;
            int fmt;
            unsigned long n, after;
            unsigned char *data = NULL;
            int mine = 1;
            if (XGetWindowProperty(dpy, e.xmap.window, wm_pid, 0, 1, False, XA_CARDINAL, &type, &fmt, &n, &after,
                                   &data) == Success &&
                data && n == 1)
                mine = (pid_t) * (unsigned long *)data == child || getenv("XBENCH_ANY_WINDOW");
            if (data) XFree(data);
            if (mine) {
                map_ms = now_ms() - t0;
                win = e.xmap.window;
            }
        }
        if (map_ms < 0) {
            fd_set s;
            FD_ZERO(&s);
            FD_SET(ConnectionNumber(dpy), &s);
            struct timeval tv = {0, 2000};
            select(ConnectionNumber(dpy) + 1, &s, NULL, NULL, &tv);
        }
    }
    /* no window manager: give the window the keyboard focus (the game stands
     * still while its window is unfocused) */
    XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
    XDamageCreate(dpy, win, XDamageReportNonEmpty);
    XSync(dpy, False);

    /* first paint: the first picture that is not one colour */
    Picture cur = {0}, tmp = {0};
    double paint_ms = -1;
    while (paint_ms < 0) {
        if (!alive()) die("the program ended before its first paint");
        if (now_ms() - t0 > 20000) die("no picture within 20 s");
        if (grab(&cur) && !uniform(&cur)) paint_ms = now_ms() - t0;
        else wait_damage(2);
    }

    /* let the start-up animations and the first fill settle */
    settle(&cur, &tmp, 1000, settle_s * 1000);
    if (!alive()) die("the program ended while settling");

    Play *pl = calloc(1, sizeof *pl);
    int stuck = 0;
    double rest_cpu = -1, rest_x = -1, rest_wake = -1, play_cpu = -1, play_x = -1;
    if (soak_min == 0) {
        long long a0 = cpu_ticks(child), x0 = xserver ? cpu_ticks(xserver) : 0, w0 = wakeups(child);
        double m0 = now_ms();
        usleep((useconds_t)(rest_s * 1e6));
        double m1 = now_ms();
        long long a1 = cpu_ticks(child), x1 = xserver ? cpu_ticks(xserver) : 0, w1 = wakeups(child);
        rest_cpu = pct(a1 - a0, m1 - m0);
        rest_x = xserver ? pct(x1 - x0, m1 - m0) : -1;
        rest_wake = (w1 - w0) / ((m1 - m0) / 1000.0);

        a0 = cpu_ticks(child);
        x0 = xserver ? cpu_ticks(xserver) : 0;
        m0 = now_ms();
        grab(&cur);
        while (now_ms() - m0 < play_s * 1000 && alive()) move(game, &cur, &tmp, pl, &stuck);
        m1 = now_ms();
        a1 = cpu_ticks(child);
        x1 = xserver ? cpu_ticks(xserver) : 0;
        play_cpu = pct(a1 - a0, m1 - m0);
        play_x = xserver ? pct(x1 - x0, m1 - m0) : -1;
    } else {
        double m0 = now_ms();
        grab(&cur);
        for (int m = 0; m <= soak_min && alive(); ++m) {
            fprintf(stderr, "minute %d: VmRSS %.1f MB, VmHWM %.1f MB, moves %d, scored %d\n", m,
                    status_field(child, 0, "VmRSS") / 1024.0, status_field(child, 0, "VmHWM") / 1024.0, pl->moves,
                    pl->scored);
            printf("soak_minute=%d rss_mb=%.1f\n", m, status_field(child, 0, "VmRSS") / 1024.0);
            fflush(stdout);
            while (m < soak_min && now_ms() - m0 < (m + 1) * 60000.0 && alive()) move(game, &cur, &tmp, pl, &stuck);
        }
    }
    if (!alive()) die("the program ended during the run");
    double hwm = status_field(child, 0, "VmHWM") / 1024.0, rss = status_field(child, 0, "VmRSS") / 1024.0;
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    child = 0;
    if (pl->moves == 0) die("no move was made: no target was ever found in the picture");
    if (pl->scored == 0) die("no move scored: the clicks did not clear anything");

    qsort(pl->lat, pl->nlat, sizeof(double), cmp_double);
    double lmin = pl->nlat ? pl->lat[0] : -1, lmed = pl->nlat ? pl->lat[pl->nlat / 2] : -1,
           lmax = pl->nlat ? pl->lat[pl->nlat - 1] : -1;
    printf("map_ms=%.1f paint_ms=%.1f rest_cpu=%.2f rest_x=%.2f rest_wakeups=%.1f play_cpu=%.2f play_x=%.2f "
           "moves=%d small_taps=%d changed=%d scored=%d missed=%d new_games=%d dialogs=%d click_min=%.1f click_med=%.1f click_max=%.1f hwm_mb=%.1f "
           "rss_mb=%.1f\n",
           map_ms, paint_ms, rest_cpu, rest_x, rest_wake, play_cpu, play_x, pl->moves, pl->small_taps, pl->changed, pl->scored,
           pl->targets_missed, pl->new_games, pl->dialogs, lmin, lmed, lmax, hwm, rss);
    return 0;
}
