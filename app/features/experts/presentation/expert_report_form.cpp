/*
 * Draws the report form from the flow's state and turns each press into a call on the flow. A
 * change in the flow comes back through onChanged, which schedules one render on the event loop;
 * the render empties the column and builds either the form or the final view. The three text
 * fields are made once and carried from render to render, so what was typed survives. The sheet's
 * result is set by closeWith and read by showExpertReportForm, which hands it to its caller.
 */
#include "app/core/money/money_intents.h"
#include "app/features/experts/presentation/expert_report_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/storage/hint_prefs_store.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/experts/domain/expert_work_rules.h"
#include "app/features/experts/experts_providers.h"
#include "app/features/experts/presentation/experts_ui.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/presentation/insp_ui.h"

namespace experts {

using insp::Style;
using insp::Tone;

namespace {

// The hint's dismissal is read and written under this id; with another value the hint would come
// back for experts who had turned it off.
constexpr const char* kReportHintId = "expert_report_video";

// The label serves as placeholder and tooltip, and renderForm reads it back from the placeholder
// for the caption above the field. The height follows the font: 3 lines at a spacing of 18 give 3
// * 18 + 16 = 70 pixels.
QPlainTextEdit* expertReportField(const QString& key, const QString& label, int lines, int maxChars, QWidget* parent) {
    auto* e = new QPlainTextEdit(parent);
    alignWithReading(e);
    e->setObjectName(key);
    e->setPlaceholderText(label);
    e->setToolTip(label);
    e->setFixedHeight(e->fontMetrics().lineSpacing() * lines + 16);
    // QPlainTextEdit has no length limit of its own, so the text is cut after the change. The cut
    // is at the end, wherever the edit was: with a limit of 2000, pasting 30 characters into 1990
    // gives 2020, and the last 20 go. Length counts UTF-16 units, so an emoji outside the basic
    // plane takes two.
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [e, maxChars] {
        const QString t = e->toPlainText();
        if (t.size() <= maxChars) return;
        // setPlainText emits textChanged as well; blocked here, the cut does not enter this
        // handler a second time.
        QSignalBlocker block(e);
        e->setPlainText(t.left(maxChars));
        // setPlainText puts the cursor at the start, where further typing would land in front of
        // the text.
        e->moveCursor(QTextCursor::End);
    });
    return e;
}

// Takes the colour as a plain name without alpha, so a translucent colour would show as opaque.
// The object name lets a line be found again after a render has replaced it.
QLabel* expertReportLine(const QString& text, const QColor& colour, const QString& key, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(key);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colour.name()));
    return l;
}

}  // namespace

namespace {

// The services are read at once, but the recorder only when the flow asks for it. That later read
// goes through the raw container pointer, so the container must outlive the flow. The money
// intents stay empty here and are filled in by the constructor that takes the services.
ExpertReportDeps expertReportDepsOf(di::ProviderContainer& c) {
    di::ProviderContainer* cp = &c;
    return ExpertReportDeps{c.read(insp::expertRepositoryProvider), c.read(chatRepositoryProvider), c.read(expertReportVideoSourceProvider),
                            c.read(chatAttachmentPickerProvider), [cp] { return cp->read(expertVoiceRecorderProvider); }};
}

}  // namespace

// Only gathers the services; the setup itself is in the other constructor, so both ways of opening
// the form behave alike.
ExpertReportForm::ExpertReportForm(di::ProviderContainer& c, insp::InspectionRequest request, ModalOverlay* sheet, bool withHint,
                                   QWidget* parent)
    : ExpertReportForm(c, std::move(request), expertReportDepsOf(c), sheet, withHint, parent) {}

