/*
 * Draws the deals home page and takes the user on to the pages behind it. The list state lives in
 * the trade center controller: the constructor subscribes to it, and a change calls rebuild(),
 * which empties body_ and fills it again from a fresh read. The stage and side filters live in the
 * screen and only narrow the trades already held, while a search goes to the controller. The
 * search field and the create bar are built once outside body_, so they survive a rebuild and are
 * only shown or hidden. openCreate() and openSettings() are coroutines that wait for the page they
 * push and then have data loaded again, provided the screen still exists.
 */
#include "app/features/trades/presentation/deals_home/trades_home_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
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
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/flow_layout.h"
#include "app/core/widgets/kept_focus.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/state_pill.h"
#include "app/core/widgets/user_content.h"

namespace {

// Text of more than one line needs the wrapping class, so maxLines picks the type as well as the
// limit. The label ignores the mouse, so a press on it reaches the card underneath. It is returned
// without a parent: the layout it is added to gives it one.
AppText* homeText(const QString& text, qreal size, int weight, QRgb color, int maxLines = 1) {
    AppTextStyle st;
    st.size = size;
    st.weight = weight;
    st.color = QColor::fromRgba(color);
    auto* t = maxLines > 1 ? new WrappingAppText(text, st) : new AppText(text, st);
    t->setMaxLines(maxLines);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}

// An empty or failed list: an icon, a title and a line under it, centred.
QWidget* emptyBlock(QStringView icon, const QString& title, const QString& text = QString()) {
    const AppPalette& pal = AppPalette::dark();
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("tradesHomeEmpty"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 40, 16, 24);
    col->setSpacing(10);
    col->addWidget(new AppIconView(symbols::icon(icon), 44, QColor::fromRgba(pal.textMuted)), 0, Qt::AlignHCenter);
    AppText* t = homeText(title, 16, 700, pal.textPrimary, 3);
    t->setAlignment(Qt::AlignHCenter);
    col->addWidget(t);
    // Without a text the second label is not made at all, so no spacing is left under the title;
    // the load error is shown this way.
    if (!text.isEmpty()) {
        AppText* b = homeText(text, 13, 400, pal.textSecondary, 6);
        b->setAlignment(Qt::AlignHCenter);
        col->addWidget(b);
    }
    return w;
}

// The deal card: a rounded surface with a stripe in the status tone at the reading start,
// the title and number, the amount at the end, and the status and role chips. It is one
// button (its text is what a screen reader says); the parts inside let clicks through.
class TradeHomeCard : public QPushButton {
public:
    // Everything shown is worked out here once, and only the tone and the action flag are kept for
    // painting. The card does not follow later changes to the trade: a changed trade needs a new
    // card.
    TradeHomeCard(const Trade& t, QWidget* parent = nullptr) : QPushButton(parent) {
        const AppPalette& pal = AppPalette::dark();
        tone_ = QColor::fromRgba(deal_lists::statusTone(t.status));
        needsAction_ = t.needsAction();
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // As wide as the list, however long the title: it is elided, the card never widens.
        QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The chips sit in a flow layout, so a narrower card may need to be taller. This goes with
        // the height overrides below, which pass the question to the layout.
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
        auto* col = new QVBoxLayout(this);
        // Both side margins are wider than the 4-unit stripe, so the content clears it whichever
        // side the reading direction puts it on.
        col->setContentsMargins(18, 12, 14, 12);
        col->setSpacing(8);
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        AppText* headline = homeText(deal_lists::headline(t), 15, 700, pal.textPrimary);
        markUserContent(headline);  // the title the parties wrote
        names->addWidget(headline);
        // A missing number and an empty one are treated alike. The presence test has to come
        // first, because the second one dereferences the value; the same flag guards the
        // dereference for the spoken text further down.
        const bool numbered = t.publicTradeNumber && !t.publicTradeNumber->isEmpty();
        if (numbered) {
            AppText* number = homeText(*t.publicTradeNumber, 12, 400, pal.textMuted);
            // The direction is fixed on the label itself, so trailing means its right edge even on
            // an Arabic page, and there the right edge is where reading starts.
            number->setLayoutDirection(Qt::LeftToRight);
            // Written left to right, standing at the reading start under the title.
            if (QGuiApplication::layoutDirection() == Qt::RightToLeft) number->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
            names->addWidget(number);
        }
        // The names take all the stretch, while the amount and currency have fixed sizes. When
        // space runs short it is the title that gives way, not the money.
        top->addLayout(names, 1);
        auto* money = new QVBoxLayout;
        money->setSpacing(0);
        AppText* amount = homeText(deal_lists::amountValue(t), 17, 800, BrandColors::gold);
        amount->setLayoutDirection(Qt::LeftToRight);
        amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        amount->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        money->addWidget(amount, 0, Qt::AlignTrailing);
        AppText* currency = homeText(deal_lists::currencyLabel(t), 11, 400, pal.textMuted);
        currency->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        money->addWidget(currency, 0, Qt::AlignTrailing);
        top->addLayout(money);
        col->addLayout(top);
        auto* chips = new FlowLayout(nullptr, 6);
        // The status chip shares its tone with the stripe; the role chip stays neutral. The pills
        // do not come from homeText, so they have to be made transparent to the mouse here, or a
        // press on a chip would not reach the card.
        for (StatePill* pill : {new StatePill(deal_lists::cardStatusLabel(t), tone_), new StatePill(deal_lists::roleLabel(t.myRole), QColor::fromRgba(pal.textSecondary))}) {
            pill->setAttribute(Qt::WA_TransparentForMouseEvents);
            chips->addWidget(pill);
        }
        col->addLayout(chips);
        // What the card says to a screen reader and to a search over buttons: a line each, so
        // the title and the amount are heard with a pause between them.
        QStringList lines{deal_lists::headline(t), deal_lists::amountValue(t) + QLatin1Char(' ') + deal_lists::currencyLabel(t)};
        if (numbered) lines << *t.publicTradeNumber;
        lines << deal_lists::cardStatusLabel(t) + QStringLiteral(" · ") + deal_lists::roleLabel(t.myRole);
        // This text is never painted, since paintEvent draws only the surface, the stripe and the
        // border and does not call the base class.
        setText(lines.join(QLatin1Char('\n')));
    }

