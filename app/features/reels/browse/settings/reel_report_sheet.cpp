/*
 * Asks for a report reason in a bottom sheet and returns the code of the tapped row. The reason
 * list feeds the rows, a tapped row closes the overlay with its code, and the awaiting function
 * turns the overlay's result into an optional string.
 */
#include "app/features/reels/browse/settings/reel_report_sheet.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/members/widgets/member_look.h"

std::vector<ReelReportReason> reelReportReasons() {
    return {
        {QStringLiteral("NUDITY"), QStringLiteral("visibility_off"), tr2(QStringLiteral("عُري أو محتوى إباحي"), QStringLiteral("Nudity or sexual content"))},
        {QStringLiteral("MUSIC"), QStringLiteral("music_note"), tr2(QStringLiteral("موسيقى"), QStringLiteral("Music"))},
        {QStringLiteral("INAPPROPRIATE"), QStringLiteral("report"), tr2(QStringLiteral("محتوى مخالف"), QStringLiteral("Inappropriate content"))},
        {QStringLiteral("SCAM"), QStringLiteral("gpp_bad"), tr2(QStringLiteral("احتيال"), QStringLiteral("Scam"))},
        {QStringLiteral("COUNTERFEIT"), QStringLiteral("content_copy"), tr2(QStringLiteral("منتج مقلَّد"), QStringLiteral("Counterfeit product"))},
        {QStringLiteral("OTHER"), QStringLiteral("more_horiz"), tr2(QStringLiteral("سبب آخر"), QStringLiteral("Other reason"))},
    };
}

QWidget* makeReelReportSheet(ModalOverlay* sheet) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("reelReportSheet"));
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(2);
    auto* title = member_look::label(tr2(QStringLiteral("لماذا تُبلّغ عن هذا المقطع؟"), QStringLiteral("Why are you reporting this moment?")), 17, true,
                                     member_look::kText, content);
    // Appended to the label's existing style sheet, because setting the weight alone would drop
    // the colour and size already there.
    title->setStyleSheet(title->styleSheet() + QStringLiteral("font-weight:800;"));
    col->addWidget(title);
    col->addSpacing(8);
    QPointer<ModalOverlay> overlay(sheet);
    for (const ReelReportReason& r : reelReportReasons()) {
        auto* row = new IconLabelButton(r.icon, r.label, content);
        // Named after the code, for example reel_report_SCAM, so the name stays the same when the
        // label changes language.
        row->setObjectName(QStringLiteral("reel_report_") + r.code);
        row->setContentAlignment(Qt::AlignLeading);
        row->setStyleSheet(QStringLiteral("QPushButton{color:#F2F0F5;background:transparent;border:none;padding:12px 4px;font-size:14px;}"
                                          "QPushButton:hover{background:rgba(255,255,255,0.06);border-radius:8px;}"));
        // The lambda needs its own copy: r refers into a temporary list that is gone when the loop
        // ends, long before a click.
        const QString code = r.code;
        QObject::connect(row, &QPushButton::clicked, content, [overlay, code] {
            if (overlay) overlay->close(code);
        });
        col->addWidget(row);
    }
    return content;
}

QCoro::Task<std::optional<QString>> showReelReportSheet(QWidget* context) {
    auto task = showAppBottomSheet(context, [](ModalOverlay* sheet) { return makeReelReportSheet(sheet); }, member_look::kGround);
    const std::optional<QVariant> picked = co_await std::move(task);
    // A dismissed sheet gives no value, and a value that isn't text or is empty is treated alike,
    // so the caller gets either a non-empty code or nothing.
    if (!picked || !picked->canConvert<QString>() || picked->toString().isEmpty()) co_return std::nullopt;
    co_return picked->toString();
}
