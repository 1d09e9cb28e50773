/*
 * Shows a deal's archived contract, its seal and its obligations, and lets the user buy the seal
 * or confirm an obligation. load() fetches everything into home_ and ends in render(), which
 * throws the body away and builds it again from the fields, so the widgets hold no state of their
 * own. Sealing is left to a DealSealFlow, whose confirm, snack and reload steps come back to this
 * page and whose changes trigger a redraw. Actions do not edit home_ themselves; they load again
 * and show what the repository answers.
 */
#include "app/core/l10n/bidi_text.h"
#include "app/core/money/money_intents.h"
#include "app/core/money/display_formats.h"
#include "app/features/trades/presentation/deal_account/deal_settings_screens.h"
#include "app/core/widgets/drawn_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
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
#include "app/core/money/money_amount.h"
#include "app/core/observability/client_error_reporter.h"
#include "app/core/router/app_router.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/deal_account/deal_seal_flow.h"
#include "app/features/trades/presentation/deal_account/proceeds_choice_tile.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/trades/presentation/widgets/seller_card_notice.h"
#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/core/l10n/shown_numbers.h"
#include "app/platform/platform_providers.h"
#include "app/features/trades/presentation/deal_account/deal_account_parts.h"

// ---- Seal ----

DealSealScreen::DealSealScreen(di::ProviderContainer& container, QString tradeId, bool buyer, QWidget* parent)
    : QWidget(parent), container_(container), tradeId_(std::move(tradeId)), buyer_(buyer) {
    setObjectName(QStringLiteral("DealSealScreen"));
    body_ = accountFrame(this, tr2(QStringLiteral("الأرشيف والختم"), QStringLiteral("Archive & seal")));
    DealSealFlow::Steps steps;
    // The steps are called from coroutines that may still be waiting when the page closes, so they
    // hold a guarded pointer and check it first.
    QPointer<DealSealScreen> self(this);
    steps.confirm = [self](QString feeText) -> QCoro::Task<bool> {
        // A page that is gone counts as a "no", so nothing is charged.
        if (!self) co_return false;
        const QString fee = moneyRun(feeText);
        AppConfirmDialogOptions o;
        o.title = tr2(QStringLiteral("ختم العقد"), QStringLiteral("Seal the contract"));
        o.message = tr2(QStringLiteral("سيُخصم ") + fee + QStringLiteral(" من محفظتك مرّة واحدة، ولا يُسترد. هل تتابع؟"),
                        fee + QStringLiteral(" will be taken from your wallet once and is not refundable. Continue?"));
        o.cancelLabel = tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel"));
        o.confirmLabel = tr2(QStringLiteral("اختم"), QStringLiteral("Seal"));
        auto ask = showAppConfirmDialog(self, o);
        co_return co_await std::move(ask);
    };
    steps.snack = [self](const QString& t) {
        if (self) showAppSnack(self, t);
    };
    steps.reload = [self]() -> QCoro::Task<void> {
        // With the page gone there is nothing to read again, and the step simply ends.
        if (!self) co_return;
        auto load = self->load();
        co_await std::move(load);
    };
    steps.intents = container.read(moneyIntentsProvider);
    // Must exist before anything is drawn, because render() asks it whether a seal is running. As
    // a child of the page it is destroyed with it.
    flow_ = new DealSealFlow(tradeId_, DealSealFlow::over(container.read(dealSealRepositoryProvider), steps), this);
    // Redraws when a seal starts and when it ends, which is what switches the seal button off and
    // on.
    connect(flow_, &DealSealFlow::changed, this, &DealSealScreen::render);
    render();
    // Puts the first load off until control is back in the event loop, after the constructor has
    // finished. With `this` as context, the call is dropped if the page is destroyed before then.
    QTimer::singleShot(0, this, [self] {
        if (self) self->load();
    });
}

// Used for the first load, the retry button and the reload after an action. It does not set
// loading_ back to true, so a later load leaves the present body standing until the answer
// arrives. A failure keeps the old home_, but failed_ makes render() show the retry view in its
// place.
QCoro::Task<void> DealSealScreen::load() {
    QPointer<DealSealScreen> self(this);
    // A local share in the repository, so it stays alive while the coroutine waits, even if the
    // page closes.
    std::shared_ptr<DealSealRepository> repo = container_.read(dealSealRepositoryProvider);
    try {
        auto task = repo->load(tradeId_);
        DealSealHome home = co_await std::move(task);
        if (!self) co_return;
        home_ = std::move(home);
        failed_ = false;
    } catch (const DealSealException&) {
        if (!self) co_return;
        failed_ = true;
    } catch (...) {
        // Reported before the check, so an unexpected error is recorded even when the page has
        // closed in the meantime.
        ClientErrorReporter::report(std::current_exception(), QString(), ClientErrorReporter::Kind::Framework);
        if (!self) co_return;
        failed_ = true;
    }
    // Success and both kinds of failure meet here, so the spinner cannot outlast the first answer.
    loading_ = false;
    render();
}

