/*
 * Builds the cards of the deal page from view values prepared by deal_page and from provider
 * state. Small helpers make the frames, labels and buttons, and the labels share a table of text
 * measures. Cards hand the user's choices back through callbacks, which may be empty and are
 * tested before use. Questions are coroutines that await a sheet or dialog, then check that the
 * card still exists before touching it. The expert dispatch card alone follows a provider and
 * redraws itself; the functions at the end let other builders supply cards and fall back to an
 * empty widget.
 */
#include "app/features/trades/presentation/widgets/deal_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/features/trades/presentation/widgets/deal_neighbour_cards.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/theme/program_fonts.h"

#include <QTextDocument>

#include <optional>

namespace {

// A wrapped label whose measures are kept by what they are made from: a deal page lays out the
// same texts at the same width again each time a card is made anew, and measuring a text
// (shaping it line by line) is the costly part. Rich text is measured as a plain label does.
// What a label's measure is made from. Compared field by field: a key written out as text (the
// font's description, the numbers) cost more than the measures it found.
struct LabelMeasureKey {
    // Tells apart the three measures kept for one label: 'w' for a height at a given width, 'h'
    // for the size hint and 'm' for the minimum size hint.
    char kind = 0;
    // The width asked about for 'w' entries, and -1 for the two hints, which are not asked for at
    // a width.
    int width = 0;
    QFont font;
    int alignment = 0;
    bool wordWrap = false;
    int margin = 0;
    int indent = 0;
    int frameWidth = 0;
    QMargins contents;
    int policy = 0;
    int direction = 0;
    int format = 0;
    QString text;
    // A property that changes a label's measure must be compared here, or two labels differing
    // only in it would share one size. The numbers come first, so most of the cost of comparing
    // texts and fonts is avoided when a number already differs.
    bool operator==(const LabelMeasureKey& o) const {
        return kind == o.kind && width == o.width && alignment == o.alignment && wordWrap == o.wordWrap && margin == o.margin &&
               indent == o.indent && frameWidth == o.frameWidth && contents == o.contents && policy == o.policy &&
               direction == o.direction && format == o.format && text == o.text && font == o.font &&
               font.families() == o.font.families();
    }
};
// Equal keys must hash alike, so nothing may be mixed in that operator== ignores. Leaving out a
// compared field would only cause more collisions.
size_t qHash(const LabelMeasureKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.kind, k.width, k.font, k.alignment, k.wordWrap, k.margin, k.indent, k.frameWidth, k.contents.left(),
                      k.contents.top(), k.contents.right(), k.contents.bottom(), k.policy, k.direction, k.format, k.text);
}

class MeasuredLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Both hints come from one pair, so asking for either one fills the table for the other.
    QSize sizeHint() const override { return hints().first; }
    QSize minimumSizeHint() const override { return hints().second; }
    int heightForWidth(int width) const override {
        std::optional<LabelMeasureKey> k = key('w', width);
        // Without a key the label is measured afresh by QLabel each time and nothing is stored.
        if (!k) return QLabel::heightForWidth(width);
        if (const QSize* kept = measures().find(*k)) return kept->height();
        const int h = QLabel::heightForWidth(width);
        // The table holds QSize values, so the height is stored with its width, though only the
        // height is read back for 'w' entries.
        measures().keep(*k, QSize(width, h));
        return h;
    }

private:
    // One table serves all labels of this class, so a label in a newly made card finds what an
    // earlier, already deleted label with the same key measured.
    static program_fonts::Measures<QSize, LabelMeasureKey>& measures() {
        static program_fonts::Measures<QSize, LabelMeasureKey> kept(8192);
        return kept;
    }
    // None for what is not kept: rich text, or a label showing no text of its own.
    std::optional<LabelMeasureKey> key(char kind, int width) const {
        // A style sheet can change the font when the widget is polished. Reading the font before
        // that would file the measure under a font the label is not drawn with.
        ensurePolished();
        LabelMeasureKey k;
        k.text = text();
        // For automatic format the text itself decides, by the same Qt test a QLabel uses:
        // "<b>Paid</b>" gets no key, while "Paid" does. A label showing a pixmap is sized by the
        // picture, which the key does not describe.
        if (textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(k.text)) || !pixmap().isNull())
            return std::nullopt;
        const QSizePolicy p = sizePolicy();
        k.kind = kind;
        k.width = width;
        k.font = font();
        k.alignment = int(alignment());
        k.wordWrap = wordWrap();
        k.margin = margin();
        k.indent = indent();
        k.frameWidth = frameWidth();
        k.contents = contentsMargins();
        // Packs three values into one int: horizontal policy in the low byte, vertical in the
        // next, the height-for-width flag at bit 16. Preferred is 5, so a wrapped label with
        // Preferred both ways gives 5 + 5 * 256 + 65536 = 66821.
        k.policy = int(p.horizontalPolicy()) | int(p.verticalPolicy()) << 8 | int(p.hasHeightForWidth()) << 16;
        k.direction = int(layoutDirection());
        k.format = int(textFormat());
        return k;
    }
    // The size hint and the minimum size hint, made together as a label makes them.
    std::pair<QSize, QSize> hints() const {
        std::optional<LabelMeasureKey> k = key('h', -1);
        if (!k) return {QLabel::sizeHint(), QLabel::minimumSizeHint()};
        // The second key differs only in its kind, so the label's properties are read once for
        // both lookups.
        LabelMeasureKey mk = *k;
        mk.kind = 'm';
        const QSize* hint = measures().find(*k);
        const QSize* least = hint ? measures().find(mk) : nullptr;
        // The table is used only when both entries are present. If either is missing, both hints
        // are measured and stored again, so the returned pair always comes from one source.
        if (hint && least) return {*hint, *least};
        const std::pair<QSize, QSize> made{QLabel::sizeHint(), QLabel::minimumSizeHint()};
        measures().keep(*k, made.first);
        measures().keep(mk, made.second);
        return made;
    }
};

}  // namespace

