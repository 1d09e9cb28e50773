/*
 * Draws the cash point's home from two loaded values, the point's state and its current shift, and
 * runs the actions that change them. A change in either value, or in the active workspace, leads
 * through scheduleRebuild() to rebuild(), which reads the providers afresh and picks the loaded
 * page, an error message or a placeholder. The actions are coroutines that may outlast the screen,
 * so they hold guards and invalidate providers when they finish; the bindings then bring the new
 * values back to the screen.
 */
#include "app/features/cashpoint/presentation/ccash_home_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_point_rules.h"
#include "app/features/cashpoint/presentation/ccash_open_point_sheet.h"
#include "app/features/cashpoint/presentation/ccash_shift_detail.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/core/di/live_container.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

using namespace ccash;

namespace {

// Colour, text and icon test the same states in the same order, active, then paused, then not
// ready, so a new state has to be added to all three. The frame is returned without a parent and
// gets one from the layout it is added to.
QWidget* homeBanner(const CcashState& s) {
    const QColor tint = QColor::fromRgba(s.isActive() ? ccash_ui::kSuccess : ccash_ui::kWarning);
    const QString label = s.isActive()   ? tr2(QStringLiteral("نقطتك تعمل"), QStringLiteral("Your point is live"))
                          : s.isPaused() ? tr2(QStringLiteral("نقطتك متوقّفة مؤقّتًا"), QStringLiteral("Your point is paused"))
                                         : tr2(QStringLiteral("نقطتك غير مكتملة بعد"), QStringLiteral("Your point is not ready yet"));
    const char16_t* icon = s.isActive() ? u"check_circle" : s.isPaused() ? u"pause_circle" : u"error_outline";
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("ccashStateBanner"));
    QColor fill = tint;
    fill.setAlphaF(0.12);
    QColor border = tint;
    border.setAlphaF(0.5);
    // The id selector keeps fill and border on the frame itself; a rule without it would also
    // reach the labels inside. HexArgb is needed because the plain colour name drops the alpha,
    // which would make the tint opaque.
    box->setStyleSheet(QStringLiteral("#ccashStateBanner{background:%1;border:1px solid %2;border-radius:14px;}")
                           .arg(fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    auto* glyph = new QLabel;
    symbols::setGlyph(glyph, icon, 22);
    glyph->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(tint.name()));
    row->addWidget(glyph);
    AppText* text = ccash_ui::text(label, 15, 700, 2, tint);
    text->setObjectName(QStringLiteral("ccashStateText"));
    row->addWidget(text, 1);
    return box;
}

}  // namespace

CcashHomeScreen::CcashHomeScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("ccashHomeScreen"));
    auto* content = new QWidget;
    slot_ = new QVBoxLayout(content);
    slot_->setContentsMargins(0, 0, 0, 0);
    // Also F5 (a second shortcut of its own would make the key ambiguous, and it would do nothing).
    QToolButton* again = workspace_ui::refreshAction(this, QStringLiteral("ccashHomeRefresh"), [this] { refresh(); });
    WorkspaceScaffoldOptions o;
    o.title = tr2(QStringLiteral("نقطتي"), QStringLiteral("My point"));
    o.body = content;
    o.actions = {again};
    o.currentKey = QStringLiteral("ccash.home");
    auto* frame = new WorkspaceScaffold(c, std::move(o));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // The callbacks ignore the value they are given. rebuild() reads every provider it needs
    // itself, so one pass sees the latest of them all, whichever changed.
    di::bindTo<di::AsyncValue<CcashState>>(bindings_, c, ccashStateProvider, [this](const auto&) { scheduleRebuild(); });
    di::bindTo<di::AsyncValue<std::optional<CcashShift>>>(bindings_, c, ccashCurrentShiftProvider, [this](const auto&) { scheduleRebuild(); });
    di::bindTo<std::optional<DomainWorkspace>>(bindings_, c, activeWorkspaceProvider, [this](const auto&) { scheduleRebuild(); });
    // Called directly and not through the timer, so the screen has a body as soon as it is
    // constructed.
    rebuild();
}

// Nothing is drawn here: the invalidated providers report their new values through the bindings.
void CcashHomeScreen::refresh() {
    container_->invalidate(ccashStateProvider);
    container_->invalidate(ccashCurrentShiftProvider);
}