// The order of the body matters: render() reads the flow, the column and all three text fields, so
// it comes after they are made.
ExpertReportForm::ExpertReportForm(di::ProviderContainer& c, insp::InspectionRequest request, ExpertReportDeps deps, ModalOverlay* sheet,
                                   bool withHint, QWidget* parent)
    : QWidget(parent), container_(&c), sheet_(sheet) {
    setObjectName(QStringLiteral("expertReportForm"));
    // Has to happen before deps is moved into the flow on the next line. Services given without
    // intents fall back to the container's.
    if (!deps.intents) deps.intents = c.read(moneyIntentsProvider);
    flow_ = std::make_unique<ExpertReportFlow>(std::move(request), std::move(deps));
    // Laid out again from the event loop: the button that changed the state may be the one
    // that goes.
    flow_->onChanged = [this] {
        // Several changes within one turn of the event loop end in a single render, which shows
        // the latest state. The flag is cleared before render(), so a change made while rendering
        // schedules another one.
        if (renderPending_) return;
        renderPending_ = true;
        QTimer::singleShot(0, this, [this] {
            renderPending_ = false;
            render();
        });
    };
    // The message is attached to the parent where there is one, because the form itself is about
    // to go with the sheet.
    flow_->onFinished = [this](QString text) {
        insp::inspSnack(parentWidget() ? parentWidget() : this, text);
        closeWith(true);
    };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 20);
    // The column is a layout of its own inside the outer one: each render clears it and leaves the
    // margins alone.
    column_ = new QVBoxLayout();
    outer->addLayout(column_);
    what_ = expertReportField(QStringLiteral("reportWhat"), tr2(QStringLiteral("ما الذي فحصته"), QStringLiteral("What you inspected")), 3, 2000, this);
    defects_ = expertReportField(QStringLiteral("reportDefects"), tr2(QStringLiteral("العيوب — كل عيب في سطر"), QStringLiteral("Defects — one per line")), 4,
                           4000, this);
    advice_ = expertReportField(QStringLiteral("reportAdvice"), tr2(QStringLiteral("توصيتك للمشتري"), QStringLiteral("Your recommendation to the buyer")), 3,
                          2000, this);
    // Called directly, unlike later renders: no button is being pressed yet, so nothing in use can
    // be deleted. The hint waits one turn, until the caller has had the chance to put the form on
    // screen.
    render();
    if (withHint) QTimer::singleShot(0, this, [this] { showHint(); });
}

ExpertReportForm::~ExpertReportForm() {
    // The texts stay with the form; a recording under way is dropped.
    flow_->onChanged = nullptr;
    // Both callbacks go before close(): if stopping a recording reports a change, it must not
    // reach a form that is half destroyed.
    flow_->onFinished = nullptr;
    flow_->close();
}

// The value becomes the sheet's result. A form built without a sheet has nothing to close, and the
// call does nothing.
void ExpertReportForm::closeWith(bool value) {
    if (sheet_) sheet_->close(QVariant(value));
}

// Runs beside the form and may outlast it. The form is checked through a QPointer after the first
// wait; after the second only the hint store is used, which this coroutine keeps alive through its
// own shared pointer.
QCoro::Task<void> ExpertReportForm::showHint() {
    QPointer<ExpertReportForm> self(this);
    std::shared_ptr<HintPrefsStore> hints = container_->read(hintPrefsStoreProvider);
    bool dismissed = false;
    try {
        auto read = hints->isDismissed(QString::fromLatin1(kReportHintId));
        dismissed = co_await std::move(read);
    } catch (...) {
        // A failed read counts as not dismissed: showing the hint once too often is preferred to
        // losing it.
        dismissed = false;
    }
    if (!self || dismissed) co_return;
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("الفيديو أفضل"), QStringLiteral("Video is best"));
    o.message = tr2(QStringLiteral("صوّر السلعة وأنت تشرح ما تراه، فهذا أوضح للمشتري من الكتابة. اجعل الفيديو خمس دقائق أو أقلّ. الصور والصوت والكتابة كلّها اختيارية."),
                    QStringLiteral("Film the item while you explain what you see — it is clearer for the buyer than writing. Keep the video to five "
                                   "minutes or less. Photos, voice and text are all optional."));
    // The dialog's cancel button carries the lasting choice, so the answer false means "never
    // again" and true means "got it" for now.
    o.cancelLabel = tr2(QStringLiteral("لا تُظهرها مرة أخرى"), QStringLiteral("Don't show again"));
    o.confirmLabel = tr2(QStringLiteral("فهمت"), QStringLiteral("Got it"));
    o.accentColor = expertToneColor(ExpertTone::gold);
    o.confirmColor = expertToneColor(ExpertTone::gold);
    ModalOverlay* overlay = openAppConfirmDialog(this, o);
    if (!overlay) co_return;
    // The shared dialog names its buttons the same way everywhere; these names tell the hint's two
    // buttons apart from those of other dialogs.
    if (QWidget* b = overlay->findChild<QWidget*>(QStringLiteral("appConfirmCancel"))) b->setObjectName(QStringLiteral("hintNever"));
    if (QWidget* b = overlay->findChild<QWidget*>(QStringLiteral("appConfirmConfirm"))) b->setObjectName(QStringLiteral("hintOk"));
    // Three outcomes: true for the confirm button, false for the cancel button, and no value when
    // the dialog was closed another way. Hence the test below needs both a value and a false one.
    const std::optional<QVariant> answer = co_await ModalOverlay::result(overlay);
    // Only the button itself dismisses the hint for good; closing the dialog does not.
    if (answer && !answer->toBool()) {
        auto write = hints->dismiss(QString::fromLatin1(kReportHintId));
        co_await std::move(write);
    }
}

