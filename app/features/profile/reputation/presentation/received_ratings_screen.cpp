/*
 * Shows a seller the ratings received for their store and lets them appeal one through a dialog.
 * refresh() is the single way in for data: it draws the loading view, waits for the repository,
 * then has show() rebuild the whole content area as an error, an empty message or a column of
 * cards. The free functions at the top turn a rating, an appeal or an exception into text. A
 * card's appeal button starts openAppeal(), which waits for the dialog, submits, and ends in
 * another refresh(). Both coroutines can outlive the screen, so after a wait they check a QPointer
 * before touching members.
 */
#include "app/features/profile/reputation/presentation/received_ratings_screen.h"
#include "app/core/theme/app_palette.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/widgets/app_spinner.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/queued_result.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/flow_layout.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/profile/reputation/data/seller_rating_repository.h"
#include "app/features/profile/reputation/presentation/reputation_widgets.h"

namespace {
// These literals are unsigned, so they pick the QRgb constructor of QColor, which ignores the
// alpha byte: the colours are opaque whatever the first two hex digits say. Translucent versions
// are built separately where a tint is needed.
const QColor kRecvAmber(0xFFE59B47);
const QColor kRecvGreen(0xFF4DD2B5);
const QColor kRecvRed(0xFFE26B6B);
const QColor kRecvMuted(0xFF8A93A6);
const QColor kRecvLight(0xFFF2EEE6);
const QColor kRecvGold(0xFFD4B074);
}  // namespace

// The risk status is tested before the publish flag, so the order of the checks matters: a rating
// under REVIEW that is still published reads as under review in amber, not as "Published" in
// green. A risk status not named here falls through to the plain published or hidden pair.
ReceivedRatingStatus receivedRatingStatus(const SellerReceivedRating& r) {
    const QString& risk = r.rating.riskStatus;
    if (risk == u"REVIEW") return {tr2(QStringLiteral("قيد فحص التلاعب"), QStringLiteral("Manipulation review in progress")), kRecvAmber};
    if (risk == u"CONFIRMED_MANIPULATION")
        return {tr2(QStringLiteral("محجوب بعد الفحص"), QStringLiteral("Hidden after review")), r.isPublished ? kRecvGreen : kRecvRed};
    if (r.isPublished) return {tr2(QStringLiteral("منشور"), QStringLiteral("Published")), kRecvGreen};
    return {tr2(QStringLiteral("غير ظاهر"), QStringLiteral("Hidden")), kRecvRed};
}

// An unknown status gives nullopt rather than raw server text. The card then shows neither this
// line nor the reviewer's note, though its button still counts the rating as appealed.
std::optional<QString> receivedRatingAppealLine(const SellerRatingAppeal& a) {
    if (a.status == u"PENDING") return tr2(QStringLiteral("الاعتراض قيد المراجعة"), QStringLiteral("Appeal under review"));
    if (a.status == u"ACCEPTED") return tr2(QStringLiteral("قُبل الاعتراض"), QStringLiteral("Appeal accepted"));
    if (a.status == u"REJECTED") return tr2(QStringLiteral("رُفض الاعتراض"), QStringLiteral("Appeal rejected"));
    return std::nullopt;
}

// Length is measured after trimming, and empty is allowed because details are optional. "  abc  "
// trims to 3 and is refused, three spaces trim to 0 and pass, and ten letters pass.
std::optional<QString> appealDetailsProblem(const QString& details) {
    const qsizetype n = details.trimmed().size();
    if (n >= 1 && n <= 9)
        return tr2(QStringLiteral("أضف عشرة أحرف على الأقل أو اترك التفاصيل فارغة"), QStringLiteral("Enter at least ten characters or leave the details empty"));
    return std::nullopt;
}

