#include "app/features/trades/presentation/deals_home/trades_home_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/widgets/show_more_list.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/core/widgets/app_symbols.h"

namespace {

QLabel* homeLabel(const QString& text, bool bold = false, QRgb color = 0) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    if (color) l->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(color).name()));
    return l;
}

QWidget* homeCard(const Trade& t, std::function<void()> open) {
    auto* card = new QPushButton;
    card->setObjectName(QStringLiteral("tradesHomeCard_") + t.tradeId);
    const QColor tone = QColor::fromRgba(deal_lists::statusTone(t.status));
    card->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: 1px solid %1; border-left: 4px solid %2; padding: 8px; }")
                            .arg(t.needsAction() ? tone.name() : QStringLiteral("#2A3040"), tone.name()));
    QStringList lines{deal_lists::headline(t) + QStringLiteral("    ") + deal_lists::amountValue(t) + QLatin1Char(' ') + deal_lists::currencyLabel(t)};
    if (t.publicTradeNumber && !t.publicTradeNumber->isEmpty()) lines << *t.publicTradeNumber;
    lines << deal_lists::cardStatusLabel(t) + QStringLiteral(" · ") + deal_lists::roleLabel(t.myRole);
    card->setText(lines.join(QLatin1Char('\n')));
    QObject::connect(card, &QPushButton::clicked, card, std::move(open));
    return card;
}

}  // namespace

TradesHomeScreen::TradesHomeScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("TradesHomeScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 10, 12, 6);
    const auto action = [this, bar](QStringView icon, const char* key, const QString& tip, std::function<void()> run) {
        auto* b = new QPushButton;
        symbols::setGlyph(b, icon, 22);
        b->setObjectName(QLatin1String(key));
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, std::move(run));
        bar->addWidget(b);
    };
    action(symbols::backName(layoutDirection()), "tradesHomeBackButton", tr2(QStringLiteral("رجوع"), QStringLiteral("Back")), [this] { deal_nav::back(deal_nav::routerOf(container_), QStringLiteral("home")); });
    bar->addWidget(homeLabel(tr2(QStringLiteral("صفقاتي"), QStringLiteral("My deals")), true), 1);
    action(u"groups", "tradesHomePartners", tr2(QStringLiteral("تعاملتُ معهم"), QStringLiteral("People I dealt with")), [this] {
        if (AppRouter* r = deal_nav::routerOf(container_)) r->push(QStringLiteral("/trades/partners"));
    });
    action(u"settings", "tradesHomeSettings", tr2(QStringLiteral("إعدادات صفقاتي"), QStringLiteral("My deal settings")), [this] { openSettings(); });
    action(u"refresh", "tradesHomeRefresh", tr2(QStringLiteral("تحديث"), QStringLiteral("Refresh")),
           [this] { container_.read(tradeCenterControllerProvider.notifier)->refresh(); });
    root->addLayout(bar);

    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("tradesSearchField"));
    search_->setPlaceholderText(tr2(QStringLiteral("ابحث برقم الصفقة (KX-…)"), QStringLiteral("Search by deal number (KX-…)")));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::returnPressed, this, &TradesHomeScreen::runSearch);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.trimmed().isEmpty()) runSearch();
    });
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* cl = new QVBoxLayout(content);
    cl->setContentsMargins(12, 4, 12, 12);
    cl->addWidget(search_);
    body_ = new QVBoxLayout;
    cl->addLayout(body_);
    cl->addStretch();
    scroll->setWidget(content);
    root->addWidget(scroll, 1);
    createBar_ = new QPushButton(QStringLiteral("+ ") + tr2(QStringLiteral("إنشاء صفقة"), QStringLiteral("Create a deal")));
    createBar_->setObjectName(QStringLiteral("tradesHomeCreateBar"));
    createBar_->setMinimumHeight(54);
    createBar_->setStyleSheet(QStringLiteral("background: #AF8B3A; color: #0B0E14; font-weight: bold;"));
    connect(createBar_, &QPushButton::clicked, this, [this] { openCreate(); });
    root->addWidget(createBar_);

    listSub_ = container.listen<TradeCenterState>(tradeCenterControllerProvider,
                                                  [this](const TradeCenterState*, const TradeCenterState&) { rebuild(); });
    rebuild();
    QPointer<TradesHomeScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->container_.read(tradeCenterControllerProvider.notifier)->load();
        self->container_.read(dealSettingsControllerProvider.notifier)->load();
    });
}

