// Starts one desktop program on the X display in $DISPLAY and watches it from
// outside, so that the game and an empty window are measured the same way and
// neither carries any measuring code:
//   map    the first top-level window of the program is mapped (MapNotify on the root)
//   paint  the first drawing into a mapped window (a DAMAGE event); Qt creates its
//          windows without a background, so the server itself draws nothing there
//   cpu    processor time the program had used by its first paint
//   rss    resident memory at --settle seconds after the start
//   idle   processor time from --settle to --settle + --idle seconds, as a share of one core;
//          also that of the main thread alone, of all the others, and of the busiest other
//   libs   shared objects mapped at the first paint and at --settle
// Prints one line of JSON; the program is killed at the end.
//
// Usage: startup_probe [--settle S] [--idle S] [--xpid PID] -- COMMAND [ARG ...]
// The private X server should hold no other client's windows.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// User plus system time of the whole process, exited threads included, in ms.
std::optional<double> ProcessCpuMs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t paren = all.rfind(')');
    if (paren == std::string::npos)
        return std::nullopt;
    std::istringstream rest(all.substr(paren + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct ThreadRun {
    std::string name;
    double ns = 0;
};

// Run time of each live thread in ns, from the scheduler: finer than the
// tick-based figures of /proc/PID/task/TID/stat, which a quiet process barely
// moves. Keyed by thread id; the main thread's id is the process's.
std::map<long, ThreadRun> ThreadsRun(pid_t pid)
{
    std::map<long, ThreadRun> threads;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d)
        return threads;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = dir + "/" + e->d_name;
        std::ifstream in(task + "/schedstat");
        ThreadRun run;
        if (!(in >> run.ns))
            continue;
        std::ifstream comm(task + "/comm");
        std::getline(comm, run.name);
        threads[std::atol(e->d_name)] = run;
    }
    closedir(d);
    return threads;
}

double TotalNs(const std::map<long, ThreadRun>& threads)
{
    double total = 0;
    for (const auto& [tid, run] : threads)
        total += run.ns;
    return total;
}

long StatusKb(pid_t pid, const char* key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    }
    return -1;
}

int SharedObjects(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos)
            names.insert(path);
    }
    return int(names.size());
}

struct Options {
    double settle = 3.0;
    double idle = 10.0;
    pid_t xpid = 0;
    std::vector<char*> command;
};

std::optional<Options> Parse(int argc, char** argv)
{
    Options o;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--")
            break;
        if (i + 1 >= argc)
            return std::nullopt;
        if (a == "--settle")
            o.settle = std::atof(argv[++i]);
        else if (a == "--idle")
            o.idle = std::atof(argv[++i]);
        else if (a == "--xpid")
            o.xpid = pid_t(std::atol(argv[++i]));
        else
            return std::nullopt;
    }
    for (++i; i < argc; ++i)
        o.command.push_back(argv[i]);
    if (o.command.empty())
        return std::nullopt;
    o.command.push_back(nullptr);
    return o;
}

volatile sig_atomic_t gChild = 0;

// The alarm's handler: the program goes with the probe.
void GiveUp(int)
{
    if (gChild > 0)
        kill(pid_t(gChild), SIGKILL);
    _exit(3);
}

