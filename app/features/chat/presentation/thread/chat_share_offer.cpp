/*
 * Asks the user to confirm that content shared into the application goes to the open conversation.
 * showChatShareOffer puts the panel in a bottom sheet and suspends until the sheet ends, while the
 * panel reports its buttons through a callback that closes the sheet with true or dismisses it.
 * Nothing is sent here: the caller gets a bool and does the sending itself.
 */
#include "app/features/chat/presentation/thread/chat_share_offer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/user_content.h"

namespace {

constexpr int kShareOfferPreviewHeight = 180;
constexpr int kShareOfferMaxNames = 4;
constexpr int kShareOfferMaxTextLines = 5;

// At most `lines` lines; a cut shows an ellipsis.
QString shareOfferClipped(const QStringList& all, int lines) {
    // Needs a limit of at least 1, because a longer list is cut and its last kept entry is then
    // modified. Six names with a limit of 4 give the first four, with the ellipsis added to the
    // end of the fourth.
    if (all.size() <= lines) return all.join(QLatin1Char('\n'));
    QStringList kept = all.mid(0, lines);
    kept.back() += QStringLiteral("…");
    return kept.join(QLatin1Char('\n'));
}

// Gives a null pixmap when the file cannot be decoded, which the panel takes as "no picture".
QPixmap shareOfferPreview(const QString& path, int width) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Decodes straight to about twice the preview size, so a large photo is not held in memory in
    // full: 4000x3000 is read at 480x360 and then smoothed down to 240x180. When the reader cannot
    // tell the size in advance, the picture is decoded at its own size.
    if (size.isValid() && size.height() > 0) reader.setScaledSize(size.scaled(QSize(width * 2, kShareOfferPreviewHeight * 2), Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) return {};
    const QImage fitted = image.scaledToHeight(kShareOfferPreviewHeight, Qt::SmoothTransformation);
    QPixmap out(fitted.size());
    // A new pixmap has undefined content, and the rounded clip leaves the corners unpainted, so
    // they must be cleared first.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(fitted.size())), 12, 12);
    p.setClipPath(clip);
    p.drawImage(0, 0, fitted);
    return out;
}

}  // namespace

// The pointer refers into the payload's own list, so it is valid only while that payload lives and
// its files are unchanged. Only the declared type is tested, not the file's content.
const IncomingShareFile* chatSharePreviewFile(const IncomingSharePayload& payload) {
    for (const IncomingShareFile& f : payload.files)
        if (f.mimeType.startsWith(QLatin1String("image/"))) return &f;
    return nullptr;
}

// The panel is created without a parent, so whoever receives it must take ownership. Its child
// widgets are parented to it and go with it.
QWidget* buildChatShareOfferPanel(const QString& targetName, const IncomingSharePayload& payload, std::function<void(bool)> done) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("chatShareOffer"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(18, 18, 18, 22);
    column->setSpacing(10);
    auto* title = new QLabel(tr2(QStringLiteral("إرسال المحتوى؟"), QStringLiteral("Send shared content?")), panel);
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px; color: %1;").arg(ChatAppColors::textPrimary().name()));
    column->addWidget(title);
    auto* line = new QLabel(panel);
    line->setObjectName(QStringLiteral("chatShareOfferTarget"));
    // Plain text is forced because a label otherwise guesses the format, and a conversation name
    // containing markup would be rendered as rich text.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setText(tr2(QStringLiteral("سيُرسل هذا المحتوى إلى ") + targetName + QStringLiteral(" بعد تأكيدك."),
                      QStringLiteral("This content will be sent to ") + targetName + QStringLiteral(" after you confirm.")));
    line->setStyleSheet(QStringLiteral("color: %1;").arg(ChatAppColors::textSecondary().name()));
    column->addWidget(line);
    if (const IncomingShareFile* image = chatSharePreviewFile(payload)) {
        const QPixmap preview = shareOfferPreview(image->path, 360);
        if (!preview.isNull()) {
            auto* picture = new QLabel(panel);
            picture->setObjectName(QStringLiteral("chatShareOfferPreview"));
            picture->setPixmap(preview);
            picture->setAlignment(Qt::AlignCenter);
            column->addWidget(picture);
        }
    }
    QStringList names;
    for (const IncomingShareFile& f : payload.files) names << f.filename;
    if (!names.isEmpty()) {
        auto* files = new QLabel(shareOfferClipped(names, kShareOfferMaxNames), panel);
        files->setObjectName(QStringLiteral("chatShareOfferFiles"));
        markUserContent(files);  // the files' own names
        files->setTextFormat(Qt::PlainText);
        files->setStyleSheet(QStringLiteral("color: %1;").arg(ChatAppColors::textPrimary().name()));
        column->addWidget(files);
    }
    // Also guards the dereference of the optional text. The limit counts lines split at newlines,
    // not wrapped rows, so one long paragraph is shown whole and may take more than five rows.
    if (payload.hasText()) {
        auto* text = new QLabel(shareOfferClipped(payload.text->split(QLatin1Char('\n')), kShareOfferMaxTextLines), panel);
        text->setObjectName(QStringLiteral("chatShareOfferText"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(ChatAppColors::textPrimary().name()));
        column->addWidget(text);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* cancel = new QPushButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), panel);
    cancel->setObjectName(QStringLiteral("chatShareOfferCancel"));
    auto* send = new QPushButton(tr2(QStringLiteral("إرسال"), QStringLiteral("Send")), panel);
    send->setObjectName(QStringLiteral("chatShareOfferSend"));
    for (QPushButton* b : {cancel, send}) {
        b->setMinimumHeight(42);
        buttons->addWidget(b, 1);
    }
    // Using the panel as context ends both connections when it is destroyed, so the callback
    // cannot run after that.
    QObject::connect(cancel, &QPushButton::clicked, panel, [done] { done(false); });
    QObject::connect(send, &QPushButton::clicked, panel, [done] { done(true); });
    column->addLayout(buttons);
    return panel;
}

QCoro::Task<bool> showChatShareOffer(QWidget* context, QString targetName, IncomingSharePayload payload) {
    // The builder holds its own copies of the name and payload, so it does not depend on the
    // caller's objects.
    AppSheetBuilder builder = [targetName, payload](ModalOverlay* sheet) -> QWidget* {
        return buildChatShareOfferPanel(targetName, payload, [sheet](bool yes) {
            if (yes) sheet->close(QVariant(true));
            else sheet->dismiss();
        });
    };
    auto t = showAppBottomSheet(context, builder, ChatAppColors::surface());
    const std::optional<QVariant> answer = co_await std::move(t);
    // A missing answer and a value that does not read as true both count as refusal.
    co_return answer && answer->toBool();
}
