// The yardstick: the least a Qt WebEngine program does to show one page in a
// window. Ends when the page has loaded.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWebEngineView view;
    view.resize(1200, 800);
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [](bool ok) { QApplication::exit(ok ? 0 : 1); });
    view.load(QUrl::fromUserInput(QString::fromLocal8Bit(argv[1])));
    view.show();
    return QApplication::exec();
}
