// A page to walk with a screen reader, in a real window: one feature screen of the "dev"
// samples (the screenshot tool's scenes), or a planted page with one fault of each kind the
// walk's check must find.
//   walk_pages LANGUAGE SCENE      a module's scene ("contracts_home", "vault_home", ...), in ar or en
//   walk_pages LANGUAGE planted    an unnamed picture, check boxes used as one choice, a name
//                                  against its state, a list beside the keyboard telling of
//                                  focus, the field with the keyboard telling of its focus
//                                  again and again, a row's action with no words (heard by its
//                                  id), and two buttons heard alike
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/painted_list_access.h"

namespace {

QWidget* walkPlantedPage() {
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    auto* field = new QLineEdit;
    field->setAccessibleName(QStringLiteral("Note"));
    col->addWidget(field);
    // A picture with no name.
    QPixmap picture(64, 64);
    picture.fill(Qt::darkYellow);
    auto* image = new QLabel;
    image->setPixmap(picture);
    col->addWidget(image);
    // One choice of three, drawn as check boxes.
    auto* row = new QWidget;
    auto* rl = new QHBoxLayout(row);
    auto* group = new QButtonGroup(row);
    for (const char* name : {"Small", "Medium", "Large"}) {
        auto* box = new QCheckBox(QString::fromLatin1(name));
        group->addButton(box);
        rl->addWidget(box);
    }
    group->buttons().front()->setChecked(true);
    col->addWidget(row);
    // Checked, yet named by what it would do when it is not.
    auto* alone = new QWidget;
    auto* al = new QHBoxLayout(alone);
    auto* eye = new QPushButton(QStringLiteral("Show balance"));
    eye->setCheckable(true);
    eye->setChecked(true);
    al->addWidget(eye);
    col->addWidget(alone);
    // A list beside the field that tells of focus while the keyboard is in the field.
    auto* list = new QListWidget;
    list->setAccessibleName(QStringLiteral("Rows"));
    list->addItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    col->addWidget(list);
    auto* tick = new QTimer(page);
    QObject::connect(tick, &QTimer::timeout, list, [list] {
        const int next = (list->currentRow() + 1) % list->count();
        list->setCurrentRow(next);
        QAccessibleEvent told(list, QAccessible::Focus);
        told.setChild(next);
        QAccessible::updateAccessibility(&told);
    });
    tick->start(1000);
    // The field with the keyboard tells of its focus again, unchanged, every second.
    auto* again = new QTimer(page);
    QObject::connect(again, &QTimer::timeout, field, [field] {
        if (!field->hasFocus()) return;
        QAccessibleEvent told(field, QAccessible::Focus);
        QAccessible::updateAccessibility(&told);
    });
    again->start(1000);
    // A painted row whose action has no words: a reader hears its id.
    auto* rows = new QListWidget;
    rows->setAccessibleName(QStringLiteral("Invoices"));
    rows->addItem(QStringLiteral("Invoice 7"));
    PaintedListAccess::Options actions;
    actions.actions = [](const QModelIndex&) { return std::vector<PaintedRowAction>{{QStringLiteral("sendInvoice_7"), QString()}}; };
    actions.press = [](const QModelIndex&, const QString&) {};
    PaintedListAccess::attach(rows, std::move(actions));
    col->addWidget(rows);
    // Two people of one name, told apart by nothing a reader hears.
    auto* people = new QWidget;
    auto* pl = new QHBoxLayout(people);
    for (int i = 0; i < 2; ++i) pl->addWidget(new QPushButton(QStringLiteral("Omar Hassan")));
    col->addWidget(people);
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    return page;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QStringLiteral("ar") && args[1] != QStringLiteral("en"))) {
        QTextStream(stderr) << "walk_pages ar|en SCENE|planted\n";
        return 2;
    }
    const QString lang = args[1];
    const QString scene = args[2];
    applyApplicationPalette(AppThemeMode::dark);
    applyAppLanguage(lang);
    ScenePage::setDevWorld([] { return composeModules(AppConfig::developmentDefault(), appModules()).overrides; });
    std::vector<di::Override> overrides = composeModules(AppConfig::developmentDefault(), appModules()).overrides;
    for (di::Override& o : fixedLocaleOverrides(lang)) overrides.push_back(std::move(o));
    auto container = std::make_shared<di::ProviderContainer>(std::move(overrides));

    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("walk: ") + scene);
    applyAppTheme(window.get(), AppThemeMode::dark);
    di::ProviderScope::attach(window.get(), container.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* page = nullptr;
    if (scene == QStringLiteral("planted")) {
        page = walkPlantedPage();
    } else {
        for (const ScreenScene& s : moduleScenes(appModules()))
            if (s.name == scene) page = s.build(*container);
    }
    if (!page) {
        QTextStream(stderr) << "no scene " << scene << "\n";
        return 2;
    }
    layout->addWidget(page);
    window->setLayoutDirection(QApplication::layoutDirection());
    window->resize(1180, 780);
    window->show();
    const int code = app.exec();
    window.reset();
    return code;
}
