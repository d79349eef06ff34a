#pragma once
// The permission bits of a path itself (a link is not followed).

#include <QFile>
#include <QString>

#include <sys/stat.h>

inline mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}
