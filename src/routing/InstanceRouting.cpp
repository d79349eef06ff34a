#include "routing/InstanceRouting.h"

#include "platform/WindowFinder.h"

const QStringList &routingTitles()
{
    static const QStringList titles = [] {
        QStringList list;
        for (const char16_t *page :
             {u"登录网银", u"开通网银", u"注销网银", u"开通步骤", u"Tokava操作指南", u"Sentrava",
              u"到期换证", u"信用卡", u"Kestrel网站", u"财经新闻", u"股票资讯", u"银行网点",
              u"Kestrel电子银行@微博"})
            list.append(QStringLiteral("Kestrelview - ") + QString::fromUtf16(page));
        return list;
    }();
    return titles;
}

bool skipsRouting(const QStringList &arguments)
{
    // Searched as one line, the way the switch has always been found: it may
    // start a longer argument ("/abc") or sit inside one ("--x=/a").
    return arguments.mid(1).join(u' ').contains(u"/a", Qt::CaseSensitive);
}

bool routeToRunningInstance(platform::WindowFinder &finder, const QStringList &arguments)
{
    if (skipsRouting(arguments))
        return false;
    for (const QString &title : routingTitles()) {
        if (const auto window = finder.findWindow(title)) {
            finder.switchToThisWindow(*window);
            return true;
        }
    }
    return false;
}