// Joins changes that arrive in the same turn of the event loop. When refresh() makes both
// providers change, the first call arms a zero timer and the second returns at once, so there is
// one rebuild instead of two. The timer has this screen as its context and does not fire after the
// screen is destroyed.
void CcashHomeScreen::scheduleRebuild() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before rebuild(), so a change reported during the rebuild arms a new timer
        // instead of being lost.
        pending_ = false;
        rebuild();
    });
}

// body_ is the widget now on show: page_, a message or placeholder, or null. page_ is treated
// apart from the others because it outlives its turn as the body, whereas they are replaced for
// good.
void CcashHomeScreen::rebuild() {
    di::ProviderContainer& c = *container_;
    const di::AsyncValue<CcashState>& state = c.read(ccashStateProvider);
    QWidget* next = nullptr;
    // Old data stays on the page during a plain reload and also after a reload that failed. Data,
    // error and loading together, as when a failed load is tried again, match neither this branch
    // nor the error branch, and end at the placeholder.
    if (state.hasData() && !(state.isLoading() && state.hasError())) {
        // A reference into the provider's value, good for this pass only; the closures below
        // therefore capture the guarded screen and not `s`.
        const CcashState& s = *state.data();
        // The page and its quick actions are made once; only what stands above them is new.
        if (!page_) {
            QVBoxLayout* column = nullptr;
            page_ = workspace_ui::scrollPage(&column);
            column->setContentsMargins(16, 16, 16, 96);
            column_ = column;
            // There may be no quick actions to offer, in which case the result is null and the
            // column holds just the stretch.
            if (QWidget* quick = WorkspaceQuickActions::ofActive(c, 24)) column->addWidget(quick);
            column->addStretch(1);
        }
        auto* content = new QWidget;
        auto* col = new QVBoxLayout(content);
        col->setContentsMargins(0, 0, 0, 0);
        // The nested column copies the page's spacing, so its panels stand as far apart as the
        // page's own items.
        col->setSpacing(column_->spacing());
        col->addWidget(homeBanner(s));
        // `named` decides whether there is a code to show at all, while `live` feeds the last
        // checklist row; a point can have the first without the second.
        const PosterReadiness poster = posterReadiness(s);
        if (poster.named) {
            auto* code = new DomainPanel(tr2(QStringLiteral("رمز الدفع"), QStringLiteral("Payment code")));
            code->body()->addWidget(ccash_ui::text(tr2(QStringLiteral("اعرضه على زبونك، أو أرسله له، أو اطبعه وعلّقه على المنضدة."),
                                                       QStringLiteral("Show it to your customer, send it to them, or print it for your counter.")),
                                                   13, 400, 3, domain_look::textSecondary()));
            auto* show = new GoldCtaButton(tr2(QStringLiteral("اعرض الرمز"), QStringLiteral("Show the code")), [this] {
                workspace_ui::pushNamed(*container_, QStringLiteral("ccash-point"));
            });
            show->setObjectName(QStringLiteral("ccashOpenCode"));
            code->body()->addWidget(show);
            col->addWidget(code);
        }
        auto* list = new DomainPanel(tr2(QStringLiteral("ما تبقّى لتشغيل نقطتك"), QStringLiteral("What is left to go live")));
        list->setObjectName(QStringLiteral("ccashChecklist"));
        QPointer<CcashHomeScreen> self = this;
        // The options are positional: label, done, optional, fix label, fix action, explanation.
        // The optional flag is true for the wallet group and the virtual account, which do not
        // hold the point back.
        DomainCheckRow::Options profile{tr2(QStringLiteral("بيانات النقطة"), QStringLiteral("Point details")), s.hasProfile, false,
                                        tr2(QStringLiteral("افتح النقطة"), QStringLiteral("Open the point")),
                                        [self] {
                                            if (!self) return;
                                            // A QCoro task starts at once and runs on when its
                                            // handle is destroyed, so letting `t` go at the end of
                                            // the lambda does not cancel the sheet.
                                            auto t = self->openPoint();
                                            Q_UNUSED(t);
                                        },
                                        tr2(QStringLiteral("بلا هذا لا يعمل شيءٌ في المجال: لا رمز ولا ملصق ولا رابط دفع."),
                                            QStringLiteral("Without this nothing in the domain works: no code, no poster, no payment link."))};
        DomainCheckRow::Options group{tr2(QStringLiteral("مجموعة المحافظ"), QStringLiteral("Wallet group")), s.hasWalletGroup, true, std::nullopt, {},
                                      tr2(QStringLiteral("تنظيمٌ اختياريّ لمحافظك — لا يمنع التحصيل."),
                                          QStringLiteral("An optional way to organise your wallets - it does not block collection."))};
        DomainCheckRow::Options wallet{tr2(QStringLiteral("محفظة قادرة على التحصيل"), QStringLiteral("A wallet that can collect")), s.hasActiveWallet, false,
                                       tr2(QStringLiteral("افتح محافظي"), QStringLiteral("Open my wallets")),
                                       [self] {
                                           if (self) workspace_ui::pushNamed(*self->container_, QStringLiteral("ccash-wallets"));
                                       },
                                       tr2(QStringLiteral("محفظةٌ واحدةٌ غير موقوفة تكفي ليهبط فيها المال."),
                                           QStringLiteral("One wallet that is not paused is enough for money to land."))};
        DomainCheckRow::Options viban{tr2(QStringLiteral("حساب بنكي افتراضي (مُستحسن)"), QStringLiteral("Virtual bank account (recommended)")), s.hasViban,
                                      true, std::nullopt, {},
                                      tr2(QStringLiteral("حسابٌ بنكيٌّ افتراضيّ يستقبل ما يفيض عن محافظك."),
                                          QStringLiteral("A virtual bank account that receives what overflows your wallets."))};
        // Has no fix of its own, because the code goes live as a result of the point and wallet
        // rows being done.
        DomainCheckRow::Options qr{tr2(QStringLiteral("كود الدفع يعمل"), QStringLiteral("Payment code is live")), poster.live, false, std::nullopt, {},
                                   tr2(QStringLiteral("يعمل تلقائيًّا بعد فتح النقطة ووجود محفظة."),
                                       QStringLiteral("Works automatically once the point is open and a wallet exists."))};
        for (const DomainCheckRow::Options& o : {profile, group, wallet, viban, qr}) list->body()->addWidget(new DomainCheckRow(o));
        col->addWidget(list);
        const di::AsyncValue<std::optional<CcashShift>>& shift = c.read(ccashCurrentShiftProvider);
        // Two layers are read here. The outer value says whether the answer has arrived; the
        // optional inside it is empty when there is no current shift, and shiftPanel() takes that
        // as a normal case. On a first load or a failure the panel is left out and the checklist
        // still shows.
        if (shift.hasData() && !shift.hasError()) col->addWidget(shiftPanel(*shift.data()));
        workspace_ui::replaceAt(column_, content_, content);
        // With the page already on show, swapping the content was all there was to do, and the
        // scroll area stays as it was. Going on would hide and delete the kept page.
        if (body_ == page_) return;
        if (body_) {
            // deleteLater() acts only when control returns to the event loop, so the old widget is
            // hidden now to keep both from showing together.
            body_->hide();
            body_->deleteLater();
        }
        body_ = page_;
        // The page stays in the slot while hidden, so it is added the first time only; indexOf()
        // gives -1 for a widget that is not there.
        if (slot_->indexOf(page_) < 0) slot_->addWidget(page_, 1);
        workspace_ui::showWithParent(page_);
        return;
    } else if (state.hasError() && !state.isLoading()) {
        // Retrying needs the container and nothing of the screen, so the container pointer is all
        // that is captured.
        di::ProviderContainer* cp = container_;
        next = new DomainMessage(ccash_ui::loadFailedText(), [cp] { cp->invalidate(ccashStateProvider); }, QStringLiteral("cloud_off"));
        next->setObjectName(QStringLiteral("ccashHomeError"));
    } else {
        next = ccash_ui::text(QStringLiteral("…"), 16, 400, 1, domain_look::textMuted());
        static_cast<AppText*>(next)->setAlignment(Qt::AlignCenter);
    }
    if (body_ == page_ && page_) {
        // The page is kept for the next load: hidden, not deleted.
        page_->hide();
        // With body_ null, replaceIn() below has no old widget to take away, and the hidden page
        // keeps its place in the slot.
        body_ = nullptr;
    }
    workspace_ui::replaceIn(slot_, body_, next);
}