// Needs a non-null exception pointer, as rethrowing a null one is undefined; the caller passes
// std::current_exception() from inside its catch block. Rethrowing lets the catch clauses sort the
// error by type, and whatever has no wording of its own ends in the general fallback.
QString appealFailureText(std::exception_ptr error) {
    const QString fallback = tr2(QStringLiteral("تعذر إرسال الاعتراض الآن"), QStringLiteral("Could not submit the appeal right now"));
    try {
        std::rethrow_exception(error);
    } catch (const SellerRatingException& e) {
        if (e.code() == u"APPEAL_ALREADY_SUBMITTED")
            return tr2(QStringLiteral("سبق إرسال اعتراض على هذا التقييم"), QStringLiteral("An appeal was already submitted for this rating"));
        if (e.code() == u"RATING_NOT_PARTICIPANT")
            return tr2(QStringLiteral("الاعتراض متاح للبائع صاحب التقييم فقط"), QStringLiteral("Only the seller who received the rating can appeal it"));
        return fallback;
    } catch (const std::exception& e) {
        // Errors other than rating refusals may still carry a known server refusal, looked up in
        // the current app language. With no match the fallback text is used.
        return ServerRefusals::forError(e, RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar")).value_or(fallback);
    } catch (...) {
        return fallback;
    }
}

SellerReceivedRatingsScreen::SellerReceivedRatingsScreen(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    body_ = rep_ui::page(this, QStringLiteral("sellerReceivedRatingsScreen"), tr2(QStringLiteral("تقييمات متجري"), QStringLiteral("My Store Ratings")));
    // The desktop's pull-to-refresh: a button beside the title, and F5.
    if (QLayoutItem* titleItem = body_->count() > 0 ? body_->takeAt(0) : nullptr) {
        // The page's title is taken out of the body layout and put in a row with the reload
        // button. That row goes back in at index 0, so it stays above the content that show()
        // appends.
        auto* head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 0, 0);
        if (QWidget* title = titleItem->widget()) head->addWidget(title, 1);
        // Deleting the layout item frees only the wrapper. The title widget belongs to its parent
        // and lives on in the new row, but it has to be read from the item before this line.
        delete titleItem;
        auto* reload = new QToolButton(this);
        reload->setObjectName(QStringLiteral("receivedRatingsReload"));
        const QString label = tr2(QStringLiteral("تحديث"), QStringLiteral("Refresh"));
        reload->setToolTip(label);
        reload->setAccessibleName(label);
        reload->setAutoRaise(true);
        symbols::setGlyph(reload, u"refresh", 20);
        connect(reload, &QToolButton::clicked, this, [this] { refresh(); });
        head->addWidget(reload);
        body_->insertLayout(0, head);
    }
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, [this] { refresh(); });
    // The returned task is dropped on purpose: a QCoro task starts at once and goes on without its
    // handle. The loading view is therefore already built when the constructor returns.
    refresh();
}

QCoro::Task<void> SellerReceivedRatingsScreen::refresh() {
    // Each call takes a new number, and only the newest may draw its result. If F5 is pressed
    // while request 1 is running, generation_ becomes 2, and the answer to request 1 is dropped
    // when it arrives, even if it comes last.
    const quint64 mine = ++generation_;
    QPointer<SellerReceivedRatingsScreen> self(this);
    show(std::nullopt, true);
    std::optional<SellerReceivedRatingsPage> page;
    bool failed = false;
    try {
        auto task = container_.read(sellerRatingRepositoryProvider)->fetchMyReceivedRatings();
        page = co_await std::move(task);
    } catch (...) {
        // The failure is only noted here, so that success and failure both pass the same check for
        // a stale or destroyed screen before anything is drawn.
        failed = true;
    }
    // self must be tested first: generation_ is a member, and reading it after the screen is gone
    // would touch freed memory.
    if (!self || mine != generation_) co_return;
    // A missing page with loading off means failure to show(). Success therefore hands over a page
    // even when it holds no ratings, which gives the empty message instead of the retry one.
    if (failed) show(std::nullopt, false);
    else show(page ? page : SellerReceivedRatingsPage{}, false);
}