void TradesHomeScreen::selectStage(deal_lists::StageFilter stage) {
    stage_ = deal_lists::toggledStage(stage_, stage);
    rebuild();
}

void TradesHomeScreen::selectSide(deal_lists::SideFilter side) {
    side_ = side;
    rebuild();
}

void TradesHomeScreen::runSearch() { container_.read(tradeCenterControllerProvider.notifier)->search(search_->text().trimmed()); }

void TradesHomeScreen::rebuild() {
    while (QLayoutItem* item = body_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const TradeCenterState s = container_.read(tradeCenterControllerProvider);
    const bool loaded = s.status == TradeCenterStatus::loaded;
    search_->setVisible(loaded);
    createBar_->setVisible(loaded || s.status == TradeCenterStatus::error);
    if (s.status == TradeCenterStatus::initial || s.status == TradeCenterStatus::loading) {
        auto* spinner = new QProgressBar;
        spinner->setRange(0, 0);
        body_->addWidget(spinner);
        return;
    }
    if (s.status == TradeCenterStatus::error) {
        body_->addWidget(homeLabel(tr2(QStringLiteral("تعذر تحميل الصفقات. حاول مرة أخرى."), QStringLiteral("The deals could not be loaded. Please try again."))));
        auto* retry = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")));
        retry->setObjectName(QStringLiteral("tradesHomeRetry"));
        connect(retry, &QPushButton::clicked, this, [this] { container_.read(tradeCenterControllerProvider.notifier)->load(); });
        body_->addWidget(retry);
        return;
    }
    if (s.status == TradeCenterStatus::unavailable) {
        body_->addWidget(homeLabel(tr2(QStringLiteral("الصفقة غير متاحة الآن"), QStringLiteral("Deals are not available right now")), true));
        body_->addWidget(homeLabel(tr2(QStringLiteral("يمكنك متابعة المحادثات العادية حتى يتم تفعيلها."), QStringLiteral("You can carry on with your normal chats until it is enabled."))));
        return;
    }
    auto* tiles = new QHBoxLayout;
    struct Tile {
        const char* key;
        QString label;
        int value;
        QRgb tone;
        deal_lists::StageFilter stage;
    };
    const Tile all[] = {{"tradesTileNeedsAction", tr2(QStringLiteral("تحتاج إجراء"), QStringLiteral("Needs action")), s.needsActionCount(), 0xFFE59B47,
                         deal_lists::StageFilter::needsAction},
                        {"tradesTileInEscrow", tr2(QStringLiteral("في الضمان"), QStringLiteral("In escrow")), s.inEscrowCount(), 0xFFAF8B3A,
                         deal_lists::StageFilter::inEscrow},
                        {"tradesTileCompleted", tr2(QStringLiteral("مكتملة"), QStringLiteral("Completed")), s.completedCount(), 0xFF4DD2B5,
                         deal_lists::StageFilter::completed}};
    for (const Tile& t : all) {
        auto* b = new QPushButton(QString::number(t.value) + QLatin1Char('\n') + t.label);
        b->setObjectName(QLatin1String(t.key));
        b->setCheckable(true);
        b->setChecked(stage_ == t.stage);
        const QString tone = QColor::fromRgba(t.tone).name();
        b->setStyleSheet(stage_ == t.stage ? QStringLiteral("border: 2px solid %1; color: %1;").arg(tone) : QStringLiteral("border: 1px solid #2A3040;"));
        const deal_lists::StageFilter stage = t.stage;
        connect(b, &QPushButton::clicked, this, [this, stage] { QTimer::singleShot(0, this, [this, stage] { selectStage(stage); }); });
        tiles->addWidget(b);
    }
    auto* tileBox = new QWidget;
    tileBox->setLayout(tiles);
    body_->addWidget(tileBox);
    auto* chips = new QHBoxLayout;
    const std::pair<deal_lists::SideFilter, QString> sides[] = {{deal_lists::SideFilter::all, tr2(QStringLiteral("الكل"), QStringLiteral("All"))},
                                                                {deal_lists::SideFilter::sold, tr2(QStringLiteral("بعتُ"), QStringLiteral("Sold"))},
                                                                {deal_lists::SideFilter::bought, tr2(QStringLiteral("اشتريتُ"), QStringLiteral("Bought"))}};
    for (const auto& [side, label] : sides) {
        auto* chip = new QPushButton(label);
        chip->setObjectName(QStringLiteral("tradesSide_") + QString::number(int(side)));
        chip->setCheckable(true);
        chip->setChecked(side_ == side);
        const deal_lists::SideFilter sd = side;
        connect(chip, &QPushButton::clicked, this, [this, sd] { QTimer::singleShot(0, this, [this, sd] { selectSide(sd); }); });
        chips->addWidget(chip);
    }
    auto* chipBox = new QWidget;
    chipBox->setLayout(chips);
    body_->addWidget(chipBox);

    const QString query = search_->text().trimmed();
    if (s.trades.empty() && !query.isEmpty()) {
        body_->addWidget(homeLabel(tr2(QStringLiteral("لا توجد صفقات بهذا الرقم"), QStringLiteral("No deals with that number")), true));
        body_->addWidget(homeLabel(tr2(QStringLiteral("تأكد من رقم الصفقة أو امسح البحث لعرض كل صفقاتك."),
                                       QStringLiteral("Check the deal number, or clear the search to see all your deals."))));
        return;
    }
    if (s.trades.empty()) {
        body_->addWidget(homeLabel(tr2(QStringLiteral("لا توجد صفقات بعد"), QStringLiteral("No deals yet")), true));
        body_->addWidget(homeLabel(tr2(QStringLiteral("ابدأ من زر «إنشاء صفقة» بالأسفل: مبلغ وشروط وطرف آخر، والمبلغ محجوز بأمان حتى يستلم الطرفان."),
                                       QStringLiteral("Start from the “Create a deal” button below: an amount, terms and another party — and the amount stays safely held until both sides have what they agreed on."))));
        return;
    }
    const std::vector<Trade> shown = deal_lists::filtered(s.trades, stage_, side_);
    if (shown.empty()) {
        body_->addWidget(homeLabel(tr2(QStringLiteral("لا توجد صفقات ضمن هذا التصنيف"), QStringLiteral("No deals in this category"))));
        return;
    }
    di::ProviderContainer* c = &container_;
    auto* list = new ShowMoreList(
        int(shown.size()),
        [shown, c](int i) -> QWidget* {
            const Trade t = shown[std::size_t(i)];
            return homeCard(t, [c, t] {
                if (AppRouter* r = deal_nav::routerOf(*c)) r->pushNamed(QStringLiteral("trade-detail"), {{QStringLiteral("tradeId"), t.tradeId}}, {}, std::any(t));
            });
        },
        6, 10, {}, QVariant(QStringLiteral("%1|%2|%3").arg(int(stage_)).arg(int(side_)).arg(query)));
    list->setObjectName(QStringLiteral("tradesHomeList"));
    body_->addWidget(list);
}

QCoro::Task<void> TradesHomeScreen::openCreate() {
    QPointer<TradesHomeScreen> self(this);
    const DealSettingsState settings = container_.read(dealSettingsControllerProvider);
    AppRouter* router = deal_nav::routerOf(container_);
    if (settings.status == DealSettingsStatus::loaded && !settings.bundle.settings.completed) {
        auto open = deal_nav::pushNamedAndWait(router, QStringLiteral("deal-settings"), {}, {{QStringLiteral("returnTo"), QStringLiteral("/trades/create")}});
        co_await std::move(open);
        if (!self) co_return;
        std::shared_ptr<DealSettingsController> controller = container_.read(dealSettingsControllerProvider.notifier);
        auto load = controller->load();
        co_await std::move(load);
    } else {
        auto open = deal_nav::pushNamedAndWait(router, QStringLiteral("trade-create"));
        co_await std::move(open);
    }
    if (!self) co_return;
    container_.read(tradeCenterControllerProvider.notifier)->refresh();
}

QCoro::Task<void> TradesHomeScreen::openSettings() {
    QPointer<TradesHomeScreen> self(this);
    auto open = deal_nav::pushNamedAndWait(deal_nav::routerOf(container_), QStringLiteral("deal-settings"));
    co_await std::move(open);
    if (!self) co_return;
    container_.read(dealSettingsControllerProvider.notifier)->load();
}

QWidget* buildTradesHomeScreen(di::ProviderContainer& container) { return new TradesHomeScreen(container); }
