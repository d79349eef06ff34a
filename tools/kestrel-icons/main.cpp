// kestrel-icons SVG OUTDIR SIZE...
// Writes OUTDIR/<SIZE>x<SIZE>.png for every SIZE, drawn from SVG at that
// size (not scaled from one large picture, so small sizes stay crisp).
// Exit status: 0 done, 1 SVG unreadable or a PNG unwritable, 2 bad usage.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fputs("usage: kestrel-icons SVG OUTDIR SIZE...\n", stderr);
        return 2;
    }
    // The icon is shapes only: drawing it into an image needs neither a
    // screen nor fonts, so no application object is made.
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "kestrel-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "kestrel-icons: cannot make %s\n", argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "kestrel-icons: '%s' is not a size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QString file = out.filePath(QStringLiteral("%1x%1.png").arg(size));
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "kestrel-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
