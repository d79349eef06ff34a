#include "platform/system/DesktopInternetSettings.h"

#include "platform/system/CommandRunner.h"
#include "platform/system/CurrentDesktop.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

namespace platform {

namespace {

constexpr int kGsettingsTimeoutMs = 2000;

// What a desktop stores: whether the proxy is on, and the proxy of each protocol.
struct DesktopProxy {
    bool on = false;
    QString http;    // "host:port", empty when none
    QString https;
};

InternetSettingValues toValues(const DesktopProxy &proxy)
{
    InternetSettingValues values;
    values.insert(QStringLiteral("ProxyEnable"), InternetSettingValue::ofNumber(proxy.on ? 1 : 0));
    QString text;
    if (!proxy.http.isEmpty() && proxy.http == proxy.https)
        text = proxy.http;
    else {
        QStringList parts;
        if (!proxy.http.isEmpty())
            parts.append(QStringLiteral("http=") + proxy.http);
        if (!proxy.https.isEmpty())
            parts.append(QStringLiteral("https=") + proxy.https);
        text = parts.join(u';');
    }
    if (!text.isEmpty())
        values.insert(QStringLiteral("ProxyServer"), InternetSettingValue::ofString(text));
    return values;
}

QString hostPort(const QString &host, int port)
{
    if (host.isEmpty())
        return {};
    const QString shownHost = host.contains(u':') && !host.startsWith(u'[')
                                  ? QStringLiteral("[%1]").arg(host) : host;
    return port > 0 ? QStringLiteral("%1:%2").arg(shownHost).arg(port) : shownHost;
}

// A proxy address as desktops and variables write it: "http://host:port/",
// "host:port", or KDE's "http://host port". Credentials are dropped.
QString hostPortOf(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return {};
    int port = -1;
    const qsizetype space = text.lastIndexOf(u' ');
    if (space > 0) {
        bool ok = false;
        port = text.mid(space + 1).toInt(&ok);
        if (!ok)
            return {};
        text = text.left(space).trimmed();
    }
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return hostPort(url.host(), port > 0 ? port : url.port());
}

// One value of "gsettings list-recursively": 'text', 8080, int32 8080, true.
QString gvariantText(QString value)
{
    value = value.trimmed();
    for (const char *prefix : {"int32 ", "uint32 ", "int64 ", "uint16 "}) {
        if (value.startsWith(QLatin1String(prefix)))
            value = value.mid(qstrlen(prefix));
    }
    if (value.size() >= 2 && (value.front() == u'\'' || value.front() == u'"') && value.back() == value.front()) {
        QString out;
        const QStringView inner = QStringView(value).mid(1, value.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == u'\\' && i + 1 < inner.size())
                ++i;
            out.append(inner[i]);
        }
        return out;
    }
    return value;
}

std::optional<DesktopProxy> readGnome(CommandRunner &runner)
{
    const CommandRunner::Result result =
        runner.run(QStringLiteral("gsettings"),
                   {QStringLiteral("list-recursively"), QStringLiteral("org.gnome.system.proxy")},
                   kGsettingsTimeoutMs);
    if (!result.started || !result.finished || result.exitCode != 0)
        return std::nullopt;
    // Only the keys used here are kept (the listing also holds credentials).
    static const QStringList wanted{
        QStringLiteral("org.gnome.system.proxy mode"),
        QStringLiteral("org.gnome.system.proxy use-same-proxy"),
        QStringLiteral("org.gnome.system.proxy.http host"),
        QStringLiteral("org.gnome.system.proxy.http port"),
        QStringLiteral("org.gnome.system.proxy.https host"),
        QStringLiteral("org.gnome.system.proxy.https port")};
    QHash<QString, QString> keys;
    for (const QByteArray &rawLine : result.output.split('\n')) {
        const QString line = QString::fromUtf8(rawLine);
        const qsizetype first = line.indexOf(u' ');
        const qsizetype second = first < 0 ? -1 : line.indexOf(u' ', first + 1);
        if (second < 0)
            continue;
        const QString key = line.left(second);
        if (wanted.contains(key))
            keys.insert(key, gvariantText(line.mid(second + 1)));
    }
    if (!keys.contains(QStringLiteral("org.gnome.system.proxy mode")))
        return std::nullopt;
    DesktopProxy proxy;
    proxy.on = keys.value(QStringLiteral("org.gnome.system.proxy mode")) == QLatin1String("manual");
    proxy.http = hostPort(keys.value(QStringLiteral("org.gnome.system.proxy.http host")),
                          keys.value(QStringLiteral("org.gnome.system.proxy.http port")).toInt());
    proxy.https = hostPort(keys.value(QStringLiteral("org.gnome.system.proxy.https host")),
                           keys.value(QStringLiteral("org.gnome.system.proxy.https port")).toInt());
    // GNOME's "use the same proxy for all protocols" leaves the others empty.
    if (proxy.https.isEmpty()
        && keys.value(QStringLiteral("org.gnome.system.proxy use-same-proxy")) == QLatin1String("true"))
        proxy.https = proxy.http;
    return proxy;
}

QString environmentProxy(const QProcessEnvironment &environment, const QString &name)
{
    QString value = environment.value(name);
    if (value.isEmpty())
        value = environment.value(name.toUpper());
    return hostPortOf(value);
}

DesktopProxy readEnvironment(const QProcessEnvironment &environment)
{
    DesktopProxy proxy;
    proxy.http = environmentProxy(environment, QStringLiteral("http_proxy"));
    proxy.https = environmentProxy(environment, QStringLiteral("https_proxy"));
    proxy.on = !proxy.http.isEmpty() || !proxy.https.isEmpty();
    return proxy;
}

QString configFolder(const QProcessEnvironment &environment)
{
    const QString configHome = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (!configHome.isEmpty())
        return configHome;
    const QString home = environment.value(QStringLiteral("HOME"));
    return home.isEmpty() ? QString() : home + QStringLiteral("/.config");
}

std::optional<DesktopProxy> readKde(const QProcessEnvironment &environment)
{
    const QString folder = configFolder(environment);
    if (folder.isEmpty())
        return std::nullopt;
    QFile file(QDir(folder).filePath(QStringLiteral("kioslaverc")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QHash<QString, QString> keys;
    bool inProxySection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inProxySection = line == QLatin1String("[Proxy Settings]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inProxySection || equals <= 0)
            continue;
        QString key = line.left(equals).trimmed();
        key = key.left(key.indexOf(u'['));   // "httpProxy[$e]" and the like
        keys.insert(key, line.mid(equals + 1).trimmed());
    }
    DesktopProxy proxy;
    const int type = keys.value(QStringLiteral("ProxyType")).toInt();
    if (type == 4) {
        // The entries name the environment variables that hold the proxies.
        auto fromVariable = [&](const QString &key, const QString &fallback) {
            const QString name = keys.value(key).isEmpty() ? fallback : keys.value(key);
            return environmentProxy(environment, name);
        };
        proxy.http = fromVariable(QStringLiteral("httpProxy"), QStringLiteral("http_proxy"));
        proxy.https = fromVariable(QStringLiteral("httpsProxy"), QStringLiteral("https_proxy"));
    } else {
        proxy.http = hostPortOf(keys.value(QStringLiteral("httpProxy")));
        proxy.https = hostPortOf(keys.value(QStringLiteral("httpsProxy")));
    }
    proxy.on = (type == 1 || type == 4) && (!proxy.http.isEmpty() || !proxy.https.isEmpty());
    return proxy;
}

// What GNOME's settings are made of: the user's settings database, the
// system's databases and the compiled schemas with their defaults. A change
// to any of them changes this text.
QString gnomeSources(const QProcessEnvironment &environment)
{
    QStringList files{configFolder(environment) + QStringLiteral("/dconf/user")};
    for (const QFileInfo &entry : QDir(QStringLiteral("/etc/dconf/db")).entryInfoList(QDir::Files))
        files.append(entry.filePath());
    QStringList dataDirs = environment.value(QStringLiteral("XDG_DATA_DIRS")).split(u':', Qt::SkipEmptyParts);
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    for (const QString &dir : dataDirs)
        files.append(dir + QStringLiteral("/glib-2.0/schemas/gschemas.compiled"));
    QString text = environment.value(QStringLiteral("DCONF_PROFILE")) + u'|'
        + environment.value(QStringLiteral("GSETTINGS_BACKEND"));
    for (const QString &file : files) {
        const QFileInfo info(file);
        text += u'|' + file + u'=';
        if (info.exists())
            text += QString::number(info.size()) + u'@'
                + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'#'
                + QString::number(info.metadataChangeTime().toMSecsSinceEpoch());
    }
    return text;
}

} // namespace

struct DesktopInternetSettings::GnomeReading {
    QString sources;
    std::optional<DesktopProxy> proxy;   // nothing: no answer came
};

DesktopInternetSettings::DesktopInternetSettings(CommandRunner &runner,
                                                 std::optional<QProcessEnvironment> environment)
    : m_runner(runner), m_environment(std::move(environment))
{
}

DesktopInternetSettings::~DesktopInternetSettings()
{
    if (m_asking.valid())
        m_asking.wait();   // the worker uses the runner
}

void DesktopInternetSettings::prepare() const
{
    if (m_asking.valid())
        return;
    const QProcessEnvironment environment =
        m_environment ? *m_environment : QProcessEnvironment::systemEnvironment();
    const QString sources = gnomeSources(environment);
    if (m_gnome && m_gnome->sources == sources)
        return;
    m_asking = std::async(std::launch::async, [&runner = m_runner, sources] {
                   return std::make_shared<GnomeReading>(GnomeReading{sources, readGnome(runner)});
               }).share();
}

std::optional<InternetSettingValues> DesktopInternetSettings::read() const
{
    const QProcessEnvironment environment =
        m_environment ? *m_environment : QProcessEnvironment::systemEnvironment();
    if (m_asking.valid()) {
        m_gnome = m_asking.get();
        m_asking = {};
    }
    const bool kdeFirst = isKdeDesktop(environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")));
    // GNOME's answer, good or failed (no schema, an error, no answer in
    // time), is asked for again only when its sources changed.
    const auto gnome = [&]() -> std::optional<DesktopProxy> {
        const QString sources = gnomeSources(environment);
        if (!m_gnome || m_gnome->sources != sources)
            m_gnome = std::make_shared<GnomeReading>(GnomeReading{sources, readGnome(m_runner)});
        return m_gnome->proxy;
    };
    std::optional<DesktopProxy> proxy;
    if (kdeFirst) {
        proxy = readKde(environment);
        if (!proxy)
            proxy = gnome();
    } else {
        proxy = gnome();
        if (!proxy)
            proxy = readKde(environment);
    }
    return toValues(proxy ? *proxy : readEnvironment(environment));
}

} // namespace platform
