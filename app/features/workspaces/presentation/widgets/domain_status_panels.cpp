/*
 * Draws a membership's status as a small chip and lists the field worker's tools in a card. The
 * tools come from one function as plain data, and the section turns each entry into a tappable
 * tile that pushes the entry's route. Texts and the arrow's direction are settled while the
 * widgets are built, and nothing here updates them afterwards.
 */
#include "app/features/workspaces/presentation/widgets/domain_status_panels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/core/l10n/directional_icons.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/workspaces/domain/domains_l10n.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

DomainStatusChip::DomainStatusChip(DomainStatus status, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("domainStatusChip"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(DomainsL10n::status(status));
    label->setObjectName(QStringLiteral("domainStatusLabel"));
    // The text colour is put in as a #RRGGBB name, so any transparency in the theme colour would
    // be dropped here.
    label->setStyleSheet(QStringLiteral("QLabel { background: #1E1F27; color: %1; border-radius: 9px; padding: 3px 9px; font-size: 11px; }")
                             .arg(domain_look::textSecondary().name()));
    l->addWidget(label);
}

// Builds the list anew on each call, so the texts follow the language in force at that moment. The
// order here is the order of the tiles, and routeName also ends up in each tile's object name.
std::vector<FieldTool> fieldTools() {
    return {
        {QStringLiteral("assignment"), tr2(QStringLiteral("مهامي"), QStringLiteral("My tasks")),
         tr2(QStringLiteral("المهام المسندة إليك وحالتها."), QStringLiteral("Tasks assigned to you and their status.")),
         QStringLiteral("my-tasks")},
        {QStringLiteral("inventory_2"), tr2(QStringLiteral("عهدتي"), QStringLiteral("My custody")),
         tr2(QStringLiteral("الخطوط في عهدتك وحالتها."), QStringLiteral("Lines in your custody and their status.")),
         QStringLiteral("my-custody")},
        {QStringLiteral("payments"), tr2(QStringLiteral("أرباحي"), QStringLiteral("My earnings")),
         tr2(QStringLiteral("عمولاتك المستحقة (عرض فقط)."), QStringLiteral("Your accrued commissions (view only).")),
         QStringLiteral("earnings")},
    };
}

FieldToolsSection::FieldToolsSection(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fieldToolsSection"));
    const QColor gold = QColor::fromRgba(domain_look::kGold);
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new AppIconView(symbols::icon(u"handyman", gold), 22, gold));
    head->addWidget(workspace_ui::text(tr2(QStringLiteral("أدوات الميدان"), QStringLiteral("Field tools")), 16, 800, 1), 1);
    col->addLayout(head);
    col->addWidget(workspace_ui::text(tr2(QStringLiteral("مهامك وأدواتك في العمل الميداني."), QStringLiteral("Your field-work tasks and tools.")),
                                      13, 400, 2, domain_look::textSecondary()));
    // The tap handlers keep this pointer, so the container must outlive the section.
    di::ProviderContainer* container = &c;
    for (const FieldTool& tool : fieldTools()) {
        auto* tile = new QWidget;
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new AppIconView(symbols::icon(tool.icon, gold), 22, gold));
        auto* text = new QVBoxLayout;
        text->setSpacing(1);
        text->addWidget(workspace_ui::text(tool.title, 14, 700, 1));
        text->addWidget(workspace_ui::text(tool.subtitle, 12, 400, 2, domain_look::textSecondary()));
        row->addLayout(text, 1);
        // The tile has no parent yet, so the section itself is passed as the widget to take the
        // direction from.
        row->addWidget(new AppIconView(DirectionalIcons::forward(this), 18, domain_look::textSecondary()));
        AppCardOptions o;
        o.padding = QMargins(10, 8, 10, 8);
        // Fill and border are fully transparent, so a tile shows the outer card behind it and adds
        // only its padding and tap area.
        o.color = QColor(0, 0, 0, 0);
        o.borderColor = QColor(0, 0, 0, 0);
        o.radius = 12;
        // Copied because `tool` refers into a temporary list that is gone after the loop, while
        // the handler runs on a later tap.
        const QString route = tool.routeName;
        o.onTap = [container, route] { workspace_ui::pushNamed(*container, route); };
        auto* card = new AppCard(tile, o);
        // Gives names such as "fieldTool_my-tasks"; renaming a route therefore changes the name by
        // which its tile is found.
        card->setObjectName(QStringLiteral("fieldTool_") + tool.routeName);
        col->addWidget(card);
    }
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    AppCardOptions o;
    o.padding = QMargins(16, 14, 16, 14);
    // The collected column goes into one outer card, which takes over `inner` and everything
    // placed in it.
    l->addWidget(new AppCard(inner, o));
}
