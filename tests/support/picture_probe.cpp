// Loads one picture in a process of its own and reports how much its peak
// resident memory grew while it did: "<kilobytes> <what happened>". The
// picture tests run it so that a measurement starts from a clean process.
//   picture_probe <path> [<bound width> <bound height>]

#include "toolkit/Error.h"
#include "toolkit/Picture.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: picture_probe <path> [<bound width> <bound height>]\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    const QSize bound = argc == 4 ? QSize(std::atoi(argv[2]), std::atoi(argv[3])) : QSize();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    std::string outcome = "loaded";
    try {
        toolkit::LoadPicture(argv[1], bound);
    } catch (const toolkit::Error& error) {
        outcome = error.what();
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    std::printf("%ld %s\n", after.ru_maxrss - before.ru_maxrss, outcome.c_str());
    return 0;
}
