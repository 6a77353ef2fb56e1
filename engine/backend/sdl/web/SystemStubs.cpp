// System calls the browser build lacks, for code it links but never needs
// there: a page has no signal stacks (a trap is reported by the browser, and
// the crash handler is not installed).
#include <cerrno>
#include <csignal>

extern "C" int sigaltstack(const stack_t*, stack_t*) {
    errno = ENOSYS;
    return -1;
}