namespace deal_cards {

// Makes an empty frame with a tinted border and a column layout. Callers add their rows through
// layout(), which is set here and so is never null on the returned frame.
QFrame* card(const QString& key, deal_page::Tone tone, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(key);
    const QColor c = deal_page::toneColor(tone);
    // The rule is bound to the object name because QLabel is itself a QFrame: a bare QFrame rule
    // would draw the border around each label inside too. The key must therefore be usable as a
    // style sheet id. The last colour number is alpha out of 255, so 128 is about half.
    f->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid rgba(%2,%3,%4,128); border-radius: 14px; }")
                         .arg(key)
                         .arg(c.red())
                         .arg(c.green())
                         .arg(c.blue()));
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);
    return f;
}

// Wrapping is on by default here, and a caller that needs a single line must turn it off
// afterwards. Without a tone no style sheet is set and the label keeps the palette's text colour.
QLabel* text(const QString& value, QWidget* parent, bool bold, std::optional<deal_page::Tone> tone) {
    auto* l = new MeasuredLabel(value, parent);
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    if (tone) l->setStyleSheet(QStringLiteral("color: %1;").arg(deal_page::toneColor(*tone).name()));
    return l;
}

// Turns a Control into a widget with its look, key and enabled state. The click is left
// unconnected, so each caller attaches its own action.
QPushButton* button(const deal_page::Control& c, QWidget* parent) {
    // While the spinner is on, the icon is left out and the prefix set at the end of this function
    // takes its place.
    auto* b = new IconLabelButton(c.spinner ? QString() : c.icon, c.label, parent);
    b->setObjectName(c.key);
    b->setEnabled(c.enabled);
    b->setMinimumHeight(40);
    b->setFlat(c.style == deal_page::Control::Style::text);
    const QColor tone = deal_page::toneColor(c.tone);
    // The colour follows style and tone together. Filled with neutral takes the accent background,
    // filled with any other tone takes that tone; outlined with neutral uses palette colours,
    // outlined with another tone uses it for border and text. A text control matches no branch and
    // is only flat, so a caller that wants it coloured sets a style sheet itself.
    if (c.style == deal_page::Control::Style::filled)
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: #0B0F16; border-radius: 10px; font-weight: 700; }"
                                        "QPushButton:disabled { background: #3A4150; color: #8A93A5; }")
                             .arg(c.tone == deal_page::Tone::neutral ? deal_page::toneColor(deal_page::Tone::accent).name() : tone.name()));
    else if (c.style == deal_page::Control::Style::outlined && c.tone == deal_page::Tone::neutral)
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid palette(mid); color: palette(text); border-radius: 10px; }"
                                        "QPushButton:disabled { color: palette(mid); }"));
    else if (c.style == deal_page::Control::Style::outlined)
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; color: %1; border-radius: 10px; }"
                                        "QPushButton:disabled { border-color: #3A4150; color: #8C95A7; }")
                             .arg(tone.name()));
    // A control labelled "Send" reads "… Send" while it is busy.
    if (c.spinner) b->setText(QStringLiteral("… ") + c.label);
    return b;
}

}  // namespace deal_cards

using namespace deal_cards;

// ---- countdown

DealCountdown::DealCountdown(deal_page::DealDeadline deadline, Builder builder, Now now, QWidget* parent)
    : QWidget(parent),
      deadline_(std::move(deadline)),
      builder_(std::move(builder)),
      now_(now ? std::move(now) : Now([] { return QDateTime::currentDateTime(); })) {
    // By now an empty clock has been replaced with the system clock; passing one in lets the
    // caller decide what the current time is.
    setObjectName(QStringLiteral("dealCountdown"));
    remaining_ = deadline_.remainingSecondsFrom(now_());
    // The builder runs once inside the constructor, so the text is there before the first second
    // passes. Whatever widgets it captures must already exist when the countdown is created.
    if (builder_) builder_(remaining_);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &DealCountdown::tick);
    timer_.start();
}

void DealCountdown::setDeadline(deal_page::DealDeadline deadline) {
    // Compared before the move below, since afterwards the old moment is gone.
    const bool moved = deadline.at != deadline_.at;
    deadline_ = std::move(deadline);
    // A changed moment is shown at once instead of waiting for the next timer beat. With the same
    // moment the beat goes on undisturbed.
    if (moved) tick();
}