// Draws one of three bodies: a spinner before the first answer, a retry view after a failure, or
// the full page. The first two return early, so everything below them can rely on home_ holding a
// value. It may run inside a click on one of its own buttons, which works because accountClear
// puts off their destruction.
void DealSealScreen::render() {
    accountClear(body_);
    if (loading_ && !home_) {
        auto* spinner = new QProgressBar;
        spinner->setRange(0, 0);
        body_->addWidget(spinner);
        return;
    }
    if (failed_ || !home_) {
        body_->addWidget(tradeLabel(tr2(QStringLiteral("تعذّر التحميل. اسحب للأسفل لإعادة المحاولة."), QStringLiteral("Could not load. Pull down to retry."))));
        auto* retry = new QPushButton();
        symbols::setGlyph(retry, u"refresh", 20);
        connect(retry, &QPushButton::clicked, this, [this] { load(); });
        body_->addWidget(retry);
        return;
    }
    const DealSealHome& h = *home_;
    // The time is made local before the day is taken from it: 23:30 UTC is already the next day
    // where clocks run two hours ahead. A missing time gives a dash, so callers can pass the
    // optional as it is.
    const auto date = [](const std::optional<QDateTime>& t) {
        return t ? shown::Locale(RuntimeLocalizations::isEnglish() ? QLocale::English : QLocale::Arabic).toString(t->toLocalTime().date(), QStringLiteral("ddd, MMM d"))
                 : QStringLiteral("—");
    };
    body_->addWidget(tradeLabel(tr2(QStringLiteral("أرشيف العقد"), QStringLiteral("Contract archive")), true));
    // Three outcomes: no archive yet, an archive whose fingerprint still matches, and one whose
    // fingerprint changed. The details below follow in both archived cases, so the user can still
    // read the hash next to a warning.
    if (!h.archive) {
        body_->addWidget(tradeLabel(tr2(QStringLiteral("لم يُؤرشف عقد هذه الصفقة بعد. يُؤرشف خلال دقيقة من إنشائها."),
                                          QStringLiteral("This deal's contract is not archived yet. It is archived within a minute of creation.")),
                                      false, "#A8B0C0"));
    } else {
        body_->addWidget(h.archive->intact ? tradeLabel(tr2(QStringLiteral("العقد سليم: بصمته لم تتغيّر"), QStringLiteral("The contract is intact: its fingerprint has not changed")), true, "#AF8B3A")
                                           : tradeLabel(tr2(QStringLiteral("تنبيه: بصمة العقد تغيّرت — تواصل مع CorvelPay فورًا"), QStringLiteral("Warning: the contract's fingerprint changed — contact Corvel now")), true, "#E26B6B"));
        body_->addWidget(tradeLabel(tr2(QStringLiteral("النسخة: "), QStringLiteral("Version: ")) + QString::number(h.archive->version)));
        body_->addWidget(tradeLabel(tr2(QStringLiteral("حُفظت: "), QStringLiteral("Saved: ")) + date(h.archive->archivedAt)));
        body_->addWidget(tradeLabel(tr2(QStringLiteral("البصمة الرقمية"), QStringLiteral("Digital fingerprint")), false, "#A8B0C0"));
        QLabel* hash = tradeLabel(h.archive->contentHash);
        hash->setObjectName(QStringLiteral("sealContentHash"));
        hash->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Qt mirrors AlignLeft in a right-to-left widget, so the direction is fixed as well;
        // otherwise the hash would sit on the right of an Arabic page.
        hash->setLayoutDirection(Qt::LeftToRight);
        hash->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        hash->setFont(accountMonospace(hash->font()));
        body_->addWidget(hash);
        // A single version is already described above, so the history starts at two.
        if (h.versions.size() > 1) {
            body_->addWidget(tradeLabel(tr2(QStringLiteral("تاريخ العقد (") + QString::number(h.versions.size()) + QStringLiteral(" نسخ)"),
                                              QStringLiteral("Contract history (") + QString::number(h.versions.size()) + QStringLiteral(" versions)"))));
            // The heading and moreRowsLabel get the full count, while the loop walks just the rows
            // drawnRows hands back. moreRowsLabel can return null, and then no closing line is
            // added.
            for (const ArchiveVersion& v : drawnRows(h.versions))
            {
                // The tampered mark is drawn from the icon set; a reader hears it once, as a word.
                const QString line = sealVersionLine(v.version, date(v.archivedAt), v.tampered);
                QLabel* label = tradeLabel(QString());
                // The text set next contains icon markup, so the format is fixed to rich text and
                // not left to detection. The accessible name carries the same line in plain words.
                label->setTextFormat(Qt::RichText);
                label->setText(symbols::signsAsIcons(line, layoutDirection()));
                label->setAccessibleName(sealVersionSpoken(v.version, date(v.archivedAt), v.tampered));
                body_->addWidget(label);
            }
            if (QLabel* more = moreRowsLabel(std::size(h.versions))) body_->addWidget(more);
        }
    }
    if (!h.seal) {
        body_->addWidget(tradeLabel(tr2(QStringLiteral("ختم CorvelPay الرسمي"), QStringLiteral("Corvel's official seal")), true));
        body_->addWidget(tradeLabel(tr2(QStringLiteral("اختم العقد فيصير له رقم ختم يستطيع أيّ أحد التحقّق منه على موقع CorvelPay، ليعرف أنّ العقد أصليّ وأنّ المال محجوز. يُدفع الرسم من محفظتك مرّة واحدة ولا يُسترد."),
                                          QStringLiteral("Seal the contract and it gets a seal number anyone can verify on Corvel's site — that the contract is genuine and the money is held. The fee is paid once from your wallet and is not refundable.")),
                                      false, "#A8B0C0"));
        auto* seal = new QPushButton(tr2(QStringLiteral("اختم العقد"), QStringLiteral("Seal the contract")));
        seal->setObjectName(QStringLiteral("sealIssue"));
        // Needs an archived contract and an idle flow. Since a change of the busy flag redraws the
        // page, this is worked out again at the start and at the end of a seal.
        seal->setEnabled(!flow_->busy() && h.archive.has_value());
        // The returned task is dropped on purpose of the signal's form: the coroutine goes on by
        // itself, and seal() turns its failures into messages, so there is no result to wait for
        // here.
        connect(seal, &QPushButton::clicked, this, [this] { flow_->seal(); });
        body_->addWidget(seal);
    } else {
        const DealSeal& s = *h.seal;
        body_->addWidget(tradeLabel(tr2(QStringLiteral("العقد مختوم"), QStringLiteral("The contract is sealed")), true));
        QLabel* number = tradeLabel(s.sealNumber, true);
        number->setObjectName(QStringLiteral("sealNumber"));
        number->setTextInteractionFlags(Qt::TextSelectableByMouse);
        body_->addWidget(number);
        body_->addWidget(tradeLabel(tr2(QStringLiteral("الحالة: "), QStringLiteral("Status: ")) + deal_account::sealStatusLabel(s.status)));
        body_->addWidget(tradeLabel(tr2(QStringLiteral("خُتم: "), QStringLiteral("Sealed: ")) + date(s.issuedAt)));
        // No charge recorded means no fee line at all; a charge that does not parse as a whole
        // number gets a line with a dash.
        if (s.feeCharged) {
            const auto fee = parseDecimalInteger(*s.feeCharged);
            body_->addWidget(tradeLabel(tr2(QStringLiteral("الرسم: "), QStringLiteral("Fee: ")) +
                                          (fee ? displayMoney(*fee) : QStringLiteral("—"))));
        }
        if (s.legalStatement) body_->addWidget(tradeLabel(*s.legalStatement));
        // Optional like the legal statement, and laid out left to right for the same reason as the
        // fingerprint above.
        if (s.chainHash) {
            QLabel* chain = tradeLabel(*s.chainHash, false, "#8C95A7");
            chain->setTextInteractionFlags(Qt::TextSelectableByMouse);
            chain->setLayoutDirection(Qt::LeftToRight);
            chain->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            chain->setFont(accountMonospace(chain->font()));
            body_->addWidget(chain);
        }
        QLabel* linkNote = tradeLabel(tr2(QStringLiteral("أرسل رابط التحقّق لمن تريد: يرى أنّ الختم أصليّ وحال المال، ولا يرى اسمك ولا المبلغ."),
                                            QStringLiteral("Send the verification link to anyone: they see the seal is genuine and where the money stands — not your name or the amount.")),
                                        false, "#A8B0C0");
        linkNote->setObjectName(QStringLiteral("sealVerificationNote"));
        body_->addWidget(linkNote);
        auto* row = new QHBoxLayout;
        auto* copy = new QPushButton(tr2(QStringLiteral("انسخ رابط التحقّق"), QStringLiteral("Copy verification link")));
        // Copied for the click handlers, because `s` refers into home_ and a later load replaces
        // what is there.
        const QString url = s.verificationUrl, number2 = s.sealNumber;
        std::shared_ptr<platform::ClipboardService> clipboard = container_.read(platform::clipboardServiceProvider);
        std::shared_ptr<platform::ShareService> share = container_.read(platform::shareServiceProvider);
        connect(copy, &QPushButton::clicked, this, [this, clipboard, url] {
            clipboard->setText(url);
            showAppSnack(this, tr2(QStringLiteral("نُسخ الرابط"), QStringLiteral("Link copied")));
        });
        auto* shareButton = new QPushButton(tr2(QStringLiteral("شارك"), QStringLiteral("Share")));
        connect(shareButton, &QPushButton::clicked, this, [this, share, url, number2] {
            share->shareText(this, tr2(QStringLiteral("صفقتي على CorvelPay مختومة برقم ") + number2 + QStringLiteral(". تحقّق منها هنا: ") + url,
                                       QStringLiteral("My deal on Corvel Pay is sealed with number ") + number2 + QStringLiteral(". Verify it here: ") + url));
        });
        row->addWidget(copy);
        row->addWidget(shareButton);
        // Wrapped in a widget because accountClear and accountShowAll deal with widgets only; a
        // bare layout would leave its two buttons behind at the next redraw.
        auto* rowBox = new QWidget;
        rowBox->setLayout(row);
        body_->addWidget(rowBox);
    }
    // Shown whether or not the contract is sealed, and left out entirely when the list is empty.
    if (!h.obligations.empty()) {
        body_->addWidget(tradeLabel(tr2(QStringLiteral("التزامات العقد"), QStringLiteral("Contract obligations")), true));
        for (const DealObligation& o : drawnRows(h.obligations)) {
            // Looks only at this user's side. For a buyer with confirmedByPayer false and
            // confirmedByBeneficiary true, the button is still offered, because the other party's
            // confirmation does not stand in for their own.
            const bool mine = buyer_ ? o.confirmedByPayer : o.confirmedByBeneficiary;
            body_->addWidget(tradeLabel(o.title + QStringLiteral(" — ") + date(o.dueAt)));
            if (mine) {
                body_->addWidget(tradeLabel(tr2(QStringLiteral("أكّدتَه"), QStringLiteral("Confirmed")), false, "#4DD2B5"));
            } else {
                auto* b = new QPushButton(tr2(QStringLiteral("أكّد التنفيذ"), QStringLiteral("Confirm done")));
                // The id keeps the names of several confirm buttons apart.
                b->setObjectName(QStringLiteral("sealConfirm_") + o.id);
                // The handler runs after this loop is over, so it takes the id by value and not
                // through `o`.
                const QString id = o.id;
                connect(b, &QPushButton::clicked, this, [this, id] { confirmObligation(id); });
                body_->addWidget(b);
            }
        }
        if (QLabel* more = moreRowsLabel(std::size(h.obligations))) body_->addWidget(more);
    }
    // Takes up the spare height at the bottom, so a short page keeps its rows together at the top.
    body_->addStretch();
    accountShowAll(body_);
}

// The id comes by value, so it lives in the coroutine and survives the removal of the button that
// supplied it. buyer_ tells the repository which side is confirming and is read before the wait,
// while the page is certain to exist.
QCoro::Task<void> DealSealScreen::confirmObligation(QString id) {
    QPointer<DealSealScreen> self(this);
    std::shared_ptr<DealSealRepository> repo = container_.read(dealSealRepositoryProvider);
    try {
        auto task = repo->confirmObligation(id, buyer_);
        co_await std::move(task);
        // The row changes only once the new data has arrived. load() handles its own failures, so
        // its task is not awaited here.
        if (self) load();
    } catch (const DealSealException&) {
        // A refusal and an unexpected error show the same text; the difference is that only the
        // latter is reported.
        if (self) showAppSnack(this, tr2(QStringLiteral("تعذّر التنفيذ. حاول مرة أخرى."), QStringLiteral("Could not complete it. Try again.")));
    } catch (...) {
        ClientErrorReporter::report(std::current_exception(), QString(), ClientErrorReporter::Kind::Framework);
        if (self) showAppSnack(this, tr2(QStringLiteral("تعذّر التنفيذ. حاول مرة أخرى."), QStringLiteral("Could not complete it. Try again.")));
    }
}
