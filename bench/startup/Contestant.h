#pragma once
// A program in the start-up race: its name in the table, the program, and
// its arguments for one run, given that run's fresh home folder (so that a
// browser can be given a profile of its own in it every time).

#include <QString>
#include <QStringList>

#include <functional>

struct Contestant {
    QString name;
    QString program;
    std::function<QStringList(const QString &home)> arguments;
};
