#pragma once
// One start of one contestant, as the race saw it: when the login page was
// asked for and when its sentinel arrived (seconds since the process was
// started), and the memory at that moment.

#include <QtGlobal>

struct StartupRun {
    double pageAsked = 0;
    double seconds = 0;
    qint64 treePssKb = 0; // the whole process tree's PSS
    qint64 peakKb = 0;    // the main process's peak (VmHWM)
};