    // The sizes come from the layout, because QPushButton would measure the multi-line text set
    // above, which is not what the card shows. These overrides rely on the layout installed in the
    // constructor.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    int heightForWidth(int w) const override { return layout()->totalHeightForWidth(w); }

protected:
    // The order matters: fill first, then the stripe over it, then the outline on top of both.
    void paintEvent(QPaintEvent*) override {
        const AppPalette& pal = AppPalette::dark();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-unit inset centres a 1-wide pen inside the widget. For a card 300 wide the box
        // runs from 0.5 to 299.5, and the left outline covers 0 to 1 instead of being cut in half.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, 16, 16);
        QColor fill = QColor::fromRgba(pal.surface);
        // Pressed is tested before hover, because the pointer is normally over the card during a
        // press and the hover colour would otherwise win.
        if (isDown()) fill = QColor::fromRgba(pal.surfaceElevated).darker(110);
        else if (underMouse()) fill = QColor::fromRgba(pal.surfaceElevated);
        p.fillPath(shape, fill);
        p.save();
        // The clip makes the square-cornered stripe follow the rounded corners. It is lifted
        // before the outline is drawn, or the outer half of the pen would be cut away.
        p.setClipPath(shape);
        const qreal stripe = 4;
        const QRectF bar = layoutDirection() == Qt::RightToLeft ? QRectF(box.right() - stripe, box.top(), stripe, box.height())
                                                                : QRectF(box.left(), box.top(), stripe, box.height());
        p.fillRect(bar, withOpacity(tone_, 0.85));
        p.restore();
        // A deal waiting for action gets a border in its status tone. Keyboard focus overrides
        // that with a thicker gold one, so the focus colour must be set after the pen is made.
        QPen pen(needsAction_ ? withOpacity(tone_, 0.55) : QColor::fromRgba(pal.border));
        pen.setWidthF(hasFocus() ? 2.0 : 1.0);
        if (hasFocus()) pen.setColor(QColor::fromRgba(BrandColors::gold));
        p.setPen(pen);
        p.drawPath(shape);
    }

private:
    QColor tone_;
    bool needsAction_ = false;
};

// The click is connected with the card as context, so the handler goes away with the card. The gap
// belongs to the holder, which keeps it outside the card's painted and clickable area. The holder
// has no parent yet; whoever asked for the row takes it over.
QWidget* homeCard(const Trade& t, std::function<void()> open) {
    auto* card = new TradeHomeCard(t);
    card->setObjectName(QStringLiteral("tradesHomeCard_") + t.tradeId);
    QObject::connect(card, &QPushButton::clicked, card, std::move(open));
    // A 12-point gap under each card.
    auto* holder = new QWidget;
    auto* l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 12);
    l->addWidget(card);
    return holder;
}

}  // namespace