// Rebuilds the content area from nothing on each call. The states are tested in order: loading
// wins over any page, then a missing page means the load failed, then an empty list, then the
// cards.
void SellerReceivedRatingsScreen::show(const std::optional<SellerReceivedRatingsPage>& page, bool loading) {
    if (content_) {
        // The old content is hidden now but deleted later, because the click that led here may
        // come from a retry button inside it, and that button must survive until its signal
        // handler returns. Without the hide, old and new content would both show until then.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto empty = [&](const char* icon, const QString& text, const QString& button, const char* key) {
        col->addWidget(rep_ui::message(content_, QString::fromLatin1(icon), text, QStringLiteral("receivedRatingsMessage"), button,
                                       QString::fromLatin1(key), [this] { refresh(); }));
    };
    if (loading) {
        col->addWidget(centredSpinner(160, AppSpinner::Look{28, kRecvGold, 2}, content_));
    } else if (!page) {
        empty("cloud_off", tr2(QStringLiteral("تعذر تحميل التقييمات"), QStringLiteral("Could not load ratings")),
              tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), "receivedRatingsRetry");
    } else if (page->ratings.empty()) {
        empty("star_border", tr2(QStringLiteral("لا توجد تقييمات موثّقة حتى الآن"), QStringLiteral("No verified ratings yet")),
              tr2(QStringLiteral("تحديث"), QStringLiteral("Refresh")), "receivedRatingsRefresh");
    } else {
        // The number in the sentence is the page's own total, not a count of the cards below, so
        // the two are independent values.
        const QString total = QString::number(page->total);
        QLabel* intro = rep_ui::text(
            tr2(QStringLiteral("لديك ") + total + QStringLiteral(" من التقييمات المرتبطة بصفقات موثّقة. لا يظهر اسم المشتري، ويمكنك الاعتراض مرة واحدة على كل تقييم."),
                QStringLiteral("You have ") + total +
                    QStringLiteral(" ratings linked to verified deals. The buyer’s name is hidden, and you can appeal each rating once.")),
            content_, kRecvGold, 13);
        intro->setObjectName(QStringLiteral("receivedRatingsIntro"));
        // The style is appended, not replaced, to keep what rep_ui::text already set. Qt reads
        // eight hex digits as alpha first, so #22 is 34 of 255, a gold tint of about 13 percent.
        intro->setStyleSheet(intro->styleSheet() + QStringLiteral("background: #22D4B074; border-radius: 12px; padding: 10px;"));
        col->addWidget(intro);
        for (const SellerReceivedRating& r : page->ratings) {
            QFrame* card = rep_ui::panel(QStringLiteral("receivedRating_") + r.rating.id, content_);
            // The cast is unchecked, so rep_ui::panel has to return a frame whose layout is a
            // QVBoxLayout.
            auto* cl = static_cast<QVBoxLayout*>(card->layout());
            auto* head = new QHBoxLayout;
            head->addWidget(rep_ui::iconText(u"verified", tr2(QStringLiteral("مشتري موثّق"), QStringLiteral("Verified buyer")), card, kRecvGold, 13, 700), 1);
            // The status and appeal widgets use the same object names on each card; only the
            // card's name carries the rating id, so look them up through their card.
            const ReceivedRatingStatus st = receivedRatingStatus(r);
            // The label reads on its own tint (36 of 255) over the card.
            QLabel* chip = rep_ui::text(st.text, card, readableOnTint(st.colour, 36 / 255.0, AppPalette::dark()), 11, 700);
            chip->setWordWrap(false);
            chip->setObjectName(QStringLiteral("receivedRatingStatus"));
            // The tint's alpha of 36 must match the 36 / 255.0 given to readableOnTint above, or
            // the text colour is worked out for another background. For the green status the
            // result is #244dd2b5, as 36 is 24 in hex.
            chip->setStyleSheet(chip->styleSheet() + QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;")
                                                         .arg(QColor(st.colour.red(), st.colour.green(), st.colour.blue(), 36).name(QColor::HexArgb)));
            head->addWidget(chip);
            cl->addLayout(head);
            auto* starRow = new QHBoxLayout;
            starRow->addWidget(rep_ui::starsLabel(r.rating.score, card, kRecvAmber, 16), 1);
            if (r.rating.lastEditedAt) starRow->addWidget(rep_ui::text(tr2(QStringLiteral("عُدّل مرة واحدة"), QStringLiteral("Edited once")), card, kRecvMuted, 11));
            cl->addLayout(starRow);
            if (!r.rating.tags.empty()) {
                // Compact chips in a wrapping row, 4 pixels apart.
                auto* tagRow = new QWidget(card);
                auto* tags = new FlowLayout(tagRow, 4);
                for (SellerRatingTag t : r.rating.tags) {
                    QLabel* chip = rep_ui::text(sellerRatingTagLabel(t), tagRow, kRecvLight, 11, 600);
                    chip->setWordWrap(false);
                    // The name is built from the tag's wire value, not its label, so it does not
                    // change with the app language.
                    chip->setObjectName(QStringLiteral("receivedRatingTag_") + sellerRatingTagWire(t));
                    chip->setStyleSheet(chip->styleSheet() + QStringLiteral("background: #1FFFFFFF; border: 1px solid #33FFFFFF; border-radius: 9px; padding: 2px 8px;"));
                    tags->addWidget(chip);
                }
                cl->addWidget(tagRow);
            }
            if (r.appeal) {
                if (const auto line = receivedRatingAppealLine(*r.appeal)) {
                    QLabel* l = rep_ui::text(*line, card, kRecvLight, 12, 700);
                    l->setObjectName(QStringLiteral("receivedRatingAppeal"));
                    cl->addWidget(l);
                    if (r.appeal->reviewerNote && !r.appeal->reviewerNote->isEmpty()) cl->addWidget(rep_ui::text(*r.appeal->reviewerNote, card, kRecvMuted, 12));
                }
            }
            auto* button = new IconLabelButton(card);
            button->setObjectName(QStringLiteral("receivedRatingAppealButton"));
            // Any appeal, whatever its outcome, disables the button and leaves it unconnected, in
            // keeping with the one appeal per rating that the intro promises.
            if (r.appeal) {
                button->setIcon(symbols::icon(u"hourglass_empty", kRecvMuted));
                button->setText(tr2(QStringLiteral("تم إرسال الاعتراض"), QStringLiteral("Appeal submitted")));
                button->setEnabled(false);
            } else {
                button->setIcon(symbols::icon(u"gavel", kRecvLight));
                button->setText(tr2(QStringLiteral("الاعتراض على التقييم"), QStringLiteral("Appeal rating")));
                // The id is copied because the click comes long after show() has returned, when
                // the reference into the page may no longer be valid.
                const QString id = r.rating.id;
                connect(button, &QPushButton::clicked, card, [this, id] { openAppeal(id); });
            }
            cl->addWidget(button);
            col->addWidget(card);
        }
    }
    body_->addWidget(content_);
}