void DealCountdown::tick() {
    // The remainder is taken from the clock each time and not counted down. If 90 seconds were
    // left and the timer was held up for 5, the next tick shows about 85 and not 89.
    remaining_ = deadline_.remainingSecondsFrom(now_());
    if (builder_) builder_(remaining_);
}

DealCountdownCard::DealCountdownCard(deal_page::DealDeadline deadline, DealCountdown::Now now, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("tradeDetailCountdownCard"));
    const QColor c = deal_page::toneColor(deal_page::Tone::warning);
    // QString::arg replaces every place of the lowest marker, so three numbers fill both the
    // border and the background; only their alpha differs, 90 against 24.
    setStyleSheet(QStringLiteral("QFrame#tradeDetailCountdownCard { border: 1px solid rgba(%1,%2,%3,90); border-radius: 14px; "
                                 "background: rgba(%1,%2,%3,24); }")
                      .arg(c.red())
                      .arg(c.green())
                      .arg(c.blue()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    auto* col = new QVBoxLayout;
    // Starts empty and is filled by the countdown's builder, so it has to be created before the
    // countdown.
    auto* line = text(QString(), this, true);
    line->setObjectName(QStringLiteral("tradeDetailCountdownText"));
    col->addWidget(line);
    auto* explain = text(deal_page::explainDeadline(deadline.kind), this, false, deal_page::Tone::secondary);
    explain->setObjectName(QStringLiteral("tradeDetailCountdownExplain"));
    col->addWidget(explain);
    row->addLayout(col, 1);
    // Copied out because the deadline is moved into the countdown in the next statement, and
    // because the builder needs the label for as long as the timer runs.
    const QString label = deadline.label;
    countdown_ = new DealCountdown(
        std::move(deadline), [line, label](qint64 left) { line->setText(label + QStringLiteral(": ") + deal_page::formatDealRemaining(left)); },
        std::move(now), this);
    // The countdown draws nothing itself. It is a child only so that its timer ends with the card,
    // and zero size keeps it from covering the text, as it is in no layout.
    countdown_->setFixedSize(0, 0);
}

// Returns null when the trade has no deadline to count to, so the caller must test the result
// before adding it to a layout.
QWidget* buildDealCountdownChip(const Trade& trade, QWidget* parent) {
    const std::optional<deal_page::DealDeadline> deadline = deal_page::DealDeadline::of(trade, QDateTime::currentDateTime());
    if (!deadline) return nullptr;
    auto* chip = new QLabel(parent);
    chip->setObjectName(QStringLiteral("dealCountdownChip"));
    chip->setWordWrap(true);
    const QString label = deadline->label;
    auto* countdown = new DealCountdown(
        *deadline,
        [chip, label](qint64 left) {
            // The tone is worked out again from the seconds left at each tick, so the chip can
            // change colour while it stays on screen.
            const QColor c = deal_page::toneColor(deal_page::chipTone(left));
            chip->setText(label + QStringLiteral(": ") + deal_page::formatDealRemaining(left));
            chip->setStyleSheet(QStringLiteral("color: %1; border: 1px solid rgba(%2,%3,%4,87); background: rgba(%2,%3,%4,31); "
                                               "border-radius: 9px; padding: 2px 8px;")
                                    .arg(c.name())
                                    .arg(c.red())
                                    .arg(c.green())
                                    .arg(c.blue()));
        },
        nullptr, chip);
    // The countdown is a child of the label it writes to, so its timer cannot outlast the captured
    // chip. Zero size keeps it out of sight.
    countdown->setFixedSize(0, 0);
    return chip;
}

// ---- follow-up

DealFollowUpCard::DealFollowUpCard(const deal_page::FollowUpView& v, Actions actions, QWidget* parent)
    : QFrame(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("dealFollowUpCard"));
    setStyleSheet(QStringLiteral("QFrame#dealFollowUpCard { border: 1px solid #2A3140; border-radius: 14px; }"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    // Each part of the view is optional and adds its row only when present; the order of these
    // blocks is the order on the card.
    if (v.statusLine) col->addWidget(text(*v.statusLine, this, true));
    // The reminder is either a button or a line telling when it will be possible. If both are
    // given, the button wins and the line is left out.
    if (v.remind) {
        QPushButton* b = button(*v.remind, this);
        connect(b, &QPushButton::clicked, this, [this] {
            if (actions_.remind) actions_.remind();
        });
        col->addWidget(b);
    } else if (v.remindLater) {
        QLabel* l = text(*v.remindLater, this, false, deal_page::Tone::muted);
        l->setObjectName(QStringLiteral("dealFollowUpRemindLater"));
        col->addWidget(l);
    }
    if (v.extend) {
        QPushButton* b = button(*v.extend, this);
        // The returned task is dropped on purpose of the slot's signature: a QCoro task starts at
        // once and runs on without its handle, which is why the coroutine guards its own use of
        // the card.
        connect(b, &QPushButton::clicked, this, [this] { chooseHours(); });
        col->addWidget(b);
    }
    if (v.renewLine) col->addWidget(text(*v.renewLine, this, true));
    if (v.renew) {
        QPushButton* b = button(*v.renew, this);
        connect(b, &QPushButton::clicked, this, [this] { askRenew(); });
        col->addWidget(b);
    }
    if (v.linkOpens) {
        // The gap separates this line from the status or renewal text above; with neither of them
        // it would only add empty space.
        if (v.statusLine || v.renewLine) col->addSpacing(6);
        QLabel* l = text(*v.linkOpens, this);
        l->setObjectName(QStringLiteral("dealLinkOpens"));
        col->addWidget(l);
    }
    if (v.reorderLine) col->addWidget(text(*v.reorderLine, this, true));
    if (v.reorder) {
        QPushButton* b = button(*v.reorder, this);
        // With a location the button opens that path directly and asks nothing here. Without one
        // it goes through the confirmation and then the reorder action.
        if (v.reorderLocation) {
            const QString location = *v.reorderLocation;
            connect(b, &QPushButton::clicked, this, [this, location] {
                if (actions_.openPath) actions_.openPath(location);
            });
        } else {
            connect(b, &QPushButton::clicked, this, [this] { askReorder(); });
        }
        col->addWidget(b);
    }
    for (const auto& link : v.links) {
        deal_page::Control c;
        c.key = link.key;
        c.label = link.text + QStringLiteral(" ›");
        c.style = deal_page::Control::Style::text;
        c.tone = deal_page::Tone::accent;
        QPushButton* b = button(c, this);
        // button() gives a text control no colours, so the link look is set here.
        b->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; text-align: start;").arg(deal_page::toneColor(deal_page::Tone::accent).name()));
        // The id is copied for the click, since the view is only borrowed during construction.
        const QString id = link.tradeId;
        connect(b, &QPushButton::clicked, this, [this, id] {
            if (actions_.openDeal) actions_.openDeal(id);
        });
        col->addWidget(b);
    }
}

// Asks for the extra time in a bottom sheet and passes the answer on. Each row closes the sheet
// with its own number of hours, so "Two days" comes back as 48 and extend receives 48.
QCoro::Task<void> DealFollowUpCard::chooseHours() {
    // Taken before the first suspension, because afterwards the card may be gone and its members
    // must not be read.
    QPointer<DealFollowUpCard> self(this);
    AppSheetBuilder build = [](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(20, 16, 20, 20);
        col->addWidget(text(tr2(QStringLiteral("كم تمدّد مهلة الصفقة؟"), QStringLiteral("How much more time?")), box, true));
        const std::pair<int, QString> rows[] = {{24, tr2(QStringLiteral("يومًا واحدًا"), QStringLiteral("One day"))},
                                                {48, tr2(QStringLiteral("يومين"), QStringLiteral("Two days"))},
                                                {72, tr2(QStringLiteral("ثلاثة أيام"), QStringLiteral("Three days"))}};
        for (const auto& [hours, label] : rows) {
            auto* b = new QPushButton(label, box);
            b->setObjectName(QStringLiteral("dealFollowUpExtend") + QString::number(hours));
            b->setFlat(true);
            const int h = hours;
            QObject::connect(b, &QPushButton::clicked, sheet, [sheet, h] { sheet->close(h); });
            col->addWidget(b);
        }
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> picked = co_await std::move(task);
    // A sheet closed without a choice gives no value, and then no extension is requested.
    if (!self || !picked) co_return;
    if (actions_.extend) actions_.extend(picked->toInt());
}

namespace {
// Shared yes-or-no question for renewing and reordering. The texts are taken by value because a
// coroutine's frame keeps its parameters across the await, where references to the caller's
// temporaries would dangle.
QCoro::Task<bool> followUpAsk(QWidget* context, QString title, QString message, QString yes, QString yesKey) {
    AppConfirmDialogOptions o;
    o.title = std::move(title);
    o.message = std::move(message);
    o.cancelLabel = tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel"));
    o.confirmLabel = std::move(yes);
    o.accentColor = deal_page::toneColor(deal_page::Tone::accent);
    o.confirmColor = o.accentColor;
    Q_UNUSED(yesKey);
    auto task = showAppConfirmDialog(context, std::move(o));
    co_return co_await std::move(task);
}
}  // namespace

// Asks first, then runs the renew action. The deal itself is not touched here.
QCoro::Task<void> DealFollowUpCard::askRenew() {
    QPointer<DealFollowUpCard> self(this);
    auto ask = followUpAsk(this, tr2(QStringLiteral("أعد إرسال الصفقة"), QStringLiteral("Send the deal again")),
                           tr2(QStringLiteral("تُرسَل صفقة جديدة بالشروط نفسها وللطرف نفسه، ويصله إشعار بها. الصفقة القديمة تبقى كما هي."),
                               QStringLiteral("A new deal is sent with the same terms to the same person, and they are notified. The "
                                              "old deal stays as it is.")),
                           tr2(QStringLiteral("أرسلها"), QStringLiteral("Send it")), QStringLiteral("dealFollowUpRenewYes"));
    const bool yes = co_await std::move(ask);
    // The card may have been replaced while the dialog was open, so its existence is tested before
    // the actions are read. Cancelling ends here too.
    if (!self || !yes) co_return;
    if (actions_.renew) actions_.renew();
}

// Reached only when the view gave no location for the reorder button. Like the renewal, it does
// nothing but call its action after a yes.
QCoro::Task<void> DealFollowUpCard::askReorder() {
    QPointer<DealFollowUpCard> self(this);
    auto ask = followUpAsk(this, tr2(QStringLiteral("اطلبها مرّة أخرى"), QStringLiteral("Order it again")),
                           tr2(QStringLiteral("صفقة جديدة بالثمن والشروط نفسها مع الطرف نفسه. لا يُدفع شيء الآن — يقبلها الطرف الآخر أولًا ثم يُدفع الثمن في الضمان كالعادة."),
                               QStringLiteral("A new deal with the same price and terms with the same knight. Nothing is paid now — the "
                                              "other side accepts first, then the price goes into escrow as usual.")),
                           tr2(QStringLiteral("اطلبها"), QStringLiteral("Order")), QStringLiteral("dealReorderYes"));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    if (actions_.reorder) actions_.reorder();
}

// ---- expert dispatch

ExpertDispatchCard::ExpertDispatchCard(di::ProviderContainer& container, QString tradeId, std::function<void()> reload,
                                       QWidget* parent)
    : QWidget(parent), container_(container), tradeId_(std::move(tradeId)), reload_(std::move(reload)) {
    setObjectName(QStringLiteral("expertDispatchCard"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The card stays out of the page until the provider reports a state that has something to
    // show.
    hide();
    di::bindTo<di::AsyncValue<DispatchState>, QString>(bindings_, container_, dispatchStateProvider(tradeId_),
                                                        [this](const di::AsyncValue<DispatchState>& v) {
                                                            // Data without an error replaces the state. Plain
                                                            // loading without data leaves the former state, so
                                                            // the card does not vanish during a refresh. An
                                                            // error clears it even when older data is still
                                                            // carried along, and the card hides.
                                                            if (v.hasData() && !v.hasError()) state_ = *v.data();
                                                            else if (!v.isLoading() || v.hasError()) state_.reset();
                                                            render();
                                                        });
}

// Rebuilds the whole body from state_, note_, error_ and sending_. Anything that must survive a
// redraw has to live in those members and not in the widgets.
void ExpertDispatchCard::render() {
    if (body_) {
        // Deletion is deferred because this can run inside the click of a button in the old body,
        // by way of send(). Hiding it at once keeps the old and new body from showing together
        // until it is deleted.
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    if (!state_) {
        hide();
        return;
    }
    const DispatchState& s = *state_;
    QFrame* f = nullptr;
    // Without a request id there is nothing to send, only news. Permission to ship directly is
    // tested before waiting, so if both are set the fallback notice is shown; if neither is set no
    // frame is made and the card hides below.
    if (!s.inspectionRequestId) {
        if (s.mayShipDirectToBuyer) {
            f = card(QStringLiteral("expertDispatchFallback"), deal_page::Tone::warning, this);
            f->layout()->addWidget(text(tr2(QStringLiteral("لم تقبل أيّ شركة شحن خلال ٢٤ ساعة"),
                                            QStringLiteral("No shipping company accepted within 24 hours")),
                                        f, true));
            f->layout()->addWidget(text(tr2(QStringLiteral("يمكنك الآن شحن السلعة مباشرةً إلى المشتري بزرّ «تم الشحن» في الأسفل، وتُلغى شحنة الخبير."),
                                            QStringLiteral("You may now ship the item straight to the buyer with the «Shipped» button "
                                                           "below; the expert leg is cancelled.")),
                                        f));
        } else if (s.waitingOnCarrier) {
            f = card(QStringLiteral("expertDispatchWaiting"), deal_page::Tone::information, this);
            f->layout()->addWidget(text(tr2(QStringLiteral("تنتظر شحنتك إلى الخبير شركة شحن تقبلها."),
                                            QStringLiteral("Your parcel to the expert is waiting for a shipping company to take it.")),
                                        f));
        }
    } else {
        f = card(QStringLiteral("expertDispatchForm"), deal_page::Tone::accent, this);
        f->layout()->addWidget(text(tr2(QStringLiteral("الخبير ينتظر السلعة لفحصها"), QStringLiteral("The item is awaited by the expert")), f, true));
        f->layout()->addWidget(text(tr2(QStringLiteral("طلب المشتري فحص السلعة عند خبير، ودفع أجره. جهّز الطرد ثم اضغط الزرّ: تُعرض الشحنة على شركات الشحن ويدفع المشتري أجرتها. هذا لا يعني أنّ المشتري استلم شيئًا."),
                                        QStringLiteral("The buyer asked for the item to be inspected by an expert and paid the fee. Pack "
                                                       "it, then press the button: the parcel is offered to shipping companies and the "
                                                       "buyer pays the carriage. This does not mean the buyer received anything.")),
                                    f));
        auto* note = new QLineEdit(f);
        note->setObjectName(QStringLiteral("expertDispatchNote"));
        note->setPlaceholderText(tr2(QStringLiteral("ملاحظة لشركة الشحن (اختياري)"), QStringLiteral("Note for the shipping company (optional)")));
        note->setMaxLength(300);
        // The draft is put back before textChanged is connected, so restoring it does not run the
        // handler. From then on each edit is saved to note_, and a redraw does not lose it.
        note->setText(note_);
        connect(note, &QLineEdit::textChanged, this, [this](const QString& t) { note_ = t; });
        f->layout()->addWidget(note);
        if (error_) {
            QLabel* e = text(*error_, f, false, deal_page::Tone::danger);
            e->setObjectName(QStringLiteral("expertDispatchError"));
            f->layout()->addWidget(e);
        }
        deal_page::Control c;
        c.key = QStringLiteral("expertDispatchButton");
        c.label = tr2(QStringLiteral("جاهزة — أرسلها إلى الخبير"), QStringLiteral("Ready — send it to the expert"));
        c.style = deal_page::Control::Style::filled;
        c.tone = deal_page::Tone::accent;
        // Disabled while a dispatch is under way; send() also refuses a second start by itself.
        c.enabled = !sending_;
        QPushButton* b = button(c, f);
        // The id is copied into the click handler, since state_ can be replaced or cleared by the
        // provider.
        const QString id = *s.inspectionRequestId;
        connect(b, &QPushButton::clicked, this, [this, id] { send(id); });
        f->layout()->addWidget(b);
    }
    body_ = f;
    if (f) layout()->addWidget(f);
    // Also brings the card back after an earlier state had hidden it.
    setVisible(f != nullptr);
}

// Sends the parcel request and shows its progress by redrawing. The id is taken by value so that
// it stays valid after the suspension.
QCoro::Task<void> ExpertDispatchCard::send(QString inspectionRequestId) {
    if (sending_) co_return;
    QPointer<ExpertDispatchCard> self(this);
    sending_ = true;
    error_.reset();
    // Shows the disabled button and removes the former error before the request starts.
    render();
    // Spaces alone count as no note: "  " is sent as no value, while " fragile " is sent as
    // "fragile".
    const QString note = note_.trimmed();
    // The shared pointer lives in the coroutine's frame and keeps the repository alive until the
    // request ends, even if the container lets go of it.
    std::shared_ptr<ExpertDispatchRepository> repository = container_.read(expertDispatchRepositoryProvider);
    // The exception is held and handled later, so that success and failure both pass the check for
    // a deleted card first.
    std::exception_ptr failure;
    try {
        auto task = repository->dispatch(tradeId_, inspectionRequestId, note.isEmpty() ? std::nullopt : std::optional<QString>(note));
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // Nothing of the card may be used before this line. If it is gone, the result is dropped and
    // neither the snack nor the reload happens.
    if (!self) co_return;
    // Cleared on both paths before redrawing; otherwise the button would stay disabled after a
    // failure and no retry would be possible.
    sending_ = false;
    if (failure) {
        // Prefers the refusal text that fits the error and the current language, and uses the
        // general sentence when there is none.
        error_ = ServerRefusals::forError(failure, RuntimeLocalizations::localeCode())
                     .value_or(tr2(QStringLiteral("تعذّر الإرسال. حاول مرة أخرى."), QStringLiteral("Could not send. Try again.")));
        render();
        co_return;
    }
    showAppSnack(this, tr2(QStringLiteral("عُرضت الشحنة على شركات الشحن."), QStringLiteral("The parcel was offered to shipping companies.")));
    render();
    // Makes the dispatch state stale so that it is fetched anew; the binding from the constructor
    // then redraws the card. The reload of the deal itself comes last.
    container_.invalidate(dispatchStateProvider(tradeId_));
    if (reload_) reload_();
}

// ---- inspection return

std::optional<QString> TradeInspectionReturnCard::legLine(const std::optional<QString>& status) {
    // A missing status becomes an empty string, which matches nothing. Like an unknown status it
    // gives no value, and the constructor then leaves the line out. The comparison is exact, so
    // "open" would not match.
    const QString s = status.value_or(QString());
    if (s == u"OPEN") return tr2(QStringLiteral("بانتظار شركة شحن تقبل نقلها."), QStringLiteral("Waiting for a shipping company to take it."));
    if (s == u"ASSIGNED") return tr2(QStringLiteral("شركة الشحن في الطريق بها."), QStringLiteral("A shipping company is bringing it."));
    if (s == u"DELIVERED")
        return tr2(QStringLiteral("سلّمتها شركة الشحن، ويُردّ المال خلال دقائق."),
                   QStringLiteral("The shipping company delivered it; the money goes back within minutes."));
    return std::nullopt;
}

TradeInspectionReturnCard::TradeInspectionReturnCard(const TradeInspectionReturn& r, bool busy, std::function<void()> confirmArrival,
                                                     QWidget* parent)
    : QFrame(parent), confirmArrival_(std::move(confirmArrival)) {
    setObjectName(QStringLiteral("tradeInspectionReturnCard"));
    const QColor c = deal_page::toneColor(deal_page::Tone::warning);
    setStyleSheet(QStringLiteral("QFrame#tradeInspectionReturnCard { border: 1px solid rgba(%1,%2,%3,128); border-radius: 14px; }")
                      .arg(c.red())
                      .arg(c.green())
                      .arg(c.blue()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->addWidget(text(tr2(QStringLiteral("رفض تقرير الخبير السلعة"), QStringLiteral("The expert's report refused the item")),
                        this, true, deal_page::Tone::warning));
    // canConfirm separates the two sides: the one who receives the item back reads what to press,
    // the other reads when the refund comes. The same flag decides below whether the button
    // exists.
    QLabel* body = text(r.canConfirm ? tr2(QStringLiteral("السلعة في طريق عودتها إليك. حين تصلك اضغط «وصلتني السلعة»، فيُردّ للمشتري ثمن الصفقة وتُغلق الصفقة."),
                                           QStringLiteral("The item is on its way back to you. When it arrives, press «The item reached "
                                                          "me» — the buyer gets the deal amount back and the deal closes."))
                                     : tr2(QStringLiteral("السلعة في طريق عودتها إلى البائع، ويُردّ لك ثمن الصفقة كاملًا فور وصولها إليه."),
                                           QStringLiteral("The item is on its way back to the seller, and you get the full deal amount "
                                                          "back as soon as it reaches him.")),
                        this);
    body->setObjectName(QStringLiteral("tradeInspectionReturnBody"));
    col->addWidget(body);
    if (const std::optional<QString> leg = legLine(r.returnLegStatus)) {
        QLabel* l = text(*leg, this, false, deal_page::Tone::muted);
        l->setObjectName(QStringLiteral("tradeInspectionReturnLeg"));
        col->addWidget(l);
    }
    if (r.canConfirm) {
        deal_page::Control ctl;
        ctl.key = QStringLiteral("tradeInspectionReturnConfirm");
        ctl.label = tr2(QStringLiteral("وصلتني السلعة"), QStringLiteral("The item reached me"));
        ctl.style = deal_page::Control::Style::filled;
        ctl.tone = deal_page::Tone::accent;
        // Busy keeps the button in place but disabled, so the card does not change its height
        // while the page works.
        ctl.enabled = !busy;
        QPushButton* b = button(ctl, this);
        connect(b, &QPushButton::clicked, this, [this] { ask(); });
        col->addWidget(b);
    }
}

// Confirms the arrival with the user before the callback runs, since the refund it leads to cannot
// be undone, as the text says.
QCoro::Task<void> TradeInspectionReturnCard::ask() {
    QPointer<TradeInspectionReturnCard> self(this);
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("وصلتك السلعة؟"), QStringLiteral("Did the item reach you?"));
    o.message = tr2(QStringLiteral("بتأكيدك يُردّ للمشتري ثمن الصفقة كاملًا الآن، ولا يمكن التراجع. لا تؤكّد قبل أن تكون السلعة في يدك."),
                    QStringLiteral("Confirming refunds the buyer the full deal amount now, and it cannot be undone. Do not confirm "
                                   "before the item is in your hands."));
    o.cancelLabel = tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("نعم، وصلتني"), QStringLiteral("Yes, it reached me"));
    o.accentColor = deal_page::toneColor(deal_page::Tone::accent);
    // The confirm button takes the danger colour, unlike the renew and reorder questions, which
    // use the accent for it.
    o.confirmColor = deal_page::toneColor(deal_page::Tone::danger);
    auto task = showAppConfirmDialog(this, std::move(o));
    const bool yes = co_await std::move(task);
    // Only a yes given while the card still exists goes on to the callback.
    if (!self || !yes) co_return;
    if (confirmArrival_) confirmArrival_();
}

// ---- payout

TradePayoutCard::TradePayoutCard(const TradePayout& payout, std::function<void()> openPayoutAccount, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("tradePayoutCard"));
    // deal_page decides the sentence, tone and which parts are present; the card only lays them
    // out.
    const deal_page::PayoutView v = deal_page::payout(payout);
    const QColor c = deal_page::toneColor(v.tone);
    setStyleSheet(QStringLiteral("QFrame#tradePayoutCard { border: 1px solid rgba(%1,%2,%3,128); border-radius: 14px; }")
                      .arg(c.red())
                      .arg(c.green())
                      .arg(c.blue()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->addWidget(text(tr2(QStringLiteral("ثمن صفقتك"), QStringLiteral("Your deal money")), this, true, v.tone));
    QLabel* state = text(v.sentence, this);
    state->setObjectName(QStringLiteral("tradePayoutState"));
    col->addWidget(state);
    if (v.destination) {
        auto* row = new QHBoxLayout;
        QLabel* dest = text(*v.destination, this, false, deal_page::Tone::secondary);
        // text() turns wrapping on. It is turned off here so that the destination stays on one
        // line beside the masked reference, and the stretch gives it the spare width.
        dest->setWordWrap(false);
        row->addWidget(dest, 1);
        // The reference is shown only next to a destination, so a payout without a destination
        // shows neither.
        if (!v.maskedRef.isEmpty()) {
            QLabel* masked = text(v.maskedRef, this);
            masked->setObjectName(QStringLiteral("tradePayoutMasked"));
            masked->setLayoutDirection(Qt::LeftToRight);
            // Set so that no character of the reference can be read as markup.
            masked->setTextFormat(Qt::PlainText);
            // Wrapped in a left-to-right embedding and its closing mark, so that digits and mask
            // signs keep their order when the page runs right to left.
            masked->setText(QStringLiteral("\u202A") + v.maskedRef + QStringLiteral("\u202C"));
            row->addWidget(masked);
        }
        col->addLayout(row);
    }
    if (v.fix) {
        deal_page::Control ctl;
        ctl.key = QStringLiteral("tradePayoutFix");
        ctl.label = tr2(QStringLiteral("راجع حساب استلام أموالك"), QStringLiteral("Check your payout account"));
        QPushButton* b = button(ctl, this);
        // The callback is captured by value because the card keeps no member for it and the
        // constructor's parameter ends before a click can come.
        connect(b, &QPushButton::clicked, this, [openPayoutAccount] {
            if (openPayoutAccount) openPayoutAccount();
        });
        col->addWidget(b);
    }
}

PayoutAccountSummary::PayoutAccountSummary(const PayoutAccount& account, const std::vector<PayoutWalletProvider>& providers,
                                           const std::vector<PayoutBank>& banks, std::function<void()> change, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("payoutAccountSummary"));
    const deal_page::PayoutSummaryView v = deal_page::payoutSummary(account, providers, banks);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);
    // The kind's icon in gold, its lines in a column beside it, the button under both.
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // The last icon is the fallback for all types not named here, so a new account type still gets
    // a picture.
    const QStringView kind = account.type == PayoutAccountType::mobileWallet  ? QStringView(u"smartphone")
                             : account.type == PayoutAccountType::bankAccount ? QStringView(u"account_balance")
                             : account.type == PayoutAccountType::instapay    ? QStringView(u"bolt")
                                                                              : QStringView(u"account_balance_wallet");
    auto* icon = new AppIconView(symbols::icon(kind), 24, QColor::fromRgba(BrandColors::gold), this);
    icon->setObjectName(QStringLiteral("payoutAccountTypeIcon"));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(4);
    row->addLayout(col, 1);
    outer->addLayout(row);
    col->addWidget(text(v.typeLabel, this, true, deal_page::Tone::accent));
    if (v.walletNote) col->addWidget(text(*v.walletNote, this, false, deal_page::Tone::secondary));
    if (v.institution) col->addWidget(text(*v.institution, this));
    if (v.maskedRef) {
        // The same left-to-right marks as in the payout card, for the same reason.
        QLabel* m = text(QStringLiteral("\u202A") + *v.maskedRef + QStringLiteral("\u202C"), this);
        m->setObjectName(QStringLiteral("payoutAccountMasked"));
        col->addWidget(m);
    }
    if (v.holder) col->addWidget(text(*v.holder, this, false, deal_page::Tone::secondary));
    deal_page::Control c;
    c.key = QStringLiteral("payoutAccountChangeButton");
    c.label = v.changeLabel;
    // One account type gets the add icon and the others get edit; the label beside it comes from
    // the view.
    c.icon = account.type == PayoutAccountType::corvelWallet ? QStringLiteral("add") : QStringLiteral("edit");
    QPushButton* b = button(c, this);
    connect(b, &QPushButton::clicked, this, [change] {
        if (change) change();
    });
    outer->addWidget(b);
}

// Asks two sets of builders in turn for the card under this key. A null result means the set has
// no card for it: if the first returns null and the second a widget, the second's is used, and if
// both return null the empty placeholder is. The caller therefore always gets a widget.
QWidget* buildNeighbourCard(di::ProviderContainer& container, const QString& key, const Trade& trade) {
    const DealNeighbourCards cards = container.read(dealNeighbourCardsProvider);
    // The set may carry no builder, so the function itself is tested before it is called.
    if (cards.build)
        if (QWidget* w = cards.build(container, key, trade)) return w;
    const DealNeighbourCards merchant = container.read(dealMerchantCardsProvider);
    if (merchant.build)
        if (QWidget* w = merchant.build(container, key, trade)) return w;
    return buildNeighbourCard(key);
}

// Like the function above, but with a single set of builders and a callback that lets the card
// have the deal reloaded. The callback is moved into the builder; the placeholder has no use for
// it.
QWidget* buildReloadingCard(di::ProviderContainer& container, const QString& key, const Trade& trade, std::function<void()> reloadDeal) {
    const DealReloadingCards cards = container.read(dealInspectionCardsProvider);
    if (cards.build)
        if (QWidget* w = cards.build(container, key, trade, std::move(reloadDeal))) return w;
    return buildNeighbourCard(key);
}

// Gives an empty widget that takes no room but carries the key as its object name, so the page can
// add it and look it up like a real card.
QWidget* buildNeighbourCard(const QString& key, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(key);
    w->setFixedHeight(0);
    w->hide();
    return w;
}
