/*
 * Writes a text report when a fatal signal arrives. What the handler needs is put into static
 * storage beforehand: Install copies the folder into gFolder, and Publish renders the metadata
 * into the spare half of gText, then switches gCurrent to it. OnSignal has WriteReport turn those
 * buffers into a file and raises the signal again so the process still ends by it. WriteReportNow
 * takes the same path without a signal. The buffers belong to the process, so instances share
 * them.
 */
#include "platform/DesktopCrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kTextSize = 8192;
constexpr size_t kPathSize = 1024;

// Two buffers so that a signal arriving while one is rewritten reads the other.
char gText[2][kTextSize];
std::atomic<int> gCurrent{0};
char gFolder[kPathSize];
// Never reset: a second signal during a report, such as a fault inside the handler, skips the
// writing and goes straight to the default action.
std::atomic<bool> gHandling{false};

// Appends `s` to buf (bounded), async-signal-safe.
void Append(char* buf, size_t cap, size_t& len, const char* s) {
    while (*s && len + 1 < cap) buf[len++] = *s++;
    // The loop stops one short of cap, which keeps room for this terminator; longer text is cut.
    buf[len] = '\0';
}

// Formats by hand because snprintf is not async-signal-safe. Digits come out lowest first and are
// then reversed: -42 gives u = 42, digits "24-" and out "-42". Negating as unsigned keeps the
// smallest long long defined.
void AppendNumber(char* buf, size_t cap, size_t& len, long long n) {
    char digits[24];
    int i = 0;
    bool negative = n < 0;
    unsigned long long u =
        negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    do {
        digits[i++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && i < 22);
    if (negative) digits[i++] = '-';
    char out[24];
    for (int j = 0; j < i; ++j) out[j] = digits[i - 1 - j];
    out[i] = '\0';
    Append(buf, cap, len, out);
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

// write() may take fewer bytes than asked, so the loop continues with the rest. An error ends it
// quietly and leaves a shorter report.
void WriteAll(int fd, const char* s, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

// Builds the path and writes the report; only async-signal-safe calls.
bool WriteReport(int sig, char* pathOut, size_t pathCap) {
    // An empty folder means reports are off.
    if (gFolder[0] == '\0') return false;
    size_t len = 0;
    pathOut[0] = '\0';
    Append(pathOut, pathCap, len, gFolder);
    Append(pathOut, pathCap, len, "/crash-");
    AppendNumber(pathOut, pathCap, len, static_cast<long long>(getpid()));
    Append(pathOut, pathCap, len, "-");
    AppendNumber(pathOut, pathCap, len, static_cast<long long>(time(nullptr)));
    Append(pathOut, pathCap, len, ".txt");
    // Process id and second form the name, so two reports within one second share a file and
    // O_TRUNC lets the later replace the earlier. Mode 0600 limits access to the owner.
    const int fd = open(pathOut, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;

    char head[256];
    size_t h = 0;
    head[0] = '\0';
    Append(head, sizeof head, h, "Quadrop crash report\nsignal: ");
    AppendNumber(head, sizeof head, h, sig);
    Append(head, sizeof head, h, " (");
    Append(head, sizeof head, h, SignalName(sig));
    Append(head, sizeof head, h, ")\nversion: ");
    Append(head, sizeof head, h, Application::kVersion);
    Append(head, sizeof head, h, "\n");
    WriteAll(fd, head, h);
    // The index is loaded once, so the length and the bytes written come from the same buffer.
    const char* text = gText[gCurrent.load()];
    WriteAll(fd, text, strlen(text));
    const char stackHead[] = "stack:\n";
    WriteAll(fd, stackHead, sizeof stackHead - 1);
    void* frames[64];
    const int n = backtrace(frames, 64);
    // Writes straight to the descriptor; backtrace_symbols would call malloc, which can hang when
    // the crash happened inside the allocator.
    backtrace_symbols_fd(frames, n, fd);
    close(fd);
    return true;
}

// The handler runs on its own stack, so a stack overflow is reported too.
constexpr size_t kAltStackSize = 64 * 1024;
alignas(16) char gAltStack[kAltStackSize];

// Registers gAltStack for the calling thread, the only one sigaltstack affects. The memory is
// static because it must stay valid as long as signals can arrive.
void UseAlternateStack() {
    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof gAltStack;
    stack.ss_flags = 0;
    if (sigaltstack(&stack, nullptr) != 0)
        Debug::LogWarning("Crash reports: no alternate signal stack; a stack overflow leaves no report");
}

void OnSignal(int sig) {
    if (!gHandling.exchange(true)) {
        // The 64 extra bytes hold the file name: "/crash-", two numbers of at most 20 characters,
        // "-" and ".txt" come to 52, plus the terminator.
        char path[kPathSize + 64];
        WriteReport(sig, path, sizeof path);
    }
    // The default action (core dump, exit status) follows.
    signal(sig, SIG_DFL);
    // Returning alone would swallow a signal sent from outside; raising it again under SIG_DFL
    // ends the process with the right status.
    raise(sig);
}

}  // namespace

// An instance that never installed the handlers leaves them alone, as another one may have done
// so.
DesktopCrashReporter::~DesktopCrashReporter() {
    if (!_installed) return;
    for (int sig : kSignals) signal(sig, SIG_DFL);
}

void DesktopCrashReporter::SetMetadata(const std::string& key, const std::string& value) {
    _metadata[key] = value;
    // The handler cannot walk a std::map, so each change is rendered to plain text at once.
    Publish();
}

std::string DesktopCrashReporter::Metadata(const std::string& key) const {
    const auto it = _metadata.find(key);
    return it == _metadata.end() ? std::string() : it->second;
}

// Fills the buffer not in use: with gCurrent 0 it writes gText[1], then stores 1. Lines come in
// key order, and text past 8191 bytes is cut.
void DesktopCrashReporter::Publish() {
    const int next = 1 - gCurrent.load();
    char* buf = gText[next];
    size_t len = 0;
    buf[0] = '\0';
    for (const auto& [k, v] : _metadata) {
        std::string line = k + ": " + v;
        // Line breaks become spaces so that each entry stays on one line: "a\nb" is written as "a
        // b".
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        line += "\n";
        Append(buf, kTextSize, len, line.c_str());
    }
    // Must come last, since from here on the handler reads this buffer.
    gCurrent.store(next);
}

// With no folder and no current engine the handlers are still installed, but they write nothing
// until a folder is set.
void DesktopCrashReporter::Install(const std::string& folder) {
    _folder = folder;
    if (_folder.empty() && Engine::HasCurrent()) _folder = Application::persistentDataPath();
    // A path of exactly kPathSize would leave no room for the terminating zero, so 1023 characters
    // is the longest accepted.
    if (_folder.size() >= kPathSize) {
        Debug::LogWarning("Crash reports: the data folder path is too long; reports are off");
        _folder.clear();
    }
    std::memset(gFolder, 0, sizeof gFolder);
    std::memcpy(gFolder, _folder.data(), _folder.size());
    Publish();
    // backtrace() loads its unwinder on first use; do that here, not in the handler.
    void* warm[4];
    backtrace(warm, 4);
    // Handlers are hooked on the first call only; later calls just move the folder and render the
    // metadata again.
    if (!_installed) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_ONSTACK;
        // Needed before the handlers go in, because SA_ONSTACK takes effect only when an alternate
        // stack is registered.
        UseAlternateStack();
        for (int sig : kSignals) sigaction(sig, &action, nullptr);
        _installed = true;
    }
    Debug::Log("Crash reports: writing to " + (_folder.empty() ? std::string("(nowhere)") : _folder));
}

// Works before Install too, by looking up the data folder itself. It leaves that folder in
// gFolder, so installed handlers use it from then on. It does not touch gHandling, so it can be
// called repeatedly.
std::string DesktopCrashReporter::WriteReportNow(int signal) {
    std::string folder = _folder;
    if (folder.empty() && Engine::HasCurrent()) folder = Application::persistentDataPath();
    if (folder.empty() || folder.size() >= kPathSize) return "";
    std::memset(gFolder, 0, sizeof gFolder);
    std::memcpy(gFolder, folder.data(), folder.size());
    Publish();
    char path[kPathSize + 64];
    return WriteReport(signal, path, sizeof path) ? std::string(path) : std::string();
}
