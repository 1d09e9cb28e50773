/*
 * Lays out the dispute card in one pass inside the constructor and keeps no state afterwards, so a
 * changed deal needs a new card. The text rows come first, worded from the deal and the rules in
 * dispute_rules; the three buttons follow, each described by a Control and paired with one of the
 * caller's actions. Whether a formal reply is due is worked out once and drives the wording, style
 * and tone of the button that opens the file.
 */
#include "app/features/trades/presentation/disputes/dispute_follow_up_card.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/domain/dispute_rules.h"
#include "app/features/trades/presentation/widgets/deal_cards.h"

DisputeFollowUpCard::DisputeFollowUpCard(const Trade& t, Actions actions, QDateTime now, QWidget* parent) : QFrame(parent) {
    using deal_page::Tone;
    setObjectName(QStringLiteral("disputeFollowUpCard"));
    QFrame* box = deal_cards::card(QStringLiteral("tradeDetailDisputeFollowUp"), Tone::danger, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    QLayout* col = box->layout();

    col->addWidget(deal_cards::text(tr2(QStringLiteral("الصفقة في نزاع"), QStringLiteral("The deal is in dispute")), box,
                                    true, Tone::danger));
    QLabel* stage = deal_cards::text(tr2(QStringLiteral("مرحلة النزاع: "), QStringLiteral("Dispute stage: ")) +
                                         dispute_rules::stageLabel(t.disputeStatus),
                                     box, true);
    stage->setObjectName(QStringLiteral("disputeFollowUpStage"));
    col->addWidget(stage);
    // The row exists only when the rules give a deadline for this deal at `now`. Urgency sets the
    // weight and the tone together: bold and danger when urgent, plain and muted otherwise.
    if (const std::optional<dispute_rules::FollowUpDeadline> d = dispute_rules::followUpDeadline(t, now)) {
        QLabel* line = deal_cards::text(d->text, box, d->urgent, d->urgent ? Tone::danger : Tone::muted);
        line->setObjectName(QStringLiteral("disputeFollowUpDeadline"));
        col->addWidget(line);
    }
    col->addWidget(deal_cards::text(tr2(QStringLiteral("المبلغ مجمّد في الضمان حتى صدور القرار بعد مراجعة الأدلة."),
                                        QStringLiteral("The amount is frozen in escrow until a decision is made after reviewing the evidence.")),
                                    box));
    QLabel* attached = deal_cards::text(tr2(QStringLiteral("رسائل شات الصفقة وصور الفحص مُرفقة تلقائيًّا في ملف النزاع."),
                                            QStringLiteral("The deal chat messages and inspection photos are automatically attached to the dispute file.")),
                                        box, false, Tone::muted);
    // The size is taken from the label's own font, so the note stays in proportion: 10 points
    // become 9.
    QFont small = attached->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    attached->setFont(small);
    col->addWidget(attached);
    const QString type = t.disputeType.value_or(QString());
    // The reason as the user chose it: several reasons share one type, whose label would rename it.
    const QString given = t.disputeReason.value_or(QString()).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!type.isEmpty() || !given.isEmpty()) {
        QLabel* reason = deal_cards::text(tr2(QStringLiteral("السبب: "), QStringLiteral("Reason: ")) +
                                              (given.isEmpty() ? dispute_rules::followUpTypeLabel(type) : given),
                                          box);
        reason->setObjectName(QStringLiteral("disputeFollowUpReason"));
        col->addWidget(reason);
    }

    // Always enabled: the page being busy with something else does not stop these.
    const bool reply = dispute_rules::followUpReplyRequired(t);
    deal_page::Control file;
    file.key = QStringLiteral("disputeFollowUpOpenFileButton");
    file.icon = QStringLiteral("gavel");
    file.label = (reply ? tr2(QStringLiteral("أرسل ردّك الرسمي الآن — قبل انتهاء المهلة"),
                                                      QStringLiteral("Send your formal reply now — before the deadline"))
                                                : tr2(QStringLiteral("فتح ملف النزاع — المتابعة والرسائل والأدلة"),
                                                      QStringLiteral("Open the dispute file — follow-up, messages and evidence")));
    file.style = reply ? deal_page::Control::Style::filled : deal_page::Control::Style::outlined;
    file.tone = reply ? Tone::danger : Tone::neutral;
    deal_page::Control evidence;
    evidence.key = QStringLiteral("disputeFollowUpAddEvidenceButton");
    evidence.icon = QStringLiteral("photo_camera");
    evidence.label = tr2(QStringLiteral("إضافة دليل (صورة)"), QStringLiteral("Add evidence (photo)"));
    deal_page::Control chat;
    chat.key = QStringLiteral("disputeFollowUpChatButton");
    chat.label = tr2(QStringLiteral("متابعة النزاع في الشات"), QStringLiteral("Follow the dispute in chat"));
    chat.style = deal_page::Control::Style::text;
    // The order here is the order on the card.
    const std::pair<deal_page::Control, std::function<void()>> buttons[] = {
        {file, actions.openFile}, {evidence, actions.addEvidence}, {chat, actions.openChat}};
    for (const auto& [control, run] : buttons) {
        QPushButton* b = deal_cards::button(control, box);
        // The property is true on the file button alone, and only while a reply is due; the other
        // two carry an explicit false.
        b->setProperty("replyRequired", reply && control.key == file.key);
        // `buttons` ends with the constructor, so each click handler keeps its own copy of the
        // action. A plain local is needed because a structured binding cannot be captured portably
        // by a lambda in C++17.
        const std::function<void()> action = run;
        connect(b, &QPushButton::clicked, this, [action] {
            // An action the caller left empty makes the click do nothing instead of throwing
            // std::bad_function_call.
            if (action) action();
        });
        col->addWidget(b);
    }
}
