/*
 * Builds the message composer: a preview strip above a row with the attach button, the text field
 * and either send or the microphone. Text changes, editing, voice and recording all end in
 * refreshButtons(), which decides from the shared flags and the field which button shows. Enter
 * and the send button meet in submit(), which hands the text to onSend. The attach sheet runs as a
 * detached coroutine and reports its choice through onAttach.
 */
#include "app/features/chat/presentation/thread/chat_composer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/widgets/enter_sends.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/chat/presentation/common/chat_detach.h"
#include "app/features/chat/presentation/home/chat_look.h"

namespace {

// Works as a pair with composerFieldColor(): background and surface in the light look, surface and
// surfaceElevated otherwise, so the field has its own colour against the bar.
QString composerBarColor() { return (ChatAppColors::isLight() ? ChatAppColors::background() : ChatAppColors::surface()).name(); }
QString composerFieldColor() {
    return (ChatAppColors::isLight() ? ChatAppColors::surface() : ChatAppColors::surfaceElevated()).name();
}

// The composer may be destroyed while the sheet is open, so it is held by a guarded pointer. That
// pointer, the choice and the handler are tested only after the wait.
QCoro::Task<> composerRunAttachSheet(QPointer<ChatComposer> self) {
    auto t = showChatAttachGridSheet(self);
    const std::optional<ChatAttachAction> chosen = co_await std::move(t);
    if (!self || !chosen || !self->onAttach) co_return;
    self->onAttach(*chosen);
}

}  // namespace

ChatComposer::ChatComposer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chatComposer"));
    setAttribute(Qt::WA_StyledBackground);
    // The bar and its divider follow the chat look (a divider made in the light look stayed white).
    followChatLook(this, [this] {
        setStyleSheet(QStringLiteral("#chatComposer { background: %1; border-top: 1px solid %2; }")
                          .arg(composerBarColor(), ChatAppColors::divider().name()));
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 8);
    column->setSpacing(6);

    previewBox_ = new QWidget(this);
    auto* pv = new QHBoxLayout(previewBox_);
    pv->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(previewBox_);
    bar->setFixedWidth(3);
    bar->setStyleSheet(QStringLiteral("background: #AF8B3A; border-radius: 1px;"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    previewLabel_ = new QLabel(previewBox_);
    previewLabel_->setObjectName(QStringLiteral("chatComposerPreviewLabel"));
    previewBody_ = new QLabel(previewBox_);
    texts->addWidget(previewLabel_);
    texts->addWidget(previewBody_);
    previewCancel_ = new QToolButton(previewBox_);
    previewCancel_->setObjectName(QStringLiteral("chatComposerPreviewCancel"));
    previewCancel_->setAutoRaise(true);
    // The action is looked up at the click, so this one connection serves every preview set later.
    connect(previewCancel_, &QToolButton::clicked, this, [this] {
        if (previewCancelAction_) previewCancelAction_();
    });
    pv->addWidget(bar);
    pv->addLayout(texts, 1);
    pv->addWidget(previewCancel_);
    previewBox_->hide();
    column->addWidget(previewBox_);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // Kept so that setVoiceControl() can add the microphone to the same row later.
    row_ = row;
    attach_ = new QToolButton(this);
    attach_->setObjectName(QStringLiteral("chatComposerAttach"));
    attach_->setIconSize(QSize(24, 24));
    attach_->setAutoRaise(true);
    attach_->setToolTip(tr2(QStringLiteral("إرفاق"), QStringLiteral("Attach")));
    attach_->setFixedSize(36, 36);
    connect(attach_, &QToolButton::clicked, this, [this] { showAttachSheet(); });

    field_ = new QPlainTextEdit(this);
    field_->setObjectName(QStringLiteral("chatComposerField"));
    alignWithReading(field_);
    field_->setPlaceholderText(tr2(QStringLiteral("اكتب رسالة…"), QStringLiteral("Type a message…")));
    // A reader hears what the field is, then the hint its empty face shows.
    field_->setAccessibleName(tr2(QStringLiteral("الرسالة"), QStringLiteral("Message")));
    field_->setAccessibleDescription(field_->placeholderText());
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the field.
    field_->setTabChangesFocus(true);
    field_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    field_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The preview, the attach button and the field follow the chat look, as the bar does.
    followChatLook(this, [this] {
        previewLabel_->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: 12px;")
                                         .arg((ChatAppColors::isLight() ? ChatAppColors::accentDeep() : ChatAppColors::accentSoft()).name()));
        previewBody_->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(ChatAppColors::textSecondary().name()));
        previewCancel_->setIcon(symbols::icon(u"close", ChatAppColors::textSecondary()));
        attach_->setIcon(symbols::icon(u"add", ChatAppColors::textSecondary()));
        attach_->setStyleSheet(QStringLiteral("QToolButton { font-size: 22px; color: %1; }").arg(ChatAppColors::textSecondary().name()));
        field_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; border: none; border-radius: 18px; padding: 6px 10px; font-size: 14px; }")
                                  .arg(composerFieldColor()));
        setFieldInk(field_, ChatAppColors::textPrimary(), ChatAppColors::textSecondary());
    });
    sendOnEnter(field_, [this] { submit(); });
    // The buttons and the height are brought up to date before the outside handler runs, so it
    // sees the composer in its new state.
    connect(field_, &QPlainTextEdit::textChanged, this, [this] {
        refreshButtons();
        fitHeight();
        if (onTextChanged) onTextChanged(field_->toPlainText());
    });

    send_ = new QToolButton(this);
    send_->setObjectName(QStringLiteral("chatComposerSend"));
    send_->setToolTip(tr2(QStringLiteral("إرسال"), QStringLiteral("Send")));
    send_->setFixedSize(38, 38);
    send_->setStyleSheet(QStringLiteral("QToolButton { background: #AF8B3A; color: white; border-radius: 19px; font-size: 16px; }"
                                        "QToolButton:disabled { background: %1; color: %2; }")
                             .arg(ChatAppColors::surfaceMuted().name(), ChatAppColors::textMuted().name()));
    connect(send_, &QToolButton::clicked, this, [this] { submit(); });

    row->addWidget(attach_, 0, Qt::AlignBottom);
    row->addWidget(field_, 1);
    row->addWidget(send_, 0, Qt::AlignBottom);
    column->addLayout(row);
    // An empty field has sent no textChanged yet, so the first state is set by hand.
    refreshButtons();
    fitHeight();
}

