/*
 * Shows a documented item in a bottom sheet and returns the viewer's decision, along with the
 * chip, caption and content box that the review page also uses. showDocumentReviewSheet() opens
 * the overlay and builds a DocumentReviewSheet in it; the sheet reports its choice through done_,
 * which closes the overlay with a QVariantMap that the waiting coroutine turns back into a
 * DocumentReviewResult. The sheet keeps two independent switches, one for the reject step and one
 * for the expanded fingerprint. Colours are set through followChatLook callbacks that read the
 * palette each time they run.
 */
#include "app/features/chat/presentation/deal_chat/documented_review_sheet.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_page_frame.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/reading_side_text.h"

DealStatusChip::DealStatusChip(const QString& text, const QColor& tone, QWidget* parent) : QLabel(text, parent) {
    // Maximum makes the text's own width the upper limit, so a layout may shrink the chip but not
    // stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setMinimumWidth(0);
    // A tone of the chat look keeps its role when the look changes, and its text reads on its tint.
    const ChatAppColors::Role role = ChatAppColors::roleOf(tone);
    followChatLook(this, [this, role, tone] {
        // A tone without a role in the chat look is used as the fixed colour it was given.
        const QColor shown = role ? role() : tone;
        QColor bg = shown;
        // 38 of 255 is about 15% opacity. readableOnTint() gets it as a fraction, about 0.149, and
        // the style sheet as the integer 38.
        bg.setAlpha(38);
        setStyleSheet(QStringLiteral("color:%1;background:rgba(%2,%3,%4,%5);border-radius:10px;padding:3px 10px;font-size:12px;font-weight:600")
                          .arg(readableOnTint(shown, bg.alphaF(), ChatAppColors::palette()).name())
                          .arg(bg.red())
                          .arg(bg.green())
                          .arg(bg.blue())
                          .arg(bg.alpha()));
    });
}

QString documentFingerprintNote() {
    return tr2(QStringLiteral("البصمة الرقمية تثبت عدم تغيّر المحتوى."), QStringLiteral("The digital fingerprint proves the content hasn't changed."));
}

QString documentShownText(const std::optional<QString>& text) {
    // Missing and blank text are treated alike: " Invoice " is shown as "Invoice", while nullopt
    // and "   " both give the fallback label.
    const QString t = text ? text->trimmed() : QString();
    return t.isEmpty() ? tr2(QStringLiteral("العناصر الموثقة"), QStringLiteral("Documented items")) : t;
}

QLabel* documentCaption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    followChatLook(l, [l] { l->setStyleSheet(QStringLiteral("color:%1;font-size:12px;font-weight:600").arg(ChatAppColors::textSecondary().name())); });
    return l;
}

QLabel* documentContentBox(const std::optional<QString>& snapshot, const QString& key, QWidget* parent) {
    QLabel* content = chat_ui::body(documentShownText(snapshot), parent);
    content->setObjectName(key);
    // After the body's own restyle, so the box's ground follows the look with its text.
    followChatLook(content, [content] {
        content->setStyleSheet(QStringLiteral("color:%1;font-size:13px;background:%2;border-radius:10px;padding:10px")
                                   .arg(ChatAppColors::textSecondary().name(), ChatAppColors::surfaceMuted().name()));
    });
    return content;
}

DocumentReviewSheet::DocumentReviewSheet(const DocumentedItem& item, std::function<void(DocumentReviewResult)> done, QWidget* parent)
    : QWidget(parent), done_(std::move(done)) {
    setObjectName(QStringLiteral("documentReviewSheet"));
    // hash_ and short_ must be filled before showFingerprint() runs further down, since it builds
    // the row's text from them.
    hash_ = item.contentHash ? item.contentHash->trimmed() : QString();
    short_ = item.shortFingerprint().value_or(QString());
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 16, 20, 20);
    l->setSpacing(8);
    QLabel* title = chat_ui::heading(tr2(QStringLiteral("مراجعة العنصر الموثق"), QStringLiteral("Review documented item")), this);
    title->setObjectName(QStringLiteral("documentReviewTitle"));
    l->addWidget(title);

    l->addWidget(documentCaption(tr2(QStringLiteral("محتوى العنصر"), QStringLiteral("Item content")), this));
    l->addWidget(documentContentBox(item.snapshotText, QStringLiteral("documentReviewContent"), this));

    // Without a hash fingerprint_ stays null. showFingerprint() and fingerprintText() test for
    // that, so new code using the label must do so too.
    if (!hash_.isEmpty()) {
        fingerprint_ = new QLabel(this);
        fingerprint_->setObjectName(QStringLiteral("documentReviewFingerprint"));
        fingerprint_->setCursor(Qt::PointingHandCursor);
        // A local copy lets the callback capture the label itself rather than the sheet.
        QLabel* print = fingerprint_;
        followChatLook(print, [print] {
            print->setStyleSheet(QStringLiteral("color:%1;padding:4px 0;font-size:12px").arg(ChatAppColors::textSecondary().name()));
        });
        fingerprint_->setWordWrap(true);
        // QLabel has no clicked signal, so the sheet watches the label's events and handles the
        // tap in eventFilter().
        fingerprint_->installEventFilter(this);
        l->addWidget(fingerprint_);
        QLabel* note = chat_ui::body(documentFingerprintNote(), this, true);
        l->addWidget(note);
        showFingerprint();
    }

    reason_ = new QPlainTextEdit(this);
    reason_->setObjectName(QStringLiteral("documentReviewReason"));
    alignWithReading(reason_);
    reason_->setPlaceholderText(tr2(QStringLiteral("سبب الرفض (اختياري)"), QStringLiteral("Rejection reason (optional)")));
    // Tab moves on to the buttons instead of typing a tab into the reason.
    reason_->setTabChangesFocus(true);
    reason_->setFixedHeight(reason_->fontMetrics().lineSpacing() * 2 + 16);  // two lines, then it scrolls
    // Stays hidden until the first call of reject().
    reason_->hide();
    l->addWidget(reason_);

    QLabel* notDispute = chat_ui::body(tr2(QStringLiteral("الرفض لا يفتح نزاعاً ولا يُعدّ خلافاً مالياً."),
                                           QStringLiteral("Rejecting does not open a dispute and is not a financial disagreement.")),
                                       this, true);
    notDispute->setObjectName(QStringLiteral("documentReviewNotADispute"));
    l->addWidget(notDispute);

    QPointer<DocumentReviewSheet> self(this);
    auto* approveButton = new GoldCtaButton(tr2(QStringLiteral("موافقة"), QStringLiteral("Approve")), [self] {
        if (self) self->approve();
    }, false, this);
    approveButton->setObjectName(QStringLiteral("documentReviewApprove"));
    l->addWidget(approveButton);
    auto* rejectButton = new QPushButton(tr2(QStringLiteral("رفض"), QStringLiteral("Reject")), this);
    rejectButton->setObjectName(QStringLiteral("documentReviewReject"));
    followChatLook(rejectButton, [rejectButton] {
        rejectButton->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:1px solid %1;border-radius:12px;padding:10px;background:transparent}")
                                        .arg(ChatAppColors::textPrimary().name()));
    });
    // The handler is reject() for both steps; rejectMode_ decides which one a click means.
    connect(rejectButton, &QPushButton::clicked, this, [this] { reject(); });
    l->addWidget(rejectButton);
}

