#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QWidget>
#include <cstdio>

namespace host { QString dataFolder(); }

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLibrary lib(QDir(host::dataFolder()).filePath(QStringLiteral("app.so")));
    using StartFn = void (*)(QWidget*, const QStringList*);
    auto start = reinterpret_cast<StartFn>(lib.resolve("ovalo_app_start"));
    if (!start) {
        std::fprintf(stderr, "cannot load the application library: %s\n", qPrintable(lib.errorString()));
        return 1;
    }
    QWidget window;
    window.resize(1180, 780);
    QStringList args = QCoreApplication::arguments().mid(1);
    args << QStringLiteral("window=chat") << QStringLiteral("brand=ovalo");
    start(&window, &args);
    window.show();
    return app.exec();
}