TradesHomeScreen::TradesHomeScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("TradesHomeScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 10, 12, 6);
    // These buttons show only a glyph, so the tip doubles as the accessible name; without it a
    // screen reader would have nothing to say. The key becomes the object name.
    const auto action = [this, bar](QStringView icon, const char* key, const QString& tip, std::function<void()> run) {
        auto* b = new QPushButton;
        symbols::setGlyph(b, icon, 22);
        b->setObjectName(QLatin1String(key));
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setFlat(true);
        b->setFixedSize(40, 40);
        connect(b, &QPushButton::clicked, this, std::move(run));
        bar->addWidget(b);
    };
    action(symbols::backName(layoutDirection()), "tradesHomeBackButton", tr2(QStringLiteral("رجوع"), QStringLiteral("Back")), [this] { deal_nav::back(deal_nav::routerOf(container_), QStringLiteral("home")); });
    AppText* title = homeText(tr2(QStringLiteral("صفقاتي"), QStringLiteral("My deals")), 20, 800, AppPalette::dark().textPrimary);
    title->setObjectName(QStringLiteral("tradesHomeTitle"));
    bar->addWidget(title, 1);
    // With no router to be had, the press does nothing.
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
    // A field of the page's own height, its text clear of the rounded border.
    search_->setMinimumHeight(44);
    search_->setTextMargins(10, 0, 10, 0);
    connect(search_, &QLineEdit::returnPressed, this, &TradesHomeScreen::runSearch);
    // A typed number is sent only on Return, but emptying the field searches at once, so the clear
    // button brings the full list back by itself. A field holding only spaces counts as empty.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.trimmed().isEmpty()) runSearch();
    });
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The cards fit the width: the page never scrolls across.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* cl = new QVBoxLayout(content);
    cl->setContentsMargins(16, 4, 16, 12);
    cl->setSpacing(12);
    cl->addWidget(search_);
    body_ = new QVBoxLayout;
    cl->addLayout(body_);
    // The stretch takes the spare height, so a short body stays at the top of the page.
    cl->addStretch();
    scroll->setWidget(content);
    root->addWidget(scroll, 1);
    auto* create = new GoldCtaButton(tr2(QStringLiteral("إنشاء صفقة"), QStringLiteral("Create a deal")), [this] { openCreate(); });
    create->setObjectName(QStringLiteral("tradesHomeCreateBar"));
    // The bar sits below the scroll area, so it stays in view while the cards scroll. It is a
    // member because rebuild() hides it in some states.
    createBar_ = new QWidget;
    auto* createRow = new QVBoxLayout(createBar_);
    createRow->setContentsMargins(16, 8, 16, 14);
    createRow->addWidget(create);
    root->addWidget(createBar_);

    // The states handed to the callback are ignored, since rebuild() reads the provider itself.
    // Subscribe only after search_, body_ and createBar_ exist: rebuild() uses all three without
    // checking them.
    listSub_ = container.listen<TradeCenterState>(tradeCenterControllerProvider,
                                                  [this](const TradeCenterState*, const TradeCenterState&) { rebuild(); });
    // Draws the state as it stands now, so the page is not blank until the first change.
    rebuild();
    QPointer<TradesHomeScreen> self(this);
    // Loading waits for the next turn of the event loop, so the changes it causes come after the
    // constructor is done. The deal settings are fetched ahead as well, because openCreate()
    // chooses its page from them.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->container_.read(tradeCenterControllerProvider.notifier)->load();
        self->container_.read(dealSettingsControllerProvider.notifier)->load();
    });
}

