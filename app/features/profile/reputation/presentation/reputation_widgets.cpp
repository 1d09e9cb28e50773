/*
 * Draws the trust score, counterparty, public account and seller rating cards, together with the
 * small builders in rep_ui that they share. The four loading cards are slots: the constructor
 * installs an empty layout and starts load(), and the answer goes to showSummary() or present(),
 * which clears the slot and either fills it or hides it. Failures are swallowed on the way, so a
 * failed fetch looks the same as having nothing to show. Three cards guard their coroutine with a
 * QPointer and a generation number against late answers; the counterparty card listens to a
 * per-deal provider instead. The rating prompt opens the rating page and reloads when the shared
 * saved signal has moved for its deal.
 */
#include "app/features/profile/reputation/presentation/reputation_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/widgets/app_spinner.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/state_pill.h"
#include "app/core/widgets/user_content.h"
#include "app/features/profile/common/account_formatters.h"
#include "app/features/profile/common/profile_avatar.h"
#include "app/features/profile/reputation/data/seller_rating_repository.h"
#include "app/features/profile/reputation/data/trust_score_repository.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/core/widgets/shown_with_holder.h"

namespace {

const QColor kRepGold(0xFFD4B074);
const QColor kRepMuted(0xFF8A93A6);
const QColor kRepLight(0xFFF2EEE6);
const QColor kRepTeal(0xFF4DD2B5);

// Keeps the alpha, written as #AARRGGBB, which Qt style sheets accept. repPill depends on this:
// gold at alpha 36 becomes #24d4b074, while the default name() would drop the alpha and give a
// solid background.
QString repHex(const QColor& c) { return c.name(QColor::HexArgb); }

// The score on a gold arc over a dark track.
class TrustScoreRing : public QWidget {
public:
    TrustScoreRing(qint64 score, QWidget* parent) : QWidget(parent), score_(score) {
        setFixedSize(88, 88);
        setObjectName(QStringLiteral("trustScoreRing"));
    }
    // Worked out from the score at each paint, so the arc and the number in the middle come from
    // the same value.
    double fraction() const { return trustRingFraction(score_); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 7 px pen is centred on the ellipse and reaches 3.5 px outside it, so the 4 px inset
        // keeps the stroke within the 88 px widget. A thicker pen needs a larger inset.
        const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
        p.setPen(QPen(QColor(0xFF2A2533), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(box);
        p.setPen(QPen(kRepGold, 7, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. 90 * 16
        // therefore starts at the top and the minus sign runs the arc clockwise: a fraction of
        // 0.75 gives a span of -4320, or 270 degrees, ending at nine o'clock.
        p.drawArc(box, 90 * 16, -int(fraction() * 360 * 16));
        QFont big = font();
        big.setPixelSize(24);
        big.setWeight(QFont::Black);
        p.setFont(big);
        p.setPen(kRepLight);
        p.drawText(QRectF(0, 18, width(), 32), Qt::AlignCenter, bidi::ltr(QString::number(score_)));
        QFont small = font();
        small.setPixelSize(11);
        p.setFont(small);
        p.setPen(kRepMuted);
        p.drawText(QRectF(0, 50, width(), 18), Qt::AlignCenter, tr2(QStringLiteral("من 100"), QStringLiteral("out of 100")));
    }

private:
    qint64 score_;
};

// One component's share as a thin bar. The caller passes a fraction from 0 to 1; the height is
// fixed and the width comes from the layout, so the fill is worked out at paint time.
class TrustComponentBar : public QWidget {
public:
    TrustComponentBar(double fraction, QWidget* parent) : QWidget(parent), fraction_(fraction) { setFixedHeight(6); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF2A2533));
        p.drawRoundedRect(rect(), 3, 3);
        // A share of zero leaves the bare track. The check also keeps a negative fraction from
        // producing a rectangle of negative width.
        if (fraction_ <= 0) return;
        QRectF fill(rect());
        fill.setWidth(fill.width() * fraction_);
        // In a right-to-left layout the bar grows from the right edge: a 200 px bar at 0.25 has a
        // 50 px fill, moved to cover 150 to 200 instead of 0 to 50.
        if (layoutDirection() == Qt::RightToLeft) fill.moveRight(width());
        p.setBrush(kRepGold);
        p.drawRoundedRect(fill, 3, 3);
    }

private:
    double fraction_;
};

// The one colour gives all three parts of the pill: solid for the text, alpha 36 of 255 (about
// 14%) for the background and 110 (about 43%) for the border. An empty icon means a text-only
// pill.
QLabel* repPill(const QString& label, const QColor& colour, QStringView icon, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Badge labels come from the server: plain text unless we add the icon (which escapes them).
    l->setTextFormat(icon.isEmpty() ? Qt::PlainText : Qt::RichText);
    l->setText(icon.isEmpty() ? label : symbols::withIcon(icon, label));
    l->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 2px 8px; font-size: 11px; font-weight: 700;")
                         .arg(repHex(colour), repHex(QColor(colour.red(), colour.green(), colour.blue(), 36)),
                              repHex(QColor(colour.red(), colour.green(), colour.blue(), 110))));
    return l;
}

}  // namespace

namespace rep_ui {

// Plain text is the default so that names and labels from outside appear literally, even when they
// contain something like <b>. Helpers that need inline icons switch the returned label to rich
// text themselves, and must then make sure the text is escaped.
QLabel* text(const QString& t, QWidget* parent, const QColor& colour, int px, int weight) {
    auto* l = new QLabel(t, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;").arg(repHex(colour)).arg(px).arg(weight));
    return l;
}

// Rich text is fine here without escaping, because stars() builds the whole string from icon
// markup and no outside text enters it.
QLabel* starsLabel(qint64 filled, QWidget* parent, const QColor& colour, int px) {
    QLabel* l = text(stars(filled), parent, colour, px);
    l->setTextFormat(Qt::RichText);
    return l;
}

// Empties the layout but keeps it, so the slot can be filled again straight away. Only widgets
// placed directly in the layout are removed: those inside a nested layout would stay behind as
// children of w, which is why the slot cards add a single panel or card at the top level.
void clear(QWidget* w) {
    QLayout* l = w->layout();
    if (!l) return;
    while (QLayoutItem* item = l->takeAt(0)) {
        if (QWidget* child = item->widget()) {
            // deleteLater() because the call may come from a signal of the very child being
            // removed, such as a button's click. The child therefore lives until control returns
            // to the event loop, and hide() keeps it from being seen next to its replacement.
            child->hide();
            child->deleteLater();
        }
        // takeAt() hands the layout item to the caller, and deleting it does not delete the widget
        // it held.
        delete item;
    }
}

QWidget* message(QWidget* parent, QStringView icon, const QString& body, const QString& textKey, const QString& button,
                 const QString& buttonKey, std::function<void()> action) {
    auto* w = new QWidget(parent);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    QLabel* i = new QLabel(w);
    symbols::setGlyph(i, icon, 44);
    col->addWidget(i, 0, Qt::AlignHCenter);
    QLabel* t = text(body, w, kRepLight, 14, 700);
    t->setAlignment(Qt::AlignCenter);
    t->setObjectName(textKey);
    col->addWidget(t);
    auto* b = new QPushButton(button, w);
    b->setObjectName(buttonKey);
    // The message widget is the context object, so the connection ends with it. The action must
    // hold a callable, since calling an empty std::function throws. It may clear the message it
    // was clicked in, as clear() postpones the deletion.
    QObject::connect(b, &QPushButton::clicked, w, std::move(action));
    col->addWidget(b, 0, Qt::AlignHCenter);
    return w;
}

// Pass the text unescaped. Escaping it beforehand would show entities such as &amp; literally,
// because they would be escaped a second time.
QLabel* iconText(QStringView icon, const QString& t, QWidget* parent, const QColor& colour, int px, int weight) {
    QLabel* l = text(symbols::withIcon(icon, t), parent, colour, px, weight);
    l->setTextFormat(Qt::RichText);  // withIcon escapes the text itself
    return l;
}

// The key is both the object name and the style sheet selector, so it has to be usable as an id in
// a selector. The selector matters: QLabel derives from QFrame, and a plain QFrame rule would give
// every label inside the panel its own border and background.
QFrame* panel(const QString& key, QWidget* parent, const QColor& border) {
    auto* f = new QFrame(parent);
    f->setObjectName(key);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: #1D1A24; border: 1px solid %2; border-radius: 18px; }").arg(key, repHex(border)));
    // The layout is a QVBoxLayout by contract: buildTrustScoreContent casts card->layout() to that
    // type without a check.
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(16, 14, 16, 14);
    l->setSpacing(10);
    return f;
}

QWidget* avatar(const std::optional<QString>& name, const std::optional<QString>& url, int size, QWidget* parent,
                const std::optional<QString>& heroTag) {
    return new ProfileAvatar(name, url, size, heroTag, parent);
}

// Turns a bare widget into a scrolling screen and returns the inner column, to which the caller
// adds its content. Call it once per screen, before any other layout is set, as a widget takes
// only one layout.
QVBoxLayout* page(QWidget* screen, const QString& key, const QString& title) {
    screen->setObjectName(key);
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(screen);
    // The body follows the width of the viewport. Word-wrapped labels need that width to break
    // their lines, and the horizontal scroll bar is switched off on that basis.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(20, 16, 20, 24);
    col->setSpacing(14);
    col->setAlignment(Qt::AlignTop);
    QLabel* heading = text(title, body, kRepLight, 20, 800);
    heading->setObjectName(key + QStringLiteral("Title"));
    col->addWidget(heading);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    return col;
}

QString stars(qint64 filled) {
    // The result has five icons whatever the input: 3 gives three filled and two outlined, 7 is
    // cut to five filled, and -1 gives five outlined. Without the clamp, 5 - n could go negative.
    // Clamping before the cast also keeps a very large count from being narrowed to int.
    const int n = int(std::clamp<qint64>(filled, 0, 5));
    return symbols::inlineIcon(u"star").repeated(n) + symbols::inlineIcon(u"star_border").repeated(5 - n);
}

bool pushNamed(di::ProviderContainer& c, const QString& name, const QHash<QString, QString>& params, std::any extra) {
    // A container without a router gives false instead of a crash; otherwise the result is that of
    // the router's own pushNamed.
    AppRouter* r = deal_nav::routerOf(c);
    return r && r->pushNamed(name, params, {}, std::move(extra));
}

}  // namespace rep_ui

// --- the trust score card ---

QWidget* buildTrustScoreContent(const TrustScoreSummary& s, bool showBreakdown, QWidget* parent) {
    const TrustScoreCopy copy = TrustScoreCopy::current();
    QFrame* card = rep_ui::panel(QStringLiteral("trustScoreCard"), parent);
    auto* col = static_cast<QVBoxLayout*>(card->layout());

    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    head->addWidget(new TrustScoreRing(s.score, card), 0, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    side->addWidget(rep_ui::iconText(u"shield", copy.pick(QStringLiteral("درجة الثقة"), QStringLiteral("Trust score")), card, kRepLight, 15, 800));
    // The band's words read on their own tint: the low band's red is lifted for the text.
    const QColor tone = trustScoreTone(s.score);
    // The lightening applies strictly below 50: a score of 49 gets text, tint and border from the
    // lifted tone, while 50 uses the tone unchanged.
    QLabel* band = repPill(copy.band(s.scoreBand), s.score < 50 ? tone.lighter(125) : tone, {}, card);
    band->setObjectName(QStringLiteral("trustScoreBand"));
    side->addWidget(band, 0, Qt::AlignLeading);
    side->addWidget(rep_ui::text(copy.record(s.recordStrength), card, kRepMuted, 12));
    side->addStretch();
    head->addLayout(side, 1);
    col->addLayout(head);

    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #33FFFFFF;"));
    col->addWidget(divider);

    // The rate is shown only when the flag is set and a value is present. The second test is for
    // presence, not size, so a real rate of 0 is shown as a figure and does not fall back to the
    // "Not enough history" words.
    const QString disputeValue = s.disputeRateHasEnoughData && s.disputeRatePct
                                     ? copy.dispute(*s.disputeRatePct)
                                     : copy.pick(QStringLiteral("سجل غير كافٍ"), QStringLiteral("Not enough history"));
    struct Metric {
        const char* icon;
        QString label, value, key;
    };
    const Metric metrics[] = {
        {"verified_user", copy.pick(QStringLiteral("التوثيق"), QStringLiteral("Verification")), copy.verificationLevel(s.verificationLevel),
         QStringLiteral("trustMetricVerification")},
        {"handshake", copy.pick(QStringLiteral("الصفقات المكتملة"), QStringLiteral("Completed deals")), copy.deals(s.completedTrades),
         QStringLiteral("trustMetricDeals")},
        {"balance", copy.pick(QStringLiteral("نسبة النزاعات"), QStringLiteral("Dispute rate")), disputeValue,
         QStringLiteral("trustMetricDisputes")},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(16);
    int i = 0;
    for (const Metric& m : metrics) {
        auto* box = new QWidget(card);
        auto* bl = new QVBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(2);
        bl->addWidget(rep_ui::iconText(QString::fromLatin1(m.icon), m.label, box, kRepMuted, 11));
        QLabel* v = rep_ui::text(m.value, box, kRepLight, 13, 700);
        v->setObjectName(m.key);
        // A figure alone ("2.1%") has no letter to set its side: it stands under its label.
        v->setAlignment((card->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
        bl->addWidget(v);
        // Fills two columns row by row: indexes 0, 1 and 2 land at (0,0), (0,1) and (1,0). A
        // fourth metric would take the free cell at (1,1) with no change here.
        grid->addWidget(box, i / 2, i % 2);
        ++i;
    }
    col->addLayout(grid);

    // Badges wrap: one a line keeps a narrow card from being pushed wider by long labels.
    for (std::size_t b = 0; b < std::min<std::size_t>(3, s.badges.size()); ++b) {
        // The loop stops at three badges, in the order they arrive. The names are numbered by that
        // position, so trustBadge_0 is the first badge in the list, not a particular kind of
        // badge.
        QLabel* pill = repPill(copy.isArabic() ? s.badges[b].labelAr : s.badges[b].labelEn, kRepGold, u"workspace_premium", card);
        pill->setObjectName(QStringLiteral("trustBadge_%1").arg(b));
        col->addWidget(pill, 0, Qt::AlignLeading);
    }
    col->addWidget(rep_ui::text(copy.pick(QStringLiteral("محسوبة من النشاط الموثّق داخل CorvelPay"),
                                          QStringLiteral("Calculated from verified Corvel Pay activity")),
                                card, kRepMuted, 11));

    // TrustScoreCard passes its mine_ flag as showBreakdown, so the breakdown belongs to the
    // user's own card and public cards stop above it. With no components the heading is left out
    // too.
    if (showBreakdown && !s.components.empty()) {
        auto* d2 = new QFrame(card);
        d2->setFrameShape(QFrame::HLine);
        d2->setStyleSheet(QStringLiteral("color: #33FFFFFF;"));
        col->addWidget(d2);
        QLabel* heading = rep_ui::text(copy.pick(QStringLiteral("تفصيل درجتك"), QStringLiteral("Your score breakdown")), card, kRepLight, 14, 800);
        heading->setObjectName(QStringLiteral("trustBreakdownHeading"));
        col->addWidget(heading);
        for (const TrustScoreComponent& c : s.components) {
            auto* row = new QWidget(card);
            row->setObjectName(QStringLiteral("trustComponent_") + c.code);
            auto* rl = new QVBoxLayout(row);
            rl->setContentsMargins(0, 0, 0, 0);
            rl->setSpacing(4);
            auto* line = new QHBoxLayout;
            line->addWidget(rep_ui::text(copy.component(c.code), row, kRepLight, 12));
            line->addStretch();
            // "28 من 35" reads from the right in Arabic (componentPoints holds its direction).
            QLabel* points = rep_ui::text(copy.componentPoints(c.score, c.maximum), row, kRepMuted, 12);
            // The points stay on one line, so a long component name in the same row is the one
            // that wraps.
            points->setWordWrap(false);
            line->addWidget(points);
            rl->addLayout(line);
            rl->addWidget(new TrustComponentBar(trustComponentFraction(c), row));
            col->addWidget(row);
        }
    }
    return card;
}

// The layout has to exist before load(), because load() adds its spinner through layout() before
// it first suspends. The returned task is not kept; a QCoro task starts at once and runs on
// without an owner.
TrustScoreCard::TrustScoreCard(di::ProviderContainer& container, bool mine, std::optional<QString> publicAccountId, QWidget* parent)
    : QWidget(parent), container_(container), mine_(mine), publicAccountId_(std::move(publicAccountId)) {
    setObjectName(QStringLiteral("trustScoreCardSlot"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    load();
}

void TrustScoreCard::setParameters(bool mine, std::optional<QString> publicAccountId) {
    // Repeating the same parameters must not reload, or a page that rebuilds often would flash the
    // spinner and fetch again each time. A real change starts a new load(), which makes any fetch
    // still under way out of date.
    if (mine == mine_ && publicAccountId == publicAccountId_) return;
    mine_ = mine;
    publicAccountId_ = std::move(publicAccountId);
    load();
}

void TrustScoreCard::showSummary(const std::optional<TrustScoreSummary>& summary) {
    rep_ui::clear(this);
    // clear() has just scheduled the old content for deletion, so the pointer is dropped here and
    // does not dangle when the card ends up hidden.
    content_ = nullptr;
    if (!summary) {
        hide();
        return;
    }
    content_ = buildTrustScoreContent(*summary, mine_, this);
    layout()->addWidget(content_);
    widgets::setShownWithHolder(this, true);
}

QCoro::Task<void> TrustScoreCard::load() {
    // Each load takes a new number and later compares it. If setParameters runs during the first
    // fetch, generation_ goes from 1 to 2; the first answer still holds 1 and is dropped, even if
    // it arrives last.
    const quint64 mine = ++generation_;
    rep_ui::clear(this);
    QFrame* waiting = rep_ui::panel(QStringLiteral("trustScoreCardLoading"), this);
    waiting->setFixedHeight(86);
    waiting->layout()->addWidget(centredSpinner(54, AppSpinner::Look{22, kRepMuted, 2}, waiting));
    layout()->addWidget(waiting);
    // The card can be deleted while the coroutine is suspended, and the coroutine carries on
    // regardless. The guard has to be made before the await, while this is still known to be
    // valid.
    QPointer<TrustScoreCard> self(this);
    std::optional<TrustScoreSummary> result;
    try {
        auto repo = container_.read(trustScoreRepositoryProvider);
        // Both members are read before the await, so a later setParameters cannot alter the
        // request already made. For a public card without an account id, the repository gets an
        // empty string.
        auto task = mine_ ? repo->fetchMine() : repo->fetchPublic(publicAccountId_.value_or(QString()));
        result = co_await std::move(task);
    } catch (...) {
        // Shown as nothing: the card never shows an error.
    }
    // The order of the tests matters: generation_ is a member, so it may be read only once self
    // has shown that the card still exists.
    if (!self || mine != generation_) co_return;
    showSummary(result);
}

// --- the counterparty preview ---

QString counterpartyLabel(const CounterpartyTrustSummary& s) {
    // The first available label wins: the display name, then the account number, then the common
    // wording for an account without a name. A display name that is present but empty still counts
    // as present.
    if (s.displayName) return *s.displayName;
    if (!s.publicAccountId.isEmpty()) return s.publicAccountId;
    return publicAccountShownName(std::nullopt);
}

PublicAccount counterpartyAccount(const CounterpartyTrustSummary& s) {
    PublicAccount a;
    a.publicAccountId = s.publicAccountId;
    a.displayName = s.displayName;
    a.avatarUrl = s.avatarUrl;
    // The flag is derived from the level by exact, case-sensitive match: VERIFIED and ENHANCED set
    // it, and any other level leaves it false.
    a.isVerified = s.trust.verificationLevel == u"VERIFIED" || s.trust.verificationLevel == u"ENHANCED";
    return a;
}

QString counterpartyFacts(const CounterpartyTrustSummary& s, const TrustScoreCopy& copy) {
    QStringList parts{copy.verificationLevel(s.trust.verificationLevel), copy.deals(s.trust.completedTrades)};
    // Without a rate the line has just two parts, so there is no dangling separator: the join puts
    // the dot only between parts that exist.
    if (s.trust.disputeRatePct)
        parts.append(copy.pick(QStringLiteral("نسبة النزاعات"), QStringLiteral("Dispute rate")) + QLatin1Char(' ') +
                     copy.dispute(*s.trust.disputeRatePct));
    return parts.join(QStringLiteral(" · "));
}

CounterpartyTrustPreviewCard::CounterpartyTrustPreviewCard(di::ProviderContainer& container, QString tradeId, QWidget* parent)
    : QWidget(parent), container_(container), tradeId_(std::move(tradeId)) {
    setObjectName(QStringLiteral("counterpartyTrustPreviewSlot"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 16);
    // The slot stays hidden until there is something to show, with no spinner. hide() comes before
    // load(), as an answer that arrives during load() would otherwise be put away again.
    hide();
    load();
}

void CounterpartyTrustPreviewCard::setTradeId(QString tradeId) {
    // For the same deal the current subscriptions are kept. A different id makes load() replace
    // both of them with ones for the new deal.
    if (tradeId == tradeId_) return;
    tradeId_ = std::move(tradeId);
    load();
}

void CounterpartyTrustPreviewCard::showSummary(const std::optional<CounterpartyTrustSummary>& summary) {
    rep_ui::clear(this);
    if (!summary) {
        hide();
        return;
    }
    const TrustScoreCopy copy = TrustScoreCopy::current();
    // A copy of its own, because the tap handler stored in the card outlives this call and the
    // reference passed in.
    const CounterpartyTrustSummary s = *summary;
    AppCardOptions o;
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(rep_ui::avatar(counterpartyLabel(s), s.avatarUrl, 46, body));
    auto* names = new QVBoxLayout;
    names->addWidget(rep_ui::text(copy.pick(QStringLiteral("ثقة البائع"), QStringLiteral("Seller trust")), body, kRepMuted, 11));
    QLabel* label = rep_ui::text(counterpartyLabel(s), body, kRepLight, 15, 800);
    label->setObjectName(QStringLiteral("counterpartyTrustLabel"));
    label->setWordWrap(false);
    names->addWidget(label);
    row->addLayout(names, 1);
    QLabel* score = repPill(QString::number(s.trust.score), trustScoreTone(s.trust.score), u"shield", body);
    score->setObjectName(QStringLiteral("counterpartyTrustScore"));
    row->addWidget(score);
    col->addLayout(row);
    QLabel* facts = rep_ui::text(counterpartyFacts(s, copy), body, kRepMuted, 12);
    facts->setObjectName(QStringLiteral("counterpartyTrustFacts"));
    col->addWidget(facts);
    col->addWidget(rep_ui::text(copy.pick(QStringLiteral("اضغط لعرض الملف العام"), QStringLiteral("Tap to open the public profile")), body, kRepMuted, 11));
    // Without an account number there is no profile to route to, so the card gets no tap handler.
    if (!s.publicAccountId.isEmpty()) {
        // The handler holds the container's address, not the card, so it does not depend on this
        // widget. The container must outlive the card, as container_ already requires.
        di::ProviderContainer* c = &container_;
        o.onTap = [c, s] {
            rep_ui::pushNamed(*c, QStringLiteral("public-profile"), {{QStringLiteral("publicAccountId"), s.publicAccountId}},
                              counterpartyAccount(s));
        };
    }
    auto* card = new AppCard(body, o, this);
    card->setObjectName(QStringLiteral("counterpartyTrustPreviewCard"));
    layout()->addWidget(card);
    widgets::setShownWithHolder(this, true);
}

namespace {

// One answer per deal while a card for it is on screen: the deal page rebuilds its cards
// as the deal changes, and a rebuilt card takes the answer it already had.
const di::FutureProviderFamily<std::optional<CounterpartyTrustSummary>, QString> counterpartyTrustProvider{
    "counterpartyTrustProvider",
    [](di::Ref& ref, const QString& tradeId) -> QCoro::Task<std::optional<CounterpartyTrustSummary>> {
        auto repo = ref.read(trustScoreRepositoryProvider);
        // A failure becomes an ordinary empty answer, not an error state. Listeners then treat it
        // like a deal without a summary, and it is held for the deal in the same way as a real
        // answer.
        try {
            co_return co_await repo->fetchCounterparty(tradeId);
        } catch (...) {
        }
        co_return std::nullopt;
    },
    true};

}  // namespace

CounterpartyTrustPreviewCard::~CounterpartyTrustPreviewCard() {
    // A page that rebuilds drops the old card before it builds the new one.
    auto keep = std::make_shared<di::Subscription>(std::move(keep_));
    QTimer::singleShot(0, [keep] {});
}

void CounterpartyTrustPreviewCard::load() {
    using Summary = di::AsyncValue<std::optional<CounterpartyTrustSummary>>;
    // Two subscriptions to the same provider, for two purposes. This one only keeps the answer
    // alive and can be handed on by the destructor; the one below updates the card and must not
    // survive it.
    keep_ = container_.listen<Summary, QString>(counterpartyTrustProvider(tradeId_), [](const Summary*, const Summary&) {});
    summary_ = container_.listen<Summary, QString>(
        counterpartyTrustProvider(tradeId_),
        [this](const Summary*, const Summary& v) {
            // Loading leaves the slot as it is, so a new card stays hidden until the first result.
            if (v.isLoading()) return;
            // Two layers can be empty: the pointer when the state has no value, and the optional
            // inside when the deal has no summary. Both become nullopt, and showSummary hides the
            // card.
            const auto* s = v.valueOrNull();
            showSummary(s ? *s : std::nullopt);
        },
        true);
}

// --- the public account result ---

std::optional<QString> publicAccountCountry(const PublicAccount& a) {
    // Falls from the country name to the bare ISO code, and then to nothing, in which case
    // PublicAccountResult leaves out the heading along with the value.
    if (auto name = accountCountryName(a.countryCode, a.countryIso)) return name;
    if (auto iso = accountNormalizedIso(a.countryCode, a.countryIso)) return bidi::ltr(*iso);
    return std::nullopt;
}

PublicAccountResult::PublicAccountResult(const PublicAccount& a, std::function<void()> onTap, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("publicAccountResult"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setSpacing(8);
    col->setContentsMargins(0, 0, 0, 0);
    // The account number makes the avatar's tag distinct for each account, so several results can
    // be on screen without sharing one.
    col->addWidget(rep_ui::avatar(a.displayName, a.avatarUrl, 64, body, QStringLiteral("public-avatar-") + a.publicAccountId), 0, Qt::AlignHCenter);
    QLabel* name = rep_ui::text(publicAccountShownName(a.displayName), body, kRepLight, 18, 800);
    name->setObjectName(QStringLiteral("publicAccountName"));
    markUserContent(name);
    name->setAlignment(Qt::AlignCenter);
    col->addWidget(name);
    const std::optional<QString> type = accountTypeLabel(a.accountType);
    // The row is added only when it has a pill, as an empty one would still cost the column its 8
    // px spacing. The stretches on both sides centre one pill or two alike.
    if (a.isVerified || type) {
        auto* pills = new QHBoxLayout;
        pills->addStretch();
        if (a.isVerified) pills->addWidget(repPill(tr2(QStringLiteral("موثّق"), QStringLiteral("Verified")), kRepTeal, u"verified", body));
        if (type) pills->addWidget(repPill(*type, kRepGold, {}, body));
        pills->addStretch();
        col->addLayout(pills);
    }
    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #33FFFFFF;"));
    col->addWidget(divider);
    col->addWidget(rep_ui::text(tr2(QStringLiteral("رقم حساب CorvelPay"), QStringLiteral("CorvelPay account number")), body, kRepMuted, 12));
    QLabel* id = rep_ui::text(bidi::ltr(a.publicAccountId), body, kRepLight, 22, 800);
    id->setObjectName(QStringLiteral("publicAccountNumber"));
    // The account number must stay in one piece: it is isolated as left-to-right for Arabic pages
    // and is not allowed to break over two lines.
    id->setWordWrap(false);
    col->addWidget(id);
    if (const std::optional<QString> country = publicAccountCountry(a)) {
        col->addWidget(rep_ui::text(tr2(QStringLiteral("الدولة"), QStringLiteral("Country")), body, kRepMuted, 12));
        QLabel* c = rep_ui::text(*country, body, kRepLight, 14, 600);
        c->setObjectName(QStringLiteral("publicAccountCountry"));
        col->addWidget(c);
    }
    AppCardOptions o;
    o.onTap = std::move(onTap);
    auto* card = new AppCard(body, o, this);
    card->setObjectName(QStringLiteral("publicAccountResultCard"));
    outer->addWidget(card);
}

// --- the rating prompt ---

SellerRatingPromptCard::Mode SellerRatingPromptCard::modeFor(const std::optional<TradeRatingEligibility>& e) {
    if (!e) return Mode::hidden;
    // Editing is tested first, so an answer that allows both gives the Edit card. A missing
    // answer, whether from a failed fetch or not, and one that allows neither both hide the
    // prompt.
    if (e->canEdit) return Mode::edit;
    if (e->canRate) return Mode::rate;
    return Mode::hidden;
}

SellerRatingPromptCard::SellerRatingPromptCard(di::ProviderContainer& container, QString tradeId, QWidget* parent)
    : QWidget(parent), container_(container), tradeId_(std::move(tradeId)) {
    setObjectName(QStringLiteral("sellerRatingPromptSlot"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    hide();
    load();
}

// Fetches again without touching the card first: the present prompt stays up until the answer
// arrives, as there is no loading state here.
void SellerRatingPromptCard::reload() { load(); }

void SellerRatingPromptCard::present(const std::optional<TradeRatingEligibility>& e) {
    mode_ = modeFor(e);
    rep_ui::clear(this);
    if (mode_ == Mode::hidden) {
        hide();
        return;
    }
    const bool edit = mode_ == Mode::edit;
    QFrame* p = rep_ui::panel(QStringLiteral("sellerRatingPromptCard"), this);
    p->layout()->addWidget(rep_ui::iconText(u"star", tr2(QStringLiteral("كيف كانت تجربتك مع البائع؟"),
                                                                        QStringLiteral("How was your experience with the seller?")),
                                        p, kRepLight, 15, 800));
    // The twenty-four hours are wording only. No timer runs here: whether the Edit card appears
    // depends on canEdit in the last eligibility fetched.
    p->layout()->addWidget(rep_ui::text(
        edit ? tr2(QStringLiteral("المهلة أربع وعشرون ساعة، وتُحفظ النسخة السابقة."),
                   QStringLiteral("The edit window is twenty-four hours, and the previous version is retained."))
             : tr2(QStringLiteral("تقييمك مرتبط بهذه الصفقة ولا يقابله تقييم للمشتري."),
                   QStringLiteral("Your rating is linked to this deal and is not exchanged for a buyer rating.")),
        p, kRepMuted, 12));
    auto* button = new QPushButton(edit ? tr2(QStringLiteral("عدّل"), QStringLiteral("Edit")) : tr2(QStringLiteral("قيّم"), QStringLiteral("Rate")), p);
    button->setObjectName(QStringLiteral("sellerRatingPromptButton"));
    connect(button, &QPushButton::clicked, this, [this] { open(); });
    p->layout()->addWidget(button);
    layout()->addWidget(p);
    widgets::setShownWithHolder(this, true);
}

QCoro::Task<void> SellerRatingPromptCard::load() {
    const quint64 mine = ++generation_;
    QPointer<SellerRatingPromptCard> self(this);
    std::optional<TradeRatingEligibility> result;
    try {
        auto task = container_.read(sellerRatingRepositoryProvider)->fetchEligibility(tradeId_);
        result = co_await std::move(task);
    } catch (...) {
    }
    if (!self || mine != generation_) co_return;
    present(result);
}

// Waits for the rating page to close, then uses the saved signal to tell a saved rating from a
// page that was simply left.
QCoro::Task<void> SellerRatingPromptCard::open() {
    QPointer<SellerRatingPromptCard> self(this);
    auto signal = container_.read(ratingSavedSignalProvider);
    // The count must be read before the page opens. If it was 2 and is 3 afterwards, a rating for
    // this deal was saved and the eligibility is fetched again; if it is still 2, nothing changed
    // and the fetch is spared. The local signal pointer keeps the object alive during the wait.
    const int before = signal->count(tradeId_);
    auto waiting = deal_nav::pushNamedAndWait(deal_nav::routerOf(container_), QStringLiteral("seller-rating"),
                                              {{QStringLiteral("tradeId"), tradeId_}});
    co_await std::move(waiting);
    // self is tested first because tradeId_ belongs to the card, which may have gone while the
    // rating page was open.
    if (!self || signal->count(tradeId_) == before) co_return;
    load();
}

// --- the seller rating summary ---

QString sellerRatingSummaryLine(const SellerRatingSummary& s) {
    // There are three cases. With enough data and an average, the line says what the average is
    // drawn from; with ratings but no average, say 3 of them, it gives the count and explains the
    // wait; with 0 it says there are none. The five in the text is wording, as the choice itself
    // rests on hasEnoughData.
    const QString n = QString::number(s.totalRatings);
    if (s.hasEnoughData && s.displayAverageScore)
        return tr2(QStringLiteral("من ") + n + QStringLiteral(" تقييمات مرتبطة بصفقات"), QStringLiteral("From ") + n + QStringLiteral(" ratings linked to deals"));
    if (s.totalRatings != 0)
        return tr2(QStringLiteral("لديه ") + n + QStringLiteral(" من التقييمات الموثّقة. يظهر المتوسط بعد خمسة تقييمات."),
                   QStringLiteral("This seller has ") + n + QStringLiteral(" verified ratings. The average appears after five ratings."));
    return tr2(QStringLiteral("لا توجد تقييمات موثّقة كبائع حتى الآن."), QStringLiteral("No verified seller ratings yet."));
}

SellerRatingSummaryCard::SellerRatingSummaryCard(di::ProviderContainer& container, QString publicAccountId, QWidget* parent)
    : QWidget(parent), container_(container), publicAccountId_(std::move(publicAccountId)) {
    setObjectName(QStringLiteral("sellerRatingSummarySlot"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    load();
}

void SellerRatingSummaryCard::showSummary(const std::optional<SellerRatingSummary>& s, bool loading) {
    rep_ui::clear(this);
    // Past this test, s holds a value whenever loading is false. The branch below dereferences it
    // on that ground, so the test has to stay ahead of it.
    if (!s && !loading) {
        hide();
        return;
    }
    QFrame* p = rep_ui::panel(QStringLiteral("sellerRatingSummaryCard"), this);
    if (loading) {
        p->layout()->addWidget(centredSpinner(54, AppSpinner::Look{22, kRepMuted, 2}, p));
    } else {
        p->layout()->addWidget(rep_ui::iconText(u"verified", tr2(QStringLiteral("سمعة البائع الموثّقة"), QStringLiteral("Verified Seller Reputation")),
                                            p, kRepLight, 15, 800));
        // The same condition as in sellerRatingSummaryLine. Change both together, or the line
        // could speak of an average that is not shown, or the reverse. The figure has one decimal,
        // so 4.67 reads 4.7.
        if (s->hasEnoughData && s->displayAverageScore) {
            QLabel* avg = rep_ui::iconText(u"star", bidi::ltr(QString::number(*s->displayAverageScore, 'f', 1)), p, kRepGold, 22, 800);
            avg->setObjectName(QStringLiteral("sellerRatingAverage"));
            p->layout()->addWidget(avg);
        }
        QLabel* line = rep_ui::text(sellerRatingSummaryLine(*s), p, kRepLight, 13);
        line->setObjectName(QStringLiteral("sellerRatingSummaryLine"));
        p->layout()->addWidget(line);
        p->layout()->addWidget(rep_ui::text(tr2(QStringLiteral("لا يدخل في هذا السجل إلا تقييم المشتري لصفقة مكتملة ومموّلة بلا نزاع أو استرداد."),
                                                QStringLiteral("Only a buyer rating for a completed, funded deal with no dispute or refund is included in this record.")),
                                            p, kRepMuted, 11));
    }
    layout()->addWidget(p);
    widgets::setShownWithHolder(this, true);
}

QCoro::Task<void> SellerRatingSummaryCard::load() {
    const quint64 mine = ++generation_;
    // The spinner goes up before the first suspension and replaces what was shown. If the fetch
    // then fails, the later call with no summary and loading false hides the slot.
    showSummary(std::nullopt, true);
    QPointer<SellerRatingSummaryCard> self(this);
    std::optional<SellerRatingSummary> result;
    try {
        auto task = container_.read(sellerRatingRepositoryProvider)->fetchPublicSellerSummary(publicAccountId_);
        result = co_await std::move(task);
    } catch (...) {
    }
    if (!self || mine != generation_) co_return;
    showSummary(result);
}

// The signal is shared through the container: open() compares counts on this object, so code that
// reports a saved rating must reach it through the same provider. A separate RatingSavedSignal
// would leave the count unmoved and the prompt out of date.
const di::Provider<std::shared_ptr<RatingSavedSignal>> ratingSavedSignalProvider{
    "ratingSavedSignalProvider", [](di::Ref&) { return std::make_shared<RatingSavedSignal>(); }};
