#pragma once

#include <QString>

// Whether the HTML control's status text says that loading has ended: an
// empty text, or one that begins with the control's completion word.
inline bool statusTextMeansLoaded(const QString &text)
{
    return text.isEmpty() || text.startsWith(u"Done") || text.startsWith(u"完成");
}
