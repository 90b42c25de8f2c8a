/* Looks at a program's windows from outside, on the X display in $DISPLAY.
 *
 *   xprobe windows PID                 mapped top-level windows of PID, largest first:
 *                                      "ID WxH+X+Y FRAME" (FRAME is ID without a window manager)
 *   xprobe wait PID COUNT TIMEOUT_S    the same, once COUNT of them are mapped (exit 1 on timeout)
 *   xprobe ping WINDOW SECONDS [MS]    _NET_WM_PING every MS (10) ms for SECONDS or until SIGTERM,
 *                                      then one line of JSON: replies and their delays
 *   xprobe focus                       the window holding the input focus and its top-level window
 *   xprobe close WINDOW                asks the window to close (WM_DELETE_WINDOW)
 *
 * Qt answers a ping on its user-interface thread, by sending the message back
 * to the root window, so the delay of the reply is how long that thread took
 * to come round to it. Pings go out at a steady rate whether or not earlier
 * ones were answered: a thread blocked for 2 s shows as 200 late replies.
 */
#include <xcb/xcb.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static xcb_connection_t *conn;
static xcb_screen_t *screen;

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

static long window_pid(xcb_window_t w, xcb_atom_t pid_atom)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(conn, xcb_get_property(conn, 0, w, pid_atom, XCB_ATOM_CARDINAL, 0, 1), NULL);
    long pid = -1;
    if (r && xcb_get_property_value_length(r) >= 4)
        pid = *(uint32_t *)xcb_get_property_value(r);
    free(r);
    return pid;
}

struct win { xcb_window_t id, frame; int x, y, w, h; };

static int by_area(const void *a, const void *b)
{
    const struct win *p = a, *q = b;
    return q->w * q->h - p->w * p->h;
}

static int list_windows(long pid, struct win *out, int max)
{
    xcb_atom_t pid_atom = atom("_NET_WM_PID");
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(conn, xcb_query_tree(conn, screen->root), NULL);
    if (!tree)
        return 0;
    xcb_window_t *kids = xcb_query_tree_children(tree);
    int n = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree) && n < max; ++i) {
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, kids[i]), NULL);
        int viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        if (!viewable)
            continue;
        /* Under a window manager the program's window is a child of a frame. */
        xcb_window_t w = kids[i];
        long p = window_pid(w, pid_atom);
        if (p != pid) {
            xcb_query_tree_reply_t *sub = xcb_query_tree_reply(conn, xcb_query_tree(conn, w), NULL);
            if (sub) {
                xcb_window_t *gk = xcb_query_tree_children(sub);
                for (int j = 0; j < xcb_query_tree_children_length(sub); ++j)
                    if (window_pid(gk[j], pid_atom) == pid) { w = gk[j]; p = pid; break; }
                free(sub);
            }
        }
        if (p != pid)
            continue;
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, kids[i]), NULL);
        if (!g)
            continue;
        out[n].id = w; out[n].frame = kids[i]; out[n].x = g->x; out[n].y = g->y; out[n].w = g->width; out[n].h = g->height;
        free(g);
        ++n;
    }
    free(tree);
    qsort(out, n, sizeof *out, by_area);
    return n;
}

static void print_windows(struct win *w, int n)
{
    for (int i = 0; i < n; ++i)
        printf("0x%x %dx%d+%d+%d 0x%x\n", w[i].id, w[i].w, w[i].h, w[i].x, w[i].y, w[i].frame);
}

static volatile sig_atomic_t stop;
static void on_signal(int s) { (void)s; stop = 1; }