QString DocumentReviewSheet::fingerprintText() const {
    return fingerprint_ ? bidi::plain(fingerprint_->text()) : QString();
}

void DocumentReviewSheet::toggleFingerprint() {
    // The flag flips even when there is no fingerprint row; showFingerprint() then returns without
    // drawing.
    expanded_ = !expanded_;
    showFingerprint();
}

void DocumentReviewSheet::showFingerprint() {
    if (!fingerprint_) return;
    // The hash reads left to right on either page: a mark keeps an Arabic word from pulling
    // its first digits into the Arabic direction.
    const QChar ltr(0x200E);
    // Collapsed with short_ "9f3a", the row reads "Fingerprint …9f3a", with one mark after the
    // word and one at the end. Expanded, it is the full hash without the word, followed by the
    // closing mark.
    const QString text = expanded_ ? hash_ : tr2(QStringLiteral("البصمة"), QStringLiteral("Fingerprint")) + ltr + QStringLiteral(" …") + short_;
    symbols::setWithIcon(fingerprint_, u"fingerprint", text + ltr);
}

bool DocumentReviewSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fingerprint_ && event->type() == QEvent::MouseButtonRelease) {
        toggleFingerprint();
        // Returning true consumes the release, so the label does not handle it as well. Other
        // events pass through.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentReviewSheet::approve() {
    // The reason is left out on purpose of the value: text already typed in the field is not sent
    // with an approval.
    if (done_) done_(DocumentReviewResult{DocumentedItemReviewDecision::approve, std::nullopt});
}

void DocumentReviewSheet::reject() {
    // The first call only reveals the field and returns without calling done_. rejectMode_ is not
    // reset, so every later call sends the rejection.
    if (!rejectMode_) {
        rejectMode_ = true;
        reason_->show();
        reason_->setFocus();
        return;
    }
    // "  wrong amount " is sent as "wrong amount"; a field with only spaces or line breaks gives
    // no reason at all.
    const QString r = reason_->toPlainText().trimmed();
    if (done_) done_(DocumentReviewResult{DocumentedItemReviewDecision::reject, r.isEmpty() ? std::nullopt : std::optional<QString>(r)});
}

QCoro::Task<std::optional<DocumentReviewResult>> showDocumentReviewSheet(QWidget* context, DocumentedItem item) {
    // The builder below captures this copy, so the sheet's content does not depend on the caller's
    // item.
    const DocumentedItem shown = item;
    auto sheet = showAppBottomSheet(
        context,
        [shown](ModalOverlay* o) -> QWidget* {
            QPointer<ModalOverlay> ov(o);
            return new DocumentReviewSheet(shown, [ov](DocumentReviewResult r) {
                // The overlay may already be gone when a button reports its choice; there is then
                // nothing left to close.
                if (!ov) return;
                // The overlay hands its result back as a QVariant, so the choice is packed into a
                // map. A rejection with the reason "late" becomes decision 1 and reason "late"; an
                // approval is decision 0 with no reason key.
                QVariantMap m{{QStringLiteral("decision"), r.decision == DocumentedItemReviewDecision::reject ? 1 : 0}};
                if (r.reason) m.insert(QStringLiteral("reason"), *r.reason);
                ov->close(m);
            });
        },
        ChatAppColors::surface());
    const std::optional<QVariant> v = co_await std::move(sheet);
    // No value means the sheet closed without a choice, which callers must keep apart from a
    // decision.
    if (!v) co_return std::nullopt;
    const QVariantMap m = v->toMap();
    DocumentReviewResult r;
    // Must match the packing above, where 1 stands for reject and 0 for approve.
    r.decision = m.value(QStringLiteral("decision")).toInt() == 1 ? DocumentedItemReviewDecision::reject
                                                                  : DocumentedItemReviewDecision::approve;
    // The key is tested first because reading a missing one gives an empty string, which would
    // turn "no reason" into a reason that is present but empty.
    if (m.contains(QStringLiteral("reason"))) r.reason = m.value(QStringLiteral("reason")).toString();
    co_return r;
}
