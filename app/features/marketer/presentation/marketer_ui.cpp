/*
 * Wraps a screen's content in the workspace scaffold and keeps one slot whose widget is swapped
 * for each state. Loading, messages and content all end in showContent, so a new state takes the
 * place of the one before. Two helpers pick the language and the text for a failed request.
 */
#include "app/features/marketer/presentation/marketer_ui.h"

#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/marketer/domain/marketer_texts.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace marketer {

// Any language other than English falls to Arabic.
QString refusalLanguage() { return RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar"); }

QString failureText(std::exception_ptr error) { return ServerRefusals::forError(error, refusalLanguage()).value_or(loadFailedText()); }

MarketerPage::MarketerPage(di::ProviderContainer& c, const QString& title, const QString& currentKey, std::function<void()> refresh,
                           QWidget* parent)
    : QWidget(parent) {
    auto* content = new QWidget;
    slot_ = new QVBoxLayout(content);
    slot_->setContentsMargins(0, 0, 0, 0);
    QToolButton* again = workspace_ui::refreshAction(this, QStringLiteral("marketerRefresh"), refresh);
    WorkspaceScaffoldOptions o;
    o.title = title;
    o.body = content;
    o.actions = {again};
    o.currentKey = currentKey;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new WorkspaceScaffold(c, std::move(o)));
    // Runs last because it writes into `slot_`; a new page therefore starts on the spinner without
    // its screen asking.
    showLoading();
}

void MarketerPage::showLoading() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("marketerLoading"));
    auto* col = new QVBoxLayout(box);
    col->addStretch();
    col->addWidget(new AppSpinner, 0, Qt::AlignCenter);
    col->addStretch();
    showContent(box);
}

// `name` becomes the block's object name, which lets a screen tell its own failure from its empty
// state.
void MarketerPage::showMessage(const QString& message, const QString& icon, std::function<void()> retry, const QString& name) {
    auto* m = new DomainMessage(message, std::move(retry), icon);
    m->setObjectName(name);
    showContent(m);
}

// `body_` starts null, so the constructor's first call has nothing to replace.
void MarketerPage::showContent(QWidget* content) { workspace_ui::replaceIn(slot_, body_, content); }

}  // namespace marketer