// The texts are read at the moment of the press and handed over by value, so the flow works on
// that copy and not on the fields.
QCoro::Task<void> ExpertReportForm::save() {
    auto t = flow_->save(what_->toPlainText(), defects_->toPlainText(), advice_->toPlainText());
    co_await std::move(t);
}

// Rebuilds everything but the text fields from the state. Widgets made by an earlier render must
// not be kept in members, since the next one replaces them.
void ExpertReportForm::render() {
    const ExpertReportFormState& s = flow_->state();
    // While a save runs the sheet cannot be dismissed, so the expert stays to see how it ended.
    // The next render after saving lifts this.
    if (sheet_) sheet_->setDismissible(!s.saving);
    // The text fields outlive every render; only the rest is laid out again.
    for (QWidget* f : {static_cast<QWidget*>(what_), static_cast<QWidget*>(defects_), static_cast<QWidget*>(advice_)}) {
        // The fields leave the column before it is cleared, or they would be cleared with it. They
        // are hidden as well, because the final view does not use them; renderForm puts them back
        // and shows them.
        column_->removeWidget(f);
        f->hide();
    }
    insp::inspClear(column_);
    if (s.finalNote) renderFinal(column_);
    else renderForm(column_);
    // Qt does not show a child added to a parent that is already visible, so the new widgets are
    // shown explicitly. The sheet is refitted last, when the content has its new height.
    insp::inspShowAdded(column_);
    if (sheet_) sheet_->refit();
}