// The id is taken by value since a coroutine keeps its parameters in its own frame; a reference
// could dangle once the dialog is being waited for.
QCoro::Task<void> SellerReceivedRatingsScreen::openAppeal(QString ratingId) {
    QPointer<SellerReceivedRatingsScreen> self(this);
    // The parent is the top-level window, not this screen, so the dialog can still be open after
    // the screen has been destroyed. That is why self is checked once the answer comes.
    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("appealDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr2(QStringLiteral("الاعتراض على التقييم"), QStringLiteral("Appeal rating")));
    dialog->setFixedWidth(440);
    auto* l = new QVBoxLayout(dialog);
    l->addWidget(rep_ui::text(tr2(QStringLiteral("اختر سببًا محددًا. تفاصيل الاعتراض خاصة بفريق المراجعة ولا تُنشر للمشتري."),
                                  QStringLiteral("Choose a specific reason. Appeal details are private to the review team and are not shown to the buyer.")),
                              dialog, QColor(0xFF303640), 13));
    l->addWidget(new QLabel(tr2(QStringLiteral("سبب الاعتراض"), QStringLiteral("Appeal reason")), dialog));
    auto* reasons = new QComboBox(dialog);
    reasons->setObjectName(QStringLiteral("appealReason"));
    // The enum value travels as the item's data and is cast back after the dialog closes, so the
    // order and wording of the entries can change freely.
    for (SellerRatingAppealReason r : allAppealReasons()) reasons->addItem(appealReasonLabel(r), int(r));
    l->addWidget(reasons);
    l->addWidget(new QLabel(tr2(QStringLiteral("تفاصيل خاصة اختيارية"), QStringLiteral("Optional private details")), dialog));
    auto* details = new QPlainTextEdit(dialog);
    alignWithReading(details);
    details->setObjectName(QStringLiteral("appealDetails"));
    details->setPlaceholderText(tr2(QStringLiteral("عند الكتابة، أضف عشرة أحرف على الأقل"), QStringLiteral("If provided, enter at least ten characters")));
    details->setFixedHeight(90);
    auto* count = new QLabel(QStringLiteral("0/480"), dialog);
    QObject::connect(details, &QPlainTextEdit::textChanged, dialog, [details, count] {
        QString t = details->toPlainText();
        // Setting the text fires textChanged again, and the nested call stops the recursion
        // because its text now fits. A paste of 500 is cut to 480, the inner call writes 480/480,
        // and the outer one writes the same.
        if (t.size() > 480) {
            t.truncate(480);
            details->setPlainText(t);
            details->moveCursor(QTextCursor::End);
        }
        count->setText(QStringLiteral("%1/480").arg(t.size()));
    });
    l->addWidget(details);
    l->addWidget(count, 0, Qt::AlignTrailing);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    QPushButton* send = buttons->addButton(tr2(QStringLiteral("إرسال الاعتراض"), QStringLiteral("Submit appeal")), QDialogButtonBox::AcceptRole);
    send->setObjectName(QStringLiteral("appealSubmit"));
    cancel->setObjectName(QStringLiteral("appealCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // What was chosen is copied out before the dialog closes and goes.
    auto chosen = std::make_shared<std::pair<int, QString>>();
    // The button is handled directly rather than through the box's accepted signal. On a problem
    // the handler returns before accept(), so the dialog stays open with the text still there to
    // correct.
    QObject::connect(send, &QPushButton::clicked, dialog, [dialog, details, reasons, chosen] {
        if (const auto problem = appealDetailsProblem(details->toPlainText())) {
            showAppSnack(dialog->parentWidget(), *problem);
            return;
        }
        *chosen = {reasons->currentData().toInt(), details->toPlainText().trimmed()};
        dialog->accept();
    });
    l->addWidget(buttons);
    // The appeal is the session's: a sign-out closes it with what was typed, and an answer
    // heard after it sends nothing.
    const quint64 session = ModalOverlay::session();
    // The answer outlives the dialog: one closed and deleted at once (a sign-out) still ends this.
    di::QueuedResult<int> answer;
    QObject::connect(dialog, &QDialog::finished, dialog, [answer](int r) mutable { answer.set(r); });
    // This also fires when the dialog is deleted after a normal finish, so the wait depends on an
    // Accepted set earlier not being overridden by this Rejected.
    QObject::connect(dialog, &QObject::destroyed, [answer]() mutable { answer.set(QDialog::Rejected); });
    // open() returns at once, unlike exec(), so no nested event loop runs and the coroutine does
    // the waiting. Both connections are made before it so that no outcome is missed.
    dialog->open();
    const int result = co_await answer.wait();
    // From here on the dialog and its fields may be deleted; only chosen and the locals may be
    // used. Cancelling, destruction of the dialog or a changed session ends here without a
    // request.
    if (!self || result != QDialog::Accepted || ModalOverlay::session() != session) co_return;
    const auto reason = static_cast<SellerRatingAppealReason>(chosen->first);
    const QString text = chosen->second;
    try {
        auto task = container_.read(sellerRatingRepositoryProvider)->submitAppeal(ratingId, reason, text);
        co_await std::move(task);
    } catch (...) {
        // The screen may have gone during the request, so a failure is reported only if it still
        // exists.
        if (self) showAppSnack(this, appealFailureText(std::current_exception()));
        co_return;
    }
    if (!self) co_return;
    showAppSnack(this, tr2(QStringLiteral("تم إرسال الاعتراض للمراجعة"), QStringLiteral("The appeal was submitted for review")));
    // Reloading brings the new appeal from the repository, which is what turns this card's button
    // into its disabled state; nothing is changed locally.
    refresh();
}
