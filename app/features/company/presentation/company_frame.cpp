/*
 * Sets a company screen's body inside the shared workspace scaffold, with its refresh action and
 * optional floating button, and builds the uniform icon buttons used on these screens.
 */
#include "app/features/company/presentation/company_frame.h"

#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

// Installs a new layout on `screen`, so call it once and on a widget that has no layout yet: Qt
// refuses a second one. The body must already exist.
void frameCompanyScreen(QWidget* screen, di::ProviderContainer& c, const CompanyFrame& frame) {
    QToolButton* refresh = workspace_ui::refreshAction(screen, frame.refreshName, frame.reload);

    WorkspaceScaffoldOptions options;
    options.title = frame.title;
    options.body = frame.body;
    options.actions = {refresh};
    options.floatingActionButton = frame.floatingButton;
    options.currentKey = frame.currentKey;
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new WorkspaceScaffold(c, options));
}

QPushButton* companyActionButton(const QString& text, const QString& icon, const QString& name) {
    auto* b = new IconLabelButton(icon, text);
    b->setObjectName(name);
    b->setMinimumHeight(38);
    return b;
}