// Two degrees of lock are used. busy() (saving, or a video being prepared) stops every edit;
// locked() adds a running recording and stops new photos and videos and the sending. The text
// fields, result and list stay editable while recording.
void ExpertReportForm::renderForm(QVBoxLayout* col) {
    const ExpertReportFormState& s = flow_->state();
    const insp::InspectionRequest& r = flow_->request();
    col->setSpacing(10);
    col->addWidget(expertSectionTitle(tr2(QStringLiteral("تقرير الفحص"), QStringLiteral("Inspection report")), this));
    if (const QString title = r.itemTitle.value_or(QString()).trimmed(); !title.isEmpty())
        col->addWidget(insp::inspText(tr2(QStringLiteral("السلعة: "), QStringLiteral("Item: ")) + title, this));

    col->addWidget(insp::inspText(tr2(QStringLiteral("النتيجة"), QStringLiteral("Result")), this, true));
    auto* chips = new QHBoxLayout();
    for (const QString& wire : expertReportResults()) {
        auto* chip = new QPushButton(expertReportResultLabel(wire), this);
        chip->setObjectName(QStringLiteral("reportResult_") + wire);
        chip->setCheckable(true);
        // The checked chip comes from the state, not from the click. With no result chosen the
        // optional is empty, equals none of the values, and no chip is checked.
        chip->setChecked(s.result == wire);
        chip->setEnabled(!s.busy());
        const QColor tone = expertToneColor(expertReportResultTone(wire));
        QColor fill = tone;
        // The checked fill is the tone at a quarter of its strength, about 64 of 255. It needs the
        // HexArgb form below, as the plain name drops the alpha and the text would vanish in a
        // fill of its own colour.
        fill.setAlphaF(0.25);
        chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 14px; padding: 4px 12px; color: %1; }"
                                           "QPushButton:checked { background: %2; }")
                                .arg(tone.name(), fill.name(QColor::HexArgb)));
        connect(chip, &QPushButton::clicked, this, [this, wire] { flow_->choose(wire); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    col->addLayout(chips);

    col->addWidget(insp::inspText(tr2(QStringLiteral("اشرح بالفيديو أو الصور أو الصوت (اختياري)"),
                                      QStringLiteral("Explain with video, photos or voice (optional)")),
                                  this));
    // Without permission to film, the four photo and video buttons are not built at all and a line
    // says why; voice and text remain. The rules for filming on a visit show only where filming is
    // allowed.
    const bool filming = r.filmingAllowed();
    if (!filming)
        col->addWidget(expertReportLine(tr2(QStringLiteral("صاحب السلعة لم يسمح بالتصوير في هذه الزيارة. يمكنك التسجيل الصوتي والكتابة."),
                                      QStringLiteral("The holder did not allow filming on this visit. You can record your voice and write.")),
                                  expertToneColor(ExpertTone::amber), QStringLiteral("reportNoFilming"), this));
    else if (r.inspectionType == u"EXPERT_TRAVELS")
        col->addWidget(insp::inspText(tr2(QStringLiteral("في الزيارة: صوّر السلعة فقط، ولا تُظهر العنوان ولا وجوه الناس."),
                                          QStringLiteral("On a visit: film the item only; never show the address or people's faces.")),
                                      this, false, Tone::muted, QStringLiteral("reportFilmingRules")));

    auto* buttons = new QGridLayout();
    int at = 0;
    // Fills a grid of two columns row by row. The four media buttons take (0,0), (0,1), (1,0) and
    // (1,1), and voice, as number 4, takes (2,0). When filming is not allowed voice is number 0
    // and takes (0,0).
    const auto addButton = [&](QPushButton* b) {
        buttons->addWidget(b, at / 2, at % 2);
        ++at;
    };
    if (filming) {
        struct Media {
            const char* key;
            QString label;
            const char* icon;
            bool video;
            bool camera;
        };
        const Media media[] = {{"reportRecordVideo", tr2(QStringLiteral("صوّر فيديو"), QStringLiteral("Record video")), "videocam", true, true},
                               {"reportPickVideo", tr2(QStringLiteral("فيديو من المعرض"), QStringLiteral("Video from gallery")), "video_library", true, false},
                               {"reportTakePhoto", tr2(QStringLiteral("التقط صورة"), QStringLiteral("Take photo")), "photo_camera", false, true},
                               {"reportPickPhoto", tr2(QStringLiteral("صورة من المعرض"), QStringLiteral("Photo from gallery")), "photo_library", false, false}};
        for (const Media& m : media) {
            QPushButton* b = insp::inspButton(QString::fromLatin1(m.key), m.label, Style::outlined, QString::fromLatin1(m.icon), this, !s.locked(),
                                              false, m.camera && m.video ? Tone::accent : Tone::neutral);
            // Copied out of the loop's array, which is gone by the time the button is pressed.
            const bool video = m.video, camera = m.camera;
            connect(b, &QPushButton::clicked, this, [this, video, camera] {
                // The returned task is dropped on purpose: a QCoro task starts at once and goes on
                // without a holder. Its outcome arrives through onChanged.
                if (video) flow_->addVideo(this, camera);
                else flow_->addPhoto(this, camera);
            });
            addButton(b);
        }
    }
    // Enabled by busy() and not by locked(): while recording locked() is true, and this same
    // button is what stops the recording.
    QPushButton* voice = insp::inspButton(QStringLiteral("reportVoice"),
                                          s.recording ? tr2(QStringLiteral("أوقف التسجيل"), QStringLiteral("Stop recording"))
                                                      : tr2(QStringLiteral("سجّل صوتًا"), QStringLiteral("Record voice")),
                                          Style::outlined, s.recording ? QStringLiteral("stop") : QStringLiteral("mic"), this, !s.busy(), false,
                                          s.recording ? Tone::danger : Tone::neutral);
    connect(voice, &QPushButton::clicked, this, [this] { flow_->toggleVoice(); });
    addButton(voice);
    col->addLayout(buttons);

    if (s.recording)
        col->addWidget(expertReportLine(tr2(QStringLiteral("يسجّل صوتك الآن…"), QStringLiteral("Recording your voice…")), expertToneColor(ExpertTone::red),
                                  QStringLiteral("reportRecording"), this));
    if (s.progress) {
        col->addWidget(insp::inspText(expertPreparingLine(*s.progress), this, false, std::nullopt, QStringLiteral("reportPreparing")));
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 100);
        // The bar takes whole percents, so 41.6 shows as 42; the line above it gets the unrounded
        // value.
        bar->setValue(int(std::lround(*s.progress)));
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        col->addWidget(bar);
    }
    // Rows go by their position in the list, counted from 0, in the object names and in the remove
    // handler. A position holds for this layout only; after a removal the next render numbers the
    // rows anew.
    for (int i = 0; i < int(s.media.size()); ++i) {
        auto* row = new QHBoxLayout();
        QLabel* line = insp::inspText(QString(), this, false, std::nullopt, QStringLiteral("reportMedia_") + QString::number(i));
        symbols::setWithIcon(line, expertMediaIcon(s.media[size_t(i)]), expertMediaLine(s.media[size_t(i)]));
        row->addWidget(line, 1);
        auto* remove = new QPushButton(this);
        remove->setObjectName(QStringLiteral("reportMediaRemove_") + QString::number(i));
        remove->setFlat(true);
        symbols::setButtonIcon(remove, u"close");
        remove->setEnabled(!s.busy());
        connect(remove, &QPushButton::clicked, this, [this, i] { flow_->remove(i); });
        row->addWidget(remove);
        col->addLayout(row);
    }
    // The label is repeated above each field because the placeholder disappears with the first
    // character typed. show() undoes the hide() in render().
    for (QPlainTextEdit* f : {what_, defects_, advice_}) {
        f->setEnabled(!s.busy());
        col->addWidget(insp::inspText(f->placeholderText(), this, false, Tone::muted));
        col->addWidget(f);
        f->show();
    }
    QLabel* notice = expertReportLine(expertReportDisclaimer(), expertToneColor(ExpertTone::amber), QStringLiteral("reportDisclaimer"), this);
    // A style sheet set on a widget replaces the one before it, so the colour is given again
    // together with the border.
    notice->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: 10px; padding: 8px; }")
                              .arg(expertToneColor(ExpertTone::amber).name()));
    col->addWidget(notice);
    col->addWidget(insp::inspText(tr2(QStringLiteral("لا تذكر السعر ولا تناقشه مع المشتري؛ عملك حال السلعة فقط."),
                                      QStringLiteral("Do not mention or discuss the price with the buyer; your work is the item's condition only.")),
                                  this, false, Tone::muted, QStringLiteral("reportNoPrice")));
    if (s.errorLine) col->addWidget(expertReportLine(*s.errorLine, expertToneColor(ExpertTone::red), QStringLiteral("reportError"), this));
    if (s.uploadLine) col->addWidget(expertReportLine(*s.uploadLine, expertToneColor(ExpertTone::gold), QStringLiteral("reportUploading"), this));
    // Uses locked(), so a running recording has to be stopped before the report can be sent.
    QPushButton* submit = insp::inspButton(QStringLiteral("reportSubmit"), tr2(QStringLiteral("أرسل التقرير للمشتري"), QStringLiteral("Send the report to the buyer")),
                                           Style::filled, QStringLiteral("send"), this, !s.locked(), s.saving);
    connect(submit, &QPushButton::clicked, this, [this] { save(); });
    col->addWidget(submit);
}

