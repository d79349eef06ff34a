// Start-up as the customer sees it: from the moment a process is started to
// the login page's last request, a sentinel picture at the end of the page,
// and when the page itself was asked for, for the program, for the yardstick
// (a bare engine window loading the same page) and, where it is installed,
// for the peer (Chromium in app mode on the same page). They take turns in
// rounds, N rounds; at the sentinel the memory of the whole process tree
// (PSS) and the main process's peak (VmHWM) are read (RaceCourse).
//
// Usage: startup_race <runs> <port> <www folder> <program> <yardstick> [<chromium>]
//   (bench/startup/race.sh runs it offscreen and on a virtual X display)
#include "PeerBrowser.h"
#include "RaceCourse.h"
#include "RaceTable.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: startup_race <runs> <port> <www> <program> <yardstick> [<chromium>]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    RaceCourse course(quint16(std::atoi(argv[2])), QString::fromLocal8Bit(argv[3]));
    const QString login = course.loginAddress();
    std::vector<Contestant> contestants{
        {QStringLiteral("program"), QString::fromLocal8Bit(argv[4]),
         [](const QString &) { return QStringList{QStringLiteral("/a")}; }},
        {QStringLiteral("bare"), QString::fromLocal8Bit(argv[5]), [login](const QString &) { return QStringList{login}; }},
    };
    if (argc > 6)
        contestants.push_back(PeerBrowser::contestant(QString::fromLocal8Bit(argv[6]), login));

    // One of each first, not counted: the disk cache is warm for all.
    for (const Contestant &contestant : contestants)
        course.run(contestant);
    // Each round runs all of them in the next of their orders, so that over
    // a cycle of orders (two rounds for two, six for three) each comes
    // first, in the middle and last as often as the others, and before and
    // after each other as often: the machine's drift favours none.
    std::vector<std::vector<StartupRun>> results(contestants.size());
    std::vector<size_t> order(contestants.size());
    std::iota(order.begin(), order.end(), size_t(0));
    for (int round = 0; round < runs; ++round) {
        for (const size_t i : order)
            results[i].push_back(course.run(contestants[i]));
        std::next_permutation(order.begin(), order.end());
    }

    std::vector<RaceTable::Entry> entries;
    for (size_t i = 0; i < contestants.size(); ++i)
        entries.push_back({contestants[i].name, std::move(results[i])});
    const RaceTable table(std::move(entries));
    table.printMedians();
    table.printRatios("ratio", "paired", 0, 1);
    if (contestants.size() > 2)
        table.printRatios("peer ratio", "peer paired", 0, 2);
    return 0;
}