pid_t Launch(std::vector<char*>& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command.data());
        std::perror(command[0]);
        _exit(127);
    }
    return pid;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> opt = Parse(argc, argv);
    if (!opt) {
        std::fprintf(stderr, "usage: %s [--settle S] [--idle S] [--xpid PID] -- COMMAND [ARG ...]\n", argv[0]);
        return 64;
    }
    Options o = *opt;
    // An X server that never answers (a display another program took over on a
    // shared machine) fails the run instead of holding it for ever.
    signal(SIGALRM, GiveUp);
    alarm(unsigned(o.settle + o.idle) + 90);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExt || !damageExt->present) {
        std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    xcb_discard_reply(c, xcb_damage_query_version(c, 1, 1).sequence);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    // A round trip: the server has taken the event mask before the program starts.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const Clock::time_point start = Clock::now();
    const pid_t pid = Launch(o.command);
    if (pid < 0)
        return 1;
    gChild = pid;

    std::set<xcb_window_t> mapped;
    double mapMs = -1, paintMs = -1, cpuPaintMs = -1;
    int libsPaint = -1;
    const double settleMs = o.settle * 1000.0;
    const double endMs = settleMs + o.idle * 1000.0;
    long rssKb = -1, rssAnonKb = -1;
    int libsSettle = -1;
    std::map<long, ThreadRun> threadsAtSettle;
    double xAtSettle = 0;
    double idlePct = -1, xIdlePct = -1, mainIdlePct = -1, othersIdlePct = -1, busiestPct = 0;
    std::string busiest;
    int threadCount = -1;
    bool exited = false;

    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (!exited) {
        const double now = MsSince(start);
        if (rssKb < 0 && paintMs >= 0 && now >= settleMs) {
            rssKb = StatusKb(pid, "VmRSS");
            rssAnonKb = StatusKb(pid, "RssAnon");
            libsSettle = SharedObjects(pid);
            threadsAtSettle = ThreadsRun(pid);
            if (o.xpid)
                xAtSettle = TotalNs(ThreadsRun(o.xpid));
        }
        if (rssKb >= 0 && now >= endMs) {
            const double span = (now - settleMs) * 1e6;
            const std::map<long, ThreadRun> threads = ThreadsRun(pid);
            idlePct = mainIdlePct = othersIdlePct = 0;
            for (const auto& [tid, run] : threads) {
                const auto before = threadsAtSettle.find(tid);
                const double pct = 100.0 * (run.ns - (before != threadsAtSettle.end() ? before->second.ns : 0)) / span;
                idlePct += pct;
                if (tid == pid) {
                    mainIdlePct = pct;
                    continue;
                }
                othersIdlePct += pct;
                if (pct > busiestPct) {
                    busiestPct = pct;
                    busiest = run.name;
                }
            }
            threadCount = int(threads.size());
            if (o.xpid)
                xIdlePct = 100.0 * (TotalNs(ThreadsRun(o.xpid)) - xAtSettle) / span;
            break;
        }
        if (now > 60000.0)  // it never painted
            break;
        const double next = rssKb < 0 ? (paintMs >= 0 ? settleMs : 60000.0) : endMs;
        poll(&pfd, 1, int(std::max(1.0, std::min(next - now, 200.0))));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            exited = true;
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            const uint8_t type = ev->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
                xcb_damage_create(c, xcb_generate_id(c), e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                if (mapMs < 0)
                    mapMs = MsSince(start);
                mapped.insert(e->window);
            } else if (type == damageExt->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
                if (paintMs < 0 && mapped.count(e->drawable)) {
                    paintMs = MsSince(start);
                    cpuPaintMs = ProcessCpuMs(pid).value_or(-1);
                    libsPaint = SharedObjects(pid);
                }
            }
            free(ev);
        }
    }

    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    xcb_disconnect(c);
    // A thread's name goes out as it is: Qt and the C library name theirs in plain ASCII.
    std::printf("{\"map_ms\": %.1f, \"paint_ms\": %.1f, \"cpu_paint_ms\": %.0f, \"rss_kb\": %ld, "
                "\"rss_anon_kb\": %ld, \"idle_cpu_pct\": %.3f, \"x_idle_cpu_pct\": %.3f, "
                "\"main_idle_cpu_pct\": %.3f, \"others_idle_cpu_pct\": %.3f, \"busiest_other\": \"%s\", "
                "\"busiest_other_pct\": %.3f, \"threads\": %d, "
                "\"libs_paint\": %d, \"libs_settle\": %d, \"exited_early\": %s}\n",
                mapMs, paintMs, cpuPaintMs, rssKb, rssAnonKb, idlePct, xIdlePct, mainIdlePct, othersIdlePct,
                busiest.c_str(), busiestPct, threadCount, libsPaint, libsSettle, exited ? "true" : "false");
    return paintMs >= 0 && !exited ? 0 : 2;
}