// Replacing the text puts the cursor at the start, so it is moved to the end for typing to go on
// there. The replacement also fires textChanged, so onTextChanged hears of text set by code as
// well.
void ChatComposer::setText(const QString& text) {
    field_->setPlainText(text);
    QTextCursor c = field_->textCursor();
    c.movePosition(QTextCursor::End);
    field_->setTextCursor(c);
}

void ChatComposer::setAttachEnabled(bool on) { attach_->setEnabled(on); }

// Editing swaps the send icon for a check mark and keeps the microphone away even when the field
// is empty.
void ChatComposer::setEditing(bool on) {
    editing_ = on;
    refreshButtons();
}

void ChatComposer::setPreview(const std::optional<ChatComposerPreview>& preview) {
    if (!preview) {
        previewBox_->hide();
        // Dropping the callback also releases whatever it had captured.
        previewCancelAction_ = nullptr;
        return;
    }
    previewLabel_->setText(preview->label);
    previewLabel_->setVisible(!preview->label.isEmpty());
    // simplified() folds line breaks and runs of spaces into single spaces, so the label stays on
    // one line. The cut is at 420 pixels, whatever the width of the composer.
    previewBody_->setText(previewBody_->fontMetrics().elidedText(preview->body.simplified(), Qt::ElideRight, 420));
    previewCancel_->setToolTip(preview->cancelTooltip);
    // The cross shows only when there is something for it to call.
    previewCancel_->setVisible(bool(preview->onCancel));
    previewCancelAction_ = preview->onCancel;
    previewBox_->show();
}

bool ChatComposer::sendEnabled() const { return send_->isEnabled(); }

void ChatComposer::refreshButtons() {
    send_->setIcon(symbols::icon(editing_ ? u"check" : u"send", Qt::white));
    send_->setIconSize(QSize(20, 20));
    // Uses the same test as submit(): text made only of spaces or line breaks cannot be sent.
    send_->setEnabled(!field_->toPlainText().trimmed().isEmpty());
    // Microphone and send button exclude each other. With no voice control set, micOffered() is
    // false and send stays visible.
    const bool mic = micOffered();
    if (voice_) voice_->setVisible(mic);
    send_->setVisible(!mic);
}

// An empty field offers the microphone, and typing "a" brings send back. A recording keeps the
// microphone whatever the field holds, since hiding it would take away the control being held.
bool ChatComposer::micOffered() const {
    return voice_ && voiceEnabled_ && (recording_ || (field_->toPlainText().trimmed().isEmpty() && !editing_));
}

void ChatComposer::setVoiceEnabled(bool on) {
    if (voiceEnabled_ == on) return;
    // Stored before the control is disabled: if that reports the end of a recording at once,
    // refreshButtons() must already see the new value.
    voiceEnabled_ = on;
    // Disabling the control discards a recording in progress; it reports the end itself.
    if (voice_) voice_->setEnabled(on);
    refreshButtons();
}

void ChatComposer::setVoiceControl(QWidget* control) {
    voice_ = control;
    if (control) {
        control->setEnabled(voiceEnabled_);
        // Stretch 1 lets the control fill the row during a recording, when the attach button and
        // the field are hidden; otherwise it keeps its own width.
        row_->addWidget(control, recording_ ? 1 : 0);
    }
    refreshButtons();
}