static int cmp_double(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

static int ping(xcb_window_t target, double seconds, double interval)
{
    xcb_atom_t protocols = atom("WM_PROTOCOLS"), ping_atom = atom("_NET_WM_PING");
    /* Qt sends its reply to the root window for StructureNotify and SubstructureRedirect. */
    uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, screen->root, XCB_CW_EVENT_MASK, &mask);
    mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, target, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(conn);
    signal(SIGTERM, on_signal);
    signal(SIGINT, on_signal);

    size_t cap = (size_t)(seconds * 1000 / interval) + 16;
    if (cap > 2000000) cap = 2000000;
    double *sent = calloc(cap, sizeof *sent), *delay = calloc(cap, sizeof *delay);
    size_t n = 0, answered = 0;
    int gone = 0;
    double start = now_ms(), next = start, end = start + seconds * 1000;
    while (!stop && !gone && now_ms() < end) {
        double t = now_ms();
        if (t >= next && n < cap) {
            xcb_client_message_event_t ev;
            memset(&ev, 0, sizeof ev);
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = target;
            ev.type = protocols;
            ev.data.data32[0] = ping_atom;
            ev.data.data32[1] = (uint32_t)n; /* the timestamp field carries our number back */
            ev.data.data32[2] = target;
            xcb_send_event(conn, 0, target, XCB_EVENT_MASK_NO_EVENT, (const char *)&ev);
            xcb_flush(conn);
            sent[n] = t;
            delay[n] = -1;
            ++n;
            next += interval;
            if (next < t) next = t + interval; /* we were late ourselves: do not burst */
        }
        xcb_generic_event_t *e;
        while ((e = xcb_poll_for_event(conn))) {
            int type = e->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                xcb_client_message_event_t *m = (xcb_client_message_event_t *)e;
                uint32_t k = m->data.data32[1];
                if (m->type == protocols && m->data.data32[0] == ping_atom && k < n && delay[k] < 0) {
                    delay[k] = now_ms() - sent[k];
                    ++answered;
                }
            } else if (type == XCB_DESTROY_NOTIFY && ((xcb_destroy_notify_event_t *)e)->window == target) {
                gone = 1;
            }
            free(e);
        }
        if (xcb_connection_has_error(conn))
            return 2;
        struct pollfd pfd = { xcb_get_file_descriptor(conn), POLLIN, 0 };
        double wait = next - now_ms();
        poll(&pfd, 1, wait < 0 ? 0 : (int)(wait + 0.999));
    }
    /* Grace for the last replies; what is still missing counts as late until now. */
    double stopped = now_ms();
    while (answered < n && now_ms() - stopped < 200 && !gone) {
        xcb_generic_event_t *e = xcb_poll_for_event(conn);
        if (!e) { struct pollfd pfd = { xcb_get_file_descriptor(conn), POLLIN, 0 }; poll(&pfd, 1, 10); continue; }
        if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            xcb_client_message_event_t *m = (xcb_client_message_event_t *)e;
            uint32_t k = m->data.data32[1];
            if (m->type == protocols && m->data.data32[0] == ping_atom && k < n && delay[k] < 0) {
                delay[k] = now_ms() - sent[k];
                ++answered;
            }
        }
        free(e);
    }
    double fin = now_ms();
    size_t unanswered = 0;
    double *all = calloc(n ? n : 1, sizeof *all);
    for (size_t i = 0; i < n; ++i) {
        if (delay[i] < 0) { ++unanswered; all[i] = fin - sent[i]; }
        else all[i] = delay[i];
    }
    /* Stalls: runs of replies over 50 ms, each reported by its start and its worst delay. */
    printf("{\"sent\": %zu, \"answered\": %zu, \"unanswered\": %zu, \"gone\": %s", n, answered, unanswered,
           gone ? "true" : "false");
    printf(", \"stalls\": [");
    int first = 1, shown = 0;
    for (size_t i = 0; i < n;) {
        if (all[i] <= 50) { ++i; continue; }
        double worst = 0; size_t j = i;
        while (j < n && all[j] > 50) { if (all[j] > worst) worst = all[j]; ++j; }
        if (shown < 40) {
            printf("%s[%.2f, %.0f]", first ? "" : ", ", (sent[i] - start) / 1000.0, worst);
            first = 0; ++shown;
        }
        i = j;
    }
    printf("]");
    double over50 = 0;
    for (size_t i = 0; i < n; ++i) if (all[i] > 50) ++over50;
    qsort(all, n, sizeof *all, cmp_double);
    double p50 = n ? all[n / 2] : 0, p99 = n ? all[(size_t)((n - 1) * 0.99)] : 0, mx = n ? all[n - 1] : 0;
    printf(", \"p50_ms\": %.1f, \"p99_ms\": %.1f, \"max_ms\": %.1f, \"over50_pct\": %.2f, \"seconds\": %.1f}\n",
           p50, p99, mx, n ? 100.0 * over50 / n : 0, (fin - start) / 1000.0);
    return 0;
}

static xcb_window_t toplevel_of(xcb_window_t w)
{
    while (w != XCB_NONE && w != screen->root) {
        xcb_query_tree_reply_t *t = xcb_query_tree_reply(conn, xcb_query_tree(conn, w), NULL);
        if (!t) return w;
        xcb_window_t parent = t->parent;
        free(t);
        if (parent == screen->root) return w;
        w = parent;
    }
    return w;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: xprobe windows PID | wait PID COUNT TIMEOUT_S | ping WINDOW SECONDS [MS] | focus | close WINDOW\n");
        return 64;
    }
    conn = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(conn)) { fprintf(stderr, "xprobe: no X display\n"); return 2; }
    screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    struct win w[64];
    if (!strcmp(argv[1], "windows") && argc >= 3) {
        print_windows(w, list_windows(atol(argv[2]), w, 64));
        return 0;
    }
    if (!strcmp(argv[1], "wait") && argc >= 5) {
        long pid = atol(argv[2]); int want = atoi(argv[3]);
        double end = now_ms() + atof(argv[4]) * 1000;
        for (;;) {
            int n = list_windows(pid, w, 64);
            if (n >= want) { print_windows(w, n); return 0; }
            if (now_ms() > end) { print_windows(w, n); return 1; }
            struct timespec ts = { 0, 10 * 1000 * 1000 };
            nanosleep(&ts, NULL);
        }
    }
    if (!strcmp(argv[1], "ping") && argc >= 4)
        return ping((xcb_window_t)strtoul(argv[2], NULL, 0), atof(argv[3]), argc >= 5 ? atof(argv[4]) : 10);
    if (!strcmp(argv[1], "focus")) {
        xcb_get_input_focus_reply_t *f = xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL);
        xcb_window_t focus = f ? f->focus : XCB_NONE;
        free(f);
        if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT)
            printf("focus=0x%x toplevel=0x0\n", focus);
        else
            printf("focus=0x%x toplevel=0x%x\n", focus, toplevel_of(focus));
        return 0;
    }
    if (!strcmp(argv[1], "close") && argc >= 3) {
        xcb_window_t target = (xcb_window_t)strtoul(argv[2], NULL, 0);
        xcb_client_message_event_t ev;
        memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = target;
        ev.type = atom("WM_PROTOCOLS");
        ev.data.data32[0] = atom("WM_DELETE_WINDOW");
        ev.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(conn, 0, target, XCB_EVENT_MASK_NO_EVENT, (const char *)&ev);
        xcb_flush(conn);
        return 0;
    }
    fprintf(stderr, "xprobe: bad arguments\n");
    return 64;
}
