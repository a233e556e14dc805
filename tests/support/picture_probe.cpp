// Loads one picture in a process of its own and reports how much its peak
// resident memory grew while it did: "<kilobytes> <what happened>". The
// picture tests run it so that a measurement starts from a clean process.
// With --room, the process may take no more than that many MiB of address
// space beyond what it holds once started, so that a picture whose pixels
// need more finds no memory for them.
//   picture_probe [--room <MiB>] <path> [<bound width> <bound height>]

#include "toolkit/Error.h"
#include "toolkit/Picture.h"

#include <QGuiApplication>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The address space the process holds, in bytes.
std::int64_t AddressSpace() {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return std::int64_t{pages} * sysconf(_SC_PAGESIZE);
}

bool LimitAddressSpace(std::int64_t roomMiB) {
    const std::int64_t held = AddressSpace();
    rlimit limit{};
    if (held == 0 || getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = static_cast<rlim_t>(held + (roomMiB << 20));
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::int64_t roomMiB = 0;
    if (arguments.size() >= 2 && arguments[0] == "--room") {
        roomMiB = std::atoll(arguments[1].c_str());
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() != 1 && arguments.size() != 3) {
        std::fprintf(stderr,
                     "usage: picture_probe [--room <MiB>] <path> [<bound width> <bound height>]\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    const QSize bound = arguments.size() == 3 ? QSize(std::atoi(arguments[1].c_str()),
                                                      std::atoi(arguments[2].c_str()))
                                              : QSize();
    if (roomMiB > 0 && !LimitAddressSpace(roomMiB)) {
        std::fprintf(stderr, "picture_probe: cannot limit the address space: %s\n",
                     std::strerror(errno));
        return 2;
    }
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    std::string outcome = "loaded";
    try {
        toolkit::LoadPicture(arguments[0], bound);
    } catch (const toolkit::Error& error) {
        outcome = error.what();
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    std::printf("%ld %s\n", after.ru_maxrss - before.ru_maxrss, outcome.c_str());
    return 0;
}