void ChatComposer::setRecording(bool on) {
    // Set first because refreshButtons() below reads it through micOffered().
    recording_ = on;
    attach_->setVisible(!on);
    field_->setVisible(!on);
    if (voice_) row_->setStretchFactor(voice_, on ? 1 : 0);
    refreshButtons();
}

// Grows with the text from one to four lines, and longer text scrolls inside. With a line spacing
// of 17, one line gives 35 pixels, three give 69, and six are held to four and give 86.
void ChatComposer::fitHeight() {
    const int lines = std::clamp(field_->document()->lineCount(), 1, 4);
    const int lineH = field_->fontMetrics().lineSpacing();
    field_->setFixedHeight(lines * lineH + 18);
}

void ChatComposer::submit() {
    const QString t = field_->toPlainText();
    // Enter gets here even when the send button is disabled, so emptiness is tested again. The
    // field is not cleared here, and an edited message goes through the same onSend.
    if (t.trimmed().isEmpty() || !onSend) return;
    onSend(t);  // the text as typed; the thread trims it
}

void ChatComposer::showAttachSheet() { chatDetach(composerRunAttachSheet(QPointer<ChatComposer>(this))); }

QCoro::Task<std::optional<ChatAttachAction>> showChatAttachGridSheet(QWidget* context) {
    struct Tile {
        ChatAttachAction action;
        const char* key;
        const char* glyph;
        QString label;
    };
    // The order here is the order in the grid. Each key becomes the button's object name, by which
    // it can be looked up.
    const std::vector<Tile> tiles = {
        {ChatAttachAction::vault, "chatAttachGridVault", "inventory_2", tr2(QStringLiteral("من الحافظة"), QStringLiteral("From vault"))},
        {ChatAttachAction::gallery, "chatAttachGridGallery", "photo_library", tr2(QStringLiteral("المعرض"), QStringLiteral("Gallery"))},
        {ChatAttachAction::cameraPhoto, "chatAttachGridCamera", "photo_camera", tr2(QStringLiteral("الكاميرا"), QStringLiteral("Camera"))},
        {ChatAttachAction::cameraVideo, "chatAttachGridVideoCamera", "videocam", tr2(QStringLiteral("تصوير فيديو"), QStringLiteral("Record video"))},
        {ChatAttachAction::document, "chatAttachGridDocument", "description", tr2(QStringLiteral("مستند"), QStringLiteral("Document"))},
        {ChatAttachAction::contact, "chatAttachGridContact", "contact_phone", tr2(QStringLiteral("جهة اتصال"), QStringLiteral("Contact"))},
        {ChatAttachAction::location, "chatAttachGridLocation", "location_on", tr2(QStringLiteral("الموقع"), QStringLiteral("Location"))},
    };
    // The tiles are captured by value, so the builder does not depend on this function's locals.
    AppSheetBuilder builder = [tiles](ModalOverlay* sheet) -> QWidget* {
        // Named by what it offers, not by its first tile.
        sheet->setAccessibleName(tr2(QStringLiteral("إرفاق"), QStringLiteral("Attach")));
        auto* panel = new QWidget;
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(18, 18, 18, 24);
        grid->setSpacing(14);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const Tile& t = tiles[i];
            auto* b = new QToolButton(panel);
            b->setObjectName(QString::fromLatin1(t.key));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            // The vault tile alone gets fixed gold colours; the others take theirs from the
            // current look.
            const bool gold = t.action == ChatAttachAction::vault;
            b->setIcon(symbols::icon(QString::fromLatin1(t.glyph), gold ? QColor(0x7A, 0x5E, 0x26) : ChatAppColors::textSecondary()));
            b->setIconSize(QSize(26, 26));
            b->setText(t.label);
            b->setMinimumSize(96, 72);
            b->setStyleSheet(QStringLiteral("QToolButton { border-radius: 14px; background: %1; color: %2; font-size: 13px; }")
                                 .arg(gold ? QStringLiteral("#F3E3BE") : ChatAppColors::surfaceMuted().name(),
                                      gold ? QStringLiteral("#7A5E26") : ChatAppColors::textPrimary().name()));
            const int value = int(t.action);
            // Closing the sheet carries the action out as an int in a QVariant, and the end of
            // this function turns it back into the enum.
            QObject::connect(b, &QToolButton::clicked, sheet, [sheet, value] { sheet->close(QVariant(value)); });
            // Three tiles to a row: index 3 lands in row 1, column 0, and the seventh tile stands
            // alone in row 2.
            grid->addWidget(b, int(i / 3), int(i % 3));
        }
        return panel;
    };
    auto t = showAppBottomSheet(context, builder, ChatAppColors::surface());
    const std::optional<QVariant> v = co_await std::move(t);
    // A sheet closed without a choice gives no value, and composerRunAttachSheet() then does
    // nothing.
    if (!v) co_return std::nullopt;
    co_return ChatAttachAction(v->toInt());
}