// A filter chosen by keys leaves the keyboard on the chosen filter, drawn again (shown now,
// not on the layout's next turn, so the keyboard can go back to it).
void TradesHomeScreen::redrawKeepingKeyboard() {
    // This must be made before rebuild(), which removes the button holding the focus, and restored
    // only once the new buttons are visible.
    KeptFocus keyboard(this);
    rebuild();
    // Only widgets that no code has yet shown or hidden are shown, so one that was hidden on
    // purpose stays hidden.
    for (int i = 0; i < body_->count(); ++i)
        if (QWidget* w = body_->itemAt(i)->widget(); w && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    keyboard.restore();
}

void TradesHomeScreen::selectStage(deal_lists::StageFilter stage) {
    // Filtering asks nothing of the controller: the trades already held are drawn again with the
    // new choice.
    stage_ = deal_lists::toggledStage(stage_, stage);
    redrawKeepingKeyboard();
}

void TradesHomeScreen::selectSide(deal_lists::SideFilter side) {
    // Pressing the chosen side again keeps it. The click has already unchecked the button by then,
    // and the redraw puts the mark back, since it is taken from side_.
    side_ = side;
    redrawKeepingKeyboard();
}

// Nothing is drawn here: the result reaches the page as a state change, through the subscription.
void TradesHomeScreen::runSearch() { container_.read(tradeCenterControllerProvider.notifier)->search(search_->text().trimmed()); }

void TradesHomeScreen::rebuild() {
    // takeAt() gives up the layout item but not its widget, so each is disposed of separately. The
    // widget is hidden and detached at once but deleted later, because a rebuild can start inside
    // a click on one of these very widgets: Retry calls load() straight from its handler.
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
    // The field is hidden rather than removed, so a typed number is still there after a reload.
    search_->setVisible(loaded);
    // Creating a deal stays possible when the list failed to load, but not while it is loading or
    // when deals are unavailable.
    createBar_->setVisible(loaded || s.status == TradeCenterStatus::error);
    if (s.status == TradeCenterStatus::initial || s.status == TradeCenterStatus::loading) {
        auto* spinner = new QProgressBar;
        // An equal minimum and maximum of zero turns the bar into a busy indicator with no
        // percentage.
        spinner->setRange(0, 0);
        body_->addWidget(spinner);
        return;
    }
    if (s.status == TradeCenterStatus::error) {
        body_->addWidget(emptyBlock(u"error_outline", tr2(QStringLiteral("تعذر تحميل الصفقات. حاول مرة أخرى."), QStringLiteral("The deals could not be loaded. Please try again."))));
        auto* retry = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")));
        retry->setObjectName(QStringLiteral("tradesHomeRetry"));
        connect(retry, &QPushButton::clicked, this, [this] { container_.read(tradeCenterControllerProvider.notifier)->load(); });
        body_->addWidget(retry, 0, Qt::AlignHCenter);
        return;
    }
    if (s.status == TradeCenterStatus::unavailable) {
        body_->addWidget(emptyBlock(u"handshake", tr2(QStringLiteral("الصفقة غير متاحة الآن"), QStringLiteral("Deals are not available right now")),
                                    tr2(QStringLiteral("يمكنك متابعة المحادثات العادية حتى يتم تفعيلها."), QStringLiteral("You can carry on with your normal chats until it is enabled."))));
        return;
    }
    // The filters are added before the checks for an empty list, so a choice that hides every deal
    // can still be undone.
    auto* tiles = new QHBoxLayout;
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(8);
    struct Tile {
        const char* key;
        QString label;
        int value;
        QRgb tone;
        deal_lists::StageFilter stage;
    };
    // The counts come from the whole state, not from the filtered list, so choosing “Sold” leaves
    // the numbers on the tiles as they are.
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
        b->setMinimumHeight(64);
        // Ignored takes the label's length out of the sum, and the equal stretch then shares the
        // row evenly. With 328 to fill and two gaps of 8, each tile gets 104.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        const QColor tone = QColor::fromRgba(t.tone);
        const AppPalette& pal = AppPalette::dark();
        // The selected tile in its tone, the others neutral, all one third of the row.
        b->setStyleSheet(stage_ == t.stage
                             ? QStringLiteral("QPushButton { background: %1; border: 1.6px solid %2; border-radius: 14px; color: %2; font-weight: 700; padding: 6px; }")
                                   .arg(withOpacity(tone, 0.14).name(QColor::HexArgb), tone.name())
                             : QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 14px; color: %3; font-weight: 700; padding: 6px; }")
                                   .arg(QColor::fromRgba(pal.surface).name(), QColor::fromRgba(pal.border).name(), QColor::fromRgba(pal.textSecondary).name()));
        // The visible text has the number above the label; spoken, it becomes “Completed: 3”.
        b->setAccessibleName(t.label + QStringLiteral(": ") + QString::number(t.value));
        // Copied out because t refers into an array that is gone by the time the button is
        // pressed.
        const deal_lists::StageFilter stage = t.stage;
        // Choosing a stage rebuilds the body and removes this button, so the work is put off until
        // its click has been fully handled.
        connect(b, &QPushButton::clicked, this, [this, stage] { QTimer::singleShot(0, this, [this, stage] { selectStage(stage); }); });
        tiles->addWidget(b, 1);
    }
    auto* tileBox = new QWidget;
    // One stage at a time, or none: a reader hears the tiles as radio buttons.
    tileBox->setProperty("oneChoice", true);
    tileBox->setLayout(tiles);
    body_->addWidget(tileBox);
    auto* chips = new QHBoxLayout;
    chips->setContentsMargins(0, 4, 0, 4);
    chips->setSpacing(8);
    const std::pair<deal_lists::SideFilter, QString> sides[] = {{deal_lists::SideFilter::all, tr2(QStringLiteral("الكل"), QStringLiteral("All"))},
                                                                {deal_lists::SideFilter::sold, tr2(QStringLiteral("بعتُ"), QStringLiteral("Sold"))},
                                                                {deal_lists::SideFilter::bought, tr2(QStringLiteral("اشتريتُ"), QStringLiteral("Bought"))}};
    for (const auto& [side, label] : sides) {
        auto* chip = new QPushButton(label);
        chip->setObjectName(QStringLiteral("tradesSide_") + QString::number(int(side)));
        chip->setCheckable(true);
        chip->setChecked(side_ == side);
        const AppPalette& pal = AppPalette::dark();
        chip->setStyleSheet(side_ == side ? QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 16px; color: %2; font-weight: 700; padding: 6px 16px; }")
                                                .arg(withOpacity(BrandColors::gold, 0.16).name(QColor::HexArgb), QColor::fromRgba(BrandColors::gold).name())
                                          : QStringLiteral("QPushButton { background: transparent; border: 1px solid %1; border-radius: 16px; color: %2; padding: 6px 16px; }")
                                                .arg(QColor::fromRgba(pal.border).name(), QColor::fromRgba(pal.textSecondary).name()));
        // A value is captured rather than the binding, which refers into the local array. The
        // choice is deferred for the same reason as on the tiles.
        const deal_lists::SideFilter sd = side;
        connect(chip, &QPushButton::clicked, this, [this, sd] { QTimer::singleShot(0, this, [this, sd] { selectSide(sd); }); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    auto* chipBox = new QWidget;
    chipBox->setProperty("oneChoice", true);
    chipBox->setLayout(chips);
    body_->addWidget(chipBox);

    const QString query = search_->text().trimmed();
    // Three kinds of empty are told apart, and the order decides the message: no trades with a
    // number in the field, no trades at all, and trades that the filters hide. Five deals with
    // none bought give the last one when “Bought” is chosen.
    if (s.trades.empty() && !query.isEmpty()) {
        body_->addWidget(emptyBlock(u"search_off", tr2(QStringLiteral("لا توجد صفقات بهذا الرقم"), QStringLiteral("No deals with that number")),
                                    tr2(QStringLiteral("تأكد من رقم الصفقة أو امسح البحث لعرض كل صفقاتك."),
                                        QStringLiteral("Check the deal number, or clear the search to see all your deals."))));
        return;
    }
    if (s.trades.empty()) {
        body_->addWidget(emptyBlock(u"handshake", tr2(QStringLiteral("لا توجد صفقات بعد"), QStringLiteral("No deals yet")),
                                    tr2(QStringLiteral("ابدأ من زر «إنشاء صفقة» بالأسفل: مبلغ وشروط وطرف آخر، والمبلغ محجوز بأمان حتى يستلم الطرفان."),
                                        QStringLiteral("Start from the “Create a deal” button below: an amount, terms and another party — and the amount stays safely held until both sides have what they agreed on."))));
        return;
    }
    // A separate list, so the trades in the state stay complete for the next choice of filter.
    const std::vector<Trade> shown = deal_lists::filtered(s.trades, stage_, side_);
    if (shown.empty()) {
        body_->addWidget(emptyBlock(u"filter_alt_off", tr2(QStringLiteral("لا توجد صفقات ضمن هذا التصنيف"), QStringLiteral("No deals in this category"))));
        return;
    }
    di::ProviderContainer* c = &container_;
    // The row builder holds its own copy of the filtered trades, because rows can be asked for
    // after rebuild() has returned. The last argument joins stage, side and query: it stays the
    // same when a refresh keeps the filters and differs once one of them changes. The query is
    // filled in last, so a percent sign typed by the user is not taken for a placeholder.
    auto* list = new ShowMoreList(
        int(shown.size()),
        [shown, c](int i) -> QWidget* {
            // The trade is copied into the click handler, which passes it along with its id, so
            // the detail page is handed the data the card was drawn from.
            const Trade t = shown[std::size_t(i)];
            return homeCard(t, [c, t] {
                if (AppRouter* r = deal_nav::routerOf(*c)) r->pushNamed(QStringLiteral("trade-detail"), {{QStringLiteral("tradeId"), t.tradeId}}, {}, std::any(t));
            });
        },
        6, 10, {}, QVariant(QStringLiteral("%1|%2|%3").arg(int(stage_)).arg(int(side_)).arg(query)));
    list->setObjectName(QStringLiteral("tradesHomeList"));
    body_->addWidget(list);
}

// Users whose loaded settings are not completed go to the settings page first, with the create
// page given as the place to return to. While the settings are not loaded, for whatever reason,
// the create page opens directly.
QCoro::Task<void> TradesHomeScreen::openCreate() {
    QPointer<TradesHomeScreen> self(this);
    const DealSettingsState settings = container_.read(dealSettingsControllerProvider);
    AppRouter* router = deal_nav::routerOf(container_);
    if (settings.status == DealSettingsStatus::loaded && !settings.bundle.settings.completed) {
        auto open = deal_nav::pushNamedAndWait(router, QStringLiteral("deal-settings"), {}, {{QStringLiteral("returnTo"), QStringLiteral("/trades/create")}});
        co_await std::move(open);
        // The screen may be closed while the other page is open, so self is tested after a wait
        // and before container_ is touched again.
        if (!self) co_return;
        // The shared pointer keeps the controller alive until its load has finished, even if the
        // screen goes away meanwhile.
        std::shared_ptr<DealSettingsController> controller = container_.read(dealSettingsControllerProvider.notifier);
        auto load = controller->load();
        co_await std::move(load);
    } else {
        auto open = deal_nav::pushNamedAndWait(router, QStringLiteral("trade-create"));
        co_await std::move(open);
    }
    if (!self) co_return;
    // Runs however the pushed page was left, so the list is also refreshed when the user backed
    // out without creating a deal.
    container_.read(tradeCenterControllerProvider.notifier)->refresh();
}

QCoro::Task<void> TradesHomeScreen::openSettings() {
    QPointer<TradesHomeScreen> self(this);
    auto open = deal_nav::pushNamedAndWait(deal_nav::routerOf(container_), QStringLiteral("deal-settings"));
    co_await std::move(open);
    if (!self) co_return;
    // Loads the settings again after the visit, so the next openCreate() decides on what the user
    // has just saved.
    container_.read(dealSettingsControllerProvider.notifier)->load();
}

// The screen is returned without a parent, so the caller has to place it or delete it. The
// container is held by reference and must outlive the screen.
QWidget* buildTradesHomeScreen(di::ProviderContainer& container) { return new TradesHomeScreen(container); }
