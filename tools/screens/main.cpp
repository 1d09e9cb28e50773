// Renders every shared component to PNG, in Arabic and in English, with the offscreen
// platform: screens [output-folder] [name-filter]
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QTextStream>
#include <QWidget>

#include "app/core/l10n/runtime_localizations.h"
#include "tools/screens/component_gallery.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString out = args.size() > 1 ? args[1] : QStringLiteral("screens");
    const QString filter = args.size() > 2 ? args[2] : QString();
    if (!QDir().mkpath(out)) {
        QTextStream(stderr) << "cannot create " << out << "\n";
        return 1;
    }
    int written = 0;
    for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        RuntimeLocalizations::use(lang);
        QApplication::setLayoutDirection(lang == QStringLiteral("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        for (const GalleryShot& shot : componentGallery()) {
            if (!filter.isEmpty() && !shot.name.contains(filter)) continue;
            QWidget* w = shot.build();
            w->setLayoutDirection(QApplication::layoutDirection());
            w->setFixedWidth(shot.width);
            w->resize(shot.width, shot.height > 0 ? shot.height : w->sizeHint().height());
            if (shot.height > 0) w->setFixedHeight(shot.height);
            w->show();
            QApplication::processEvents();
            if (shot.afterShow) {
                shot.afterShow(w);
                QApplication::processEvents();
            }
            const QString file = QDir(out).filePath(shot.name + QLatin1Char('_') + lang + QStringLiteral(".png"));
            if (!w->grab().save(file)) {
                QTextStream(stderr) << "cannot write " << file << "\n";
                return 1;
            }
            ++written;
            delete w;
        }
    }
    QTextStream(stdout) << written << " pictures in " << out << "\n";
    return 0;
}