// Builds a new panel on each pass. A shift that is present but no longer open is treated like no
// shift at all: the title says none is open and the button offers to start one.
QWidget* CcashHomeScreen::shiftPanel(const std::optional<CcashShift>& shift) {
    const bool open = shift && shift->isOpen();
    auto* panel = new DomainPanel(open ? tr2(QStringLiteral("وردية مفتوحة"), QStringLiteral("Shift open"))
                                       : tr2(QStringLiteral("لا توجد وردية مفتوحة"), QStringLiteral("No shift is open")));
    panel->setObjectName(QStringLiteral("ccashShiftPanel"));
    if (open && shift->openingCashMinor)
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("نقد الافتتاح"), QStringLiteral("Opening cash")), moneyFromMinor(shift->openingCashMinor)));
    panel->body()->addSpacing(8);
    QPointer<CcashHomeScreen> self = this;
    if (open) {
        auto* close = new IconLabelButton(u"stop_circle", tr2(QStringLiteral("أغلق الوردية"), QStringLiteral("Close the shift")));
        close->setObjectName(QStringLiteral("ccashCloseShift"));
        close->setMinimumHeight(44);
        // Beside the gold "show the code": its quiet companion.
        styleAsGoldOutlineButton(close);
        // Closing names the shift by its id, so without one the button is shown but cannot be
        // pressed.
        close->setEnabled(!shift->id.isEmpty());
        // Copied, because `shift` refers to provider data that may be replaced before the click.
        const QString id = shift->id;
        connect(close, &QPushButton::clicked, this, [self, id] {
            if (!self) return;
            auto t = self->closeShift(id);
            Q_UNUSED(t);
        });
        panel->body()->addWidget(close);
    } else {
        auto* start = new GoldCtaButton(tr2(QStringLiteral("افتح وردية"), QStringLiteral("Open a shift")));
        start->setObjectName(QStringLiteral("ccashOpenShift"));
        // Held while the request runs, so a second press opens no second shift.
        ccash_ui::setBusy(start, opening_, [self] {
            if (!self) return;
            auto t = self->openShift();
            Q_UNUSED(t);
        });
        panel->body()->addWidget(start);
    }
    return panel;
}