// Shown once finalNote is set, which render() has checked before the note is read here. The view
// is drawn again during a retry, with its buttons disabled until saving ends.
void ExpertReportForm::renderFinal(QVBoxLayout* col) {
    const ExpertReportFormState& s = flow_->state();
    auto* icon = new QLabel(this);
    symbols::setGlyph(icon, u"info", 36);
    icon->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(expertToneColor(ExpertTone::amber).name()));
    icon->setAlignment(Qt::AlignCenter);
    col->addWidget(icon);
    QLabel* note = insp::inspText(*s.finalNote, this, false, std::nullopt, QStringLiteral("reportDoneNote"));
    note->setAlignment(Qt::AlignCenter);
    col->addWidget(note);
    if (s.uploadLine) col->addWidget(expertReportLine(*s.uploadLine, expertToneColor(ExpertTone::gold), QStringLiteral("reportUploading"), this));
    // Delivery decides the wording: not delivered gives "Deliver the report again" even with files
    // waiting; delivered with two files left gives "Send the remaining files"; delivered with none
    // left gives no button.
    if (!s.delivered || !s.unsent.empty()) {
        // What did not go yet goes again from here: delivery first, then the files left.
        QPushButton* retry = insp::inspButton(QStringLiteral("reportRetry"),
                                              s.delivered ? tr2(QStringLiteral("أرسل الملفات الباقية"), QStringLiteral("Send the remaining files"))
                                                          : tr2(QStringLiteral("سلّم التقرير مرة أخرى"), QStringLiteral("Deliver the report again")),
                                              Style::filled, QStringLiteral("refresh"), this, !s.saving, s.saving);
        connect(retry, &QPushButton::clicked, this, [this] { flow_->retry(); });
        col->addWidget(retry);
    }
    if (s.chatId) {
        // Outlined while files are left, so that the filled retry button stands out as the next
        // step.
        QPushButton* open = insp::inspButton(QStringLiteral("reportOpenChat"), tr2(QStringLiteral("افتح المحادثة"), QStringLiteral("Open the chat")),
                                             s.unsent.empty() ? Style::filled : Style::outlined, QStringLiteral("chat"), this, !s.saving);
        // The chat id and the container are copied into the handler, so nothing is read from the
        // form after closeWith, which may bring its end.
        const QString chat = *s.chatId;
        di::ProviderContainer* c = container_;
        connect(open, &QPushButton::clicked, this, [this, c, chat] {
            closeWith(true);
            // Opening the chat is an extra: the sheet is already closed, and a missing router or a
            // failed read must not throw out of a Qt slot.
            try {
                if (auto router = c->read(goRouterProvider)) router->push(AppRoutes::chatThreadPath(chat));
            } catch (...) {
            }
        });
        col->addWidget(open);
    }
    QPushButton* close = insp::inspButton(QStringLiteral("reportDoneClose"), tr2(QStringLiteral("فهمت"), QStringLiteral("Got it")), Style::text,
                                          QString(), this, !s.saving);
    // Answers true even when something was not sent: the report was stored, and the caller reloads
    // its list on true.
    connect(close, &QPushButton::clicked, this, [this] { closeWith(true); });
    col->addWidget(close);
}

// Waits until the sheet is closed. An empty result is kept apart from false, so the caller can
// tell a dismissed sheet from one closed with an answer.
QCoro::Task<std::optional<bool>> showExpertReportForm(QWidget* context, di::ProviderContainer& c, insp::InspectionRequest request) {
    di::ProviderContainer* cp = &c;
    ModalOverlay* overlay = openAppBottomSheet(
        context,
        [cp, request](ModalOverlay* sheet) -> QWidget* {
            auto* scroll = new QScrollArea();
            scroll->setObjectName(QStringLiteral("expertReportScroll"));
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            // The scroll area takes ownership of the form and, being resizable, keeps it at its
            // own width, so only the height scrolls. The request is copied into the builder, which
            // does not depend on this coroutine's arguments.
            scroll->setWidget(new ExpertReportForm(*cp, request, sheet));
            scroll->setMinimumHeight(520);
            return scroll;
        },
        QColor(0x16, 0x16, 0x1A), std::nullopt);
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    if (!v) co_return std::nullopt;
    co_return v->toBool();
}

}  // namespace experts