// Takes everything it needs after the request, the window, the container guard, the texts and the
// repository, before suspending, since the screen may be closed in the meantime.
QCoro::Task<> CcashHomeScreen::openShift() {
    // Covers a press that arrives before the button has been redrawn as busy.
    if (opening_) co_return;
    QPointer<CcashHomeScreen> self = this;
    QPointer<QWidget> window = this->window();
    const di::LiveContainer c(container_);
    const QString language = ccash_ui::languageCode();
    const QString done = tr2(QStringLiteral("تمّ"), QStringLiteral("Done"));
    const QString failed = tr2(QStringLiteral("تعذّر تنفيذ الطلب"), QStringLiteral("That did not go through"));
    std::shared_ptr<CcashRepository> repo = c.get()->read(ccashRepositoryProvider);
    // The button takes its busy look from opening_ at the moment the panel is built, so the flag
    // has to be raised before the rebuild.
    opening_ = true;
    rebuild();
    // Empty means success. A failure holds the server's own wording when there is one for the
    // error, else the general text.
    std::optional<QString> failure;
    try {
        auto t = repo->openShift();
        co_await std::move(t);
    } catch (...) {
        failure = ServerRefusals::forError(std::current_exception(), language).value_or(failed);
    }
    // Lowered before anything is redrawn; otherwise the next panel would still be built busy.
    if (self) self->opening_ = false;
    if (!failure) {
        // No rebuild by hand here: the reloaded shift arrives through the binding. After a failure
        // no provider changes, so the branch below must rebuild itself to release the button.
        c.invalidate(ccashCurrentShiftProvider, ccashShiftsProvider);
    } else if (self) {
        self->rebuild();
    }
    // The window, not the screen, carries the message, so the outcome is still told after the user
    // has moved to another page.
    if (window) showAppSnack(window, failure.value_or(done));
}

// Reloads only when the sheet answers that the point was opened; dismissing it changes nothing.
// After the wait only the container guard is used, so the screen may be gone by then.
QCoro::Task<> CcashHomeScreen::openPoint() {
    QPointer<CcashHomeScreen> self = this;
    const di::LiveContainer c(container_);
    auto t = openPointSheet(this, *c.get());
    const bool opened = co_await std::move(t);
    if (!opened) co_return;
    c.invalidate(ccashStateProvider, ccashCurrentShiftProvider);
}

// Does not look at how the sheet ended: even a dismissed one is followed by a reload. The id is
// taken by value so that it lives in the coroutine frame for the whole wait.
QCoro::Task<> CcashHomeScreen::closeShift(QString shiftId) {
    const di::LiveContainer c(container_);
    auto t = openCloseShiftSheet(this, *c.get(), shiftId);
    co_await std::move(t);
    c.invalidate(ccashCurrentShiftProvider, ccashShiftsProvider);
}
