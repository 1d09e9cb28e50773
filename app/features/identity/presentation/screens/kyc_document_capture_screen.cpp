/*
 * Collects a name, a national ID and three photos for identity verification and shows the outcome.
 * The constructor builds three faces once, one for collecting and two for the results, and then
 * binds to the controller. Edits and button presses go to the controller, and each state that
 * comes back passes through apply, which picks the face and updates the widgets. apply compares
 * the new state with shown_, the last one drawn, so that only the parts that changed are rebuilt.
 * While a submission is running, inputs and ways out of the page are blocked.
 */
#include "app/features/identity/presentation/screens/kyc_document_capture_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/l10n/shown_numbers.h"
#include "app/features/identity/data/kyc_document_providers.h"
#include "app/features/identity/presentation/identity_ui.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"

namespace {

using namespace identity_ui;

// icon points at a string literal, which lives for the whole program, so copies of the struct can
// share it.
struct KycTileText {
    QString title, hint;
    const char16_t* icon;
};

KycTileText kycTileText(KycDocumentKind kind) {
    switch (kind) {
        case KycDocumentKind::front:
            return {tr2(QStringLiteral(u"وجه البطاقة"), QStringLiteral("ID front")),
                    tr2(QStringLiteral(u"صوّر الوجه الأماميّ لبطاقة الرقم القوميّ بوضوح"),
                        QStringLiteral("Take a clear photo of the front of your national ID")),
                    u"badge"};
        case KycDocumentKind::back:
            return {tr2(QStringLiteral(u"ظهر البطاقة"), QStringLiteral("ID back")),
                    tr2(QStringLiteral(u"صوّر الوجه الخلفيّ للبطاقة بوضوح"),
                        QStringLiteral("Take a clear photo of the back of your national ID")),
                    u"badge"};
        // The selfie leaves the switch and takes the return below, which also gives the function a
        // result for a value outside the enum.
        case KycDocumentKind::selfie: break;
    }
    return {tr2(QStringLiteral(u"صورة شخصيّة حيّة"), QStringLiteral("Live selfie")),
            tr2(QStringLiteral(u"التقط صورة لوجهك بالكاميرا الأماميّة الآن — يقارنها المراجع بصورة البطاقة"),
                QStringLiteral("Take a photo of your face with the front camera now — the reviewer compares it with your ID photo")),
            u"face"};
}

// This sentence and the one in kycInvalidText also stand in the under_age and nid_invalid rows of
// kycDocumentMessageFor. Change both places together, or the hint under the field and the error
// banner will differ.
QString kycAgeText() { return tr2(QStringLiteral(u"التوثيق لمن أتمّ ١٨ عامًا"), QStringLiteral("Verification is for those aged 18 or over")); }
QString kycInvalidText() {
    return tr2(QStringLiteral(u"الرقم القوميّ غير صحيح، راجعه كما في البطاقة"),
               QStringLiteral("The national ID is not valid — check it against your card"));
}

}  // namespace

// Turns an error code into a sentence for the banner. The rows are searched in order by exact
// match; "nid_taken" finds its own row, while a code with no row gets the general sentence at the
// end, so a new code still shows something readable.
QString kycDocumentMessageFor(const QString& code) {
    struct Row {
        const char* code;
        const char16_t* en;
        const char16_t* ar;
    };
    // The rows hold English before Arabic, while tr2 takes Arabic first, so the return in the loop
    // swaps the two. Keep the column order when adding a row.
    static const Row rows[] = {
        {"capture_failed", u"The camera could not be opened or the photo could not be taken. Try again.", u"تعذّر فتح الكاميرا أو التقاط الصورة. حاول مرّة أخرى."},
        {"capture_unsupported", u"This image format is not supported. Use a photo taken with the camera.", u"صيغة الصورة غير مدعومة. استخدم صورة من الكاميرا."},
        {"capture_too_large", u"The image is too large. Retake it at a lower quality.", u"حجم الصورة كبير جدًّا. أعد الالتقاط بجودة أقلّ."},
        {"network_error", u"Could not connect to the server. Check your network and try again.", u"تعذّر الاتصال بالخادم. تحقّق من الشبكة وحاول مجدّدًا."},
        {"session_expired", u"Your session has expired. Sign in again, then retry.", u"انتهت الجلسة. سجّل الدخول مرّة أخرى ثمّ أعد المحاولة."},
        {"feature_off", u"Photo verification is currently unavailable. Try again later.", u"خدمة التوثيق بالصور غير متاحة حاليًّا. حاول لاحقًا."},
        {"already_verified", u"Your identity is already verified — you do not need to submit the photos again.", u"هويّتك موثّقة بالفعل — لا حاجة لإرسال الصور من جديد."},
        {"nid_invalid", u"The national ID is not valid — check it against your card", u"الرقم القوميّ غير صحيح، راجعه كما في البطاقة"},
        {"nid_taken", u"This national ID is registered to another account", u"هذا الرقم القوميّ مسجّل لحساب آخر"},
        {"under_age", u"Verification is for those aged 18 or over", u"التوثيق لمن أتمّ ١٨ عامًا"},
    };
    for (const Row& r : rows)
        if (code == QLatin1String(r.code)) return tr2(QString::fromUtf16(r.ar), QString::fromUtf16(r.en));
    return tr2(QStringLiteral(u"تعذّر إرسال الصور. حاول مرّة أخرى."), QStringLiteral("The photos could not be submitted. Try again."));
}

// The age problem is tested first because it has its own wording; every other problem ends in the
// same "not valid" sentence. Past these two checks the birth date and the governorate are read
// without a test, so a good reading must carry both. In English, a birth date of 5 March 1990
// gives "Born 5 March 1990 — " followed by the governorate.
QString kycReadingLine(const NationalIdReading& reading) {
    if (reading.problem == NationalIdProblem::underAge) return kycAgeText();
    if (!reading.isGood()) return kycInvalidText();
    // A fixed day-month-year pattern with the month's name in the active language.
    const bool en = RuntimeLocalizations::isEnglish();
    const shown::Locale locale(en ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::Arabic, QLocale::Egypt));
    const QString date = locale.toString(reading.birthDate->date(), QStringLiteral("d MMMM yyyy"));
    return tr2(QStringLiteral(u"مواليد "), QStringLiteral("Born ")) + date + QStringLiteral(u" — ") + egyptianGovernorateShown(*reading.governorate);
}

KycDocumentCaptureScreen::KycDocumentCaptureScreen(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("kycDocumentCaptureScreen"));
    setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    QWidget* header = wallet_ui::pageHeader(tr2(QStringLiteral(u"توثيق الهوية"), QStringLiteral("Verify your identity")),
                                            [this] { leave(); });
    // The header is built elsewhere, so its back button is found by object name. If that name
    // changes, back_ is null and apply skips it; leave still refuses to go during a submission.
    back_ = header->findChild<QPushButton*>(QStringLiteral("walletPageBack"));
    root->addWidget(header);
    auto* stackHost = new QWidget;
    faces_ = new QStackedLayout(stackHost);
    root->addWidget(stackHost, 1);
    // All three faces must exist before the binding below, since apply switches between them and
    // writes to the fields made by buildCollect.
    collect_ = buildCollect();
    submitted_ = doneView(false);
    verified_ = doneView(true);
    faces_->addWidget(collect_);
    faces_->addWidget(submitted_);
    faces_->addWidget(verified_);
    di::bindTo<KycDocumentState>(bindings_, container, kycDocumentControllerProvider,
                                 [this](const KycDocumentState& s) { apply(s); });
}

// Answers from the last drawn state, so it is false until the first state has been applied.
bool KycDocumentCaptureScreen::submitting() const { return shown_ && shown_->phase == KycDocumentPhase::submitting; }

// Shared by the header's back arrow and the Done buttons. It does nothing during a submission, or
// when the router has no page to go back to.
void KycDocumentCaptureScreen::leave() {
    if (submitting()) return;
    if (auto router = container_->read(goRouterProvider); router && router->canPop()) router->pop();
}

void KycDocumentCaptureScreen::keyPressEvent(QKeyEvent* event) {
    // Escape would leave the page: not while the photos are being sent.
    if (event->key() == Qt::Key_Escape && submitting()) {
        // Accepting the event stops it here; ignored, it would travel on to the parent widgets.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Builds the form once. The reading line, the photo tiles and the error banner start as empty
// columns that apply fills, and the submit button has no action until apply finds the state ready.
QWidget* KycDocumentCaptureScreen::buildCollect() {
    QVBoxLayout* col = nullptr;
    QWidget* page = wallet_ui::scrollPage(&col);
    col->setSpacing(14);

    QVBoxLayout* intro = nullptr;
    QWidget* introBody = column(&intro, 8);
    auto* introHead = new QHBoxLayout;
    introHead->setSpacing(10);
    introHead->addWidget(icon(u"shield", kSuccess, 26));
    introHead->addWidget(text(tr2(QStringLiteral(u"وثّق هويّتك لفتح المحفظة"), QStringLiteral("Verify your identity to open your wallet")), 16, 800, 2), 1);
    intro->addLayout(introHead);
    intro->addWidget(text(tr2(QStringLiteral(u"اكتب اسمك ورقمك القوميّ كما في البطاقة، وصوّرها وجهًا وظهرًا، والتقط صورة حيّة لوجهك. يُقبل توثيقك في الحال، ونراجع الصور بعدها."),
                              QStringLiteral("Type your name and national ID as on your card, photograph its front and back, and take a live selfie. You are verified at once, and we review the photos afterwards.")),
                          13, 400, 6, kMuted));
    col->addWidget(card(introBody));

    QVBoxLayout* fields = nullptr;
    QWidget* fieldsBody = column(&fields, 10);
    auto* fieldsHead = new QHBoxLayout;
    fieldsHead->setSpacing(8);
    fieldsHead->addWidget(icon(u"badge", kGold, 20));
    fieldsHead->addWidget(text(tr2(QStringLiteral(u"بياناتك كما في البطاقة"), QStringLiteral("Your details as on the card")), 14, 700), 1);
    fields->addLayout(fieldsHead);
    fields->addWidget(text(tr2(QStringLiteral(u"الاسم كما في البطاقة"), QStringLiteral("Name as on the card")), 12, 600, 1, kMuted));
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("kycCardNameField"));
    name_->setPlaceholderText(tr2(QStringLiteral(u"الاسم الرباعيّ"), QStringLiteral("Full four-part name")));
    name_->setMaxLength(100);
    fields->addWidget(name_);
    fields->addWidget(text(tr2(QStringLiteral(u"الرقم القوميّ"), QStringLiteral("National ID")), 12, 600, 1, kMuted));
    auto* numberRow = new QHBoxLayout;
    number_ = new QLineEdit;
    number_->setObjectName(QStringLiteral("kycNationalIdField"));
    number_->setPlaceholderText(tr2(QStringLiteral(u"١٤ رقمًا"), QStringLiteral("14 digits")));
    // The digits run left to right even when the page around them is Arabic.
    number_->setLayoutDirection(Qt::LeftToRight);
    number_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    number_->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont numberFont = number_->font();
    numberFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    number_->setFont(numberFont);
    numberRow->addWidget(number_, 1);
    // A starting text only; apply replaces it with the length held in the state.
    counter_ = new QLabel(QStringLiteral("0/14"));
    counter_->setObjectName(QStringLiteral("kycNationalIdCounter"));
    numberRow->addWidget(counter_);
    fields->addLayout(numberRow);
    QWidget* readingHost = column(&reading_, 0);
    fields->addWidget(readingHost);
    fieldsCard_ = card(fieldsBody);
    col->addWidget(fieldsCard_);

    // textEdited fires for the user's edits and not for setText, so filling the field from the
    // state does not send the value back to the controller.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
        container_->read(kycDocumentControllerProvider.notifier)->setCardName(t);
    });
    connect(name_, &QLineEdit::returnPressed, this, [this] { number_->setFocus(); });
    // The field has no maximum length of its own, because the cut to 14 must come after the
    // clean-up: other characters in a pasted number would otherwise use up places meant for
    // digits. Pasting 16 plain digits keeps the first 14, and since the result differs from the
    // typed text the field is rewritten.
    connect(number_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Every edit becomes its ASCII digits, cut to 14, with the caret at the end.
        const QString folded = normalizeNationalIdDigits(t).left(14);
        if (folded != t) {
            // setText does not raise textEdited, so this handler does not call itself.
            number_->setText(folded);
            number_->setCursorPosition(int(folded.size()));
        }
        // The controller gets the cleaned digits, the same text the field now shows, so the
        // counter and the reading agree with it.
        container_->read(kycDocumentControllerProvider.notifier)->setNationalId(folded);
    });
    connect(number_, &QLineEdit::returnPressed, this, [this] { number_->clearFocus(); });

    col->addWidget(column(&tiles_, 12));
    col->addWidget(column(&error_, 0));
    submit_ = new GoldCtaButton(tr2(QStringLiteral(u"وثّق هويّتي"), QStringLiteral("Verify me")));
    submit_->setObjectName(QStringLiteral("kycSubmitButton"));
    col->addWidget(submit_);
    AppText* note = text(tr2(QStringLiteral(u"صورك تُستخدم للتحقّق من هويّتك فقط، وتُحفظ بشكل خاصّ ولا تظهر لأحد غير فريق المراجعة."),
                             QStringLiteral("Your photos are used only to verify your identity. They are stored privately and are visible only to the review team.")),
                         12, 400, 4, kMuted);
    note->setAlignment(Qt::AlignHCenter);
    col->addWidget(note);
    col->addStretch(1);
    return page;
}

// Builds one photo card in one of two forms: with no document it offers the camera, otherwise a
// preview and a retake button. The busy flag is fixed at build time, so a tile must be built again
// when it changes. The photo itself stays in the state; the tile only draws it.
QWidget* KycDocumentCaptureScreen::tile(KycDocumentKind kind, const std::optional<CapturedDocument>& document, bool busy) {
    const KycTileText t = kycTileText(kind);
    QVBoxLayout* l = nullptr;
    QWidget* body = column(&l, 8);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(icon(document ? u"check_circle" : t.icon, document ? kSuccess : kGold, 24), 0, Qt::AlignTop);
    QVBoxLayout* texts = nullptr;
    QWidget* textCol = column(&texts, 2);
    texts->addWidget(text(t.title, 14, 700));
    texts->addWidget(text(t.hint, 12, 400, 4, kMuted));
    head->addWidget(textCol, 1);
    l->addLayout(head);
    // Ends the object names of the tile and its button, keeping the three tiles apart.
    const QString wire = kycDocumentWireKind(kind);
    if (!document) {
        auto* open = new QPushButton(symbols::icon(u"photo_camera", kGold), tr2(QStringLiteral(u"فتح الكاميرا"), QStringLiteral("Open camera")));
        open->setObjectName(QStringLiteral("kycOpenCamera_") + wire);
        open->setEnabled(!busy);
        open->setMinimumHeight(40);
        connect(open, &QPushButton::clicked, this, [this, kind] {
            auto task = container_->read(kycDocumentControllerProvider.notifier)->capture(kind);
            Q_UNUSED(task);
        });
        l->addWidget(open);
    } else {
        auto* preview = new QLabel;
        preview->setFixedHeight(150);
        preview->setAlignment(Qt::AlignCenter);
        QPixmap pixmap;
        // Bytes that cannot be decoded take the placeholder branch too, so a photo that is present
        // never leaves an empty preview.
        if (pixmap.loadFromData(document->bytes) && pixmap.width() > 1) {
            // Scaling to a fixed height keeps the proportions: a 4000 by 3000 photo becomes 200 by
            // 150.
            preview->setPixmap(pixmap.scaledToHeight(150, Qt::SmoothTransformation));
        } else {
            // The development sample is one pixel: a grey placeholder stands for it.
            preview->setStyleSheet(QStringLiteral("QLabel{background:#2A2D36;border-radius:12px;}"));
            preview->setPixmap(symbols::icon(u"image", kMuted).pixmap(40, 40));
        }
        l->addWidget(preview);
        auto* retake = new QPushButton(symbols::icon(u"refresh", kGold), tr2(QStringLiteral(u"إعادة الالتقاط"), QStringLiteral("Retake")));
        retake->setObjectName(QStringLiteral("kycRetake_") + wire);
        retake->setFlat(true);
        retake->setEnabled(!busy);
        connect(retake, &QPushButton::clicked, this,
                [this, kind] { container_->read(kycDocumentControllerProvider.notifier)->retake(kind); });
        // Trailing follows the layout direction: right in English, left in Arabic.
        l->addWidget(retake, 0, Qt::AlignTrailing);
    }
    QWidget* c = card(body, document ? std::optional<QColor>(kSuccess) : std::nullopt);
    c->setObjectName(QStringLiteral("kycDocTile_") + wire);
    return c;
}

// Builds either result face from the same frame; the flag chooses the icon, the words and the
// object names. Both are made in the constructor, so their language is the one active at that
// moment.
QWidget* KycDocumentCaptureScreen::doneView(bool verified) {
    QVBoxLayout* l = nullptr;
    QWidget* w = column(&l, 14);
    l->setContentsMargins(24, 24, 24, 24);
    // This stretch of 1 and the stretch of 2 at the end share the spare height: of 300 spare
    // pixels, 100 go above and 200 below, which sets the content a little above the middle.
    l->addStretch(1);
    l->addWidget(icon(verified ? u"verified" : u"hourglass_top", verified ? kSuccess : kGold, 56), 0, Qt::AlignHCenter);
    AppText* title = verified ? text(tr2(QStringLiteral(u"تمّ توثيقك"), QStringLiteral("You are verified")), 20, 800)
                              : text(tr2(QStringLiteral(u"تمّ استلام صورك"), QStringLiteral("We received your photos")), 20, 800);
    title->setAlignment(Qt::AlignHCenter);
    l->addWidget(title);
    AppText* body =
        verified ? text(tr2(QStringLiteral(u"صرتَ فارسًا موثّقًا. يمكن الآن أن يخرج مالك إلى حسابك، وأن تطبع عقودك."),
                            QStringLiteral("You are now a verified knight. Your money can now go out to your account, and you can print your contracts.")),
                        14, 400, 6, kMuted)
                 : text(tr2(QStringLiteral(u"صورك الآن قيد المراجعة اليدويّة من فريقنا. سنُعلمك فور اعتماد هويّتك، وعندها تُفتح محفظتك. عادةً لا يستغرق ذلك طويلًا."),
                            QStringLiteral("Your photos are now under manual review by our team. We will notify you as soon as your identity is approved and your wallet is opened. This usually does not take long.")),
                        14, 400, 6, kMuted);
    body->setAlignment(Qt::AlignHCenter);
    l->addWidget(body);
    auto* done = new GoldCtaButton(tr2(QStringLiteral(u"تمّ"), QStringLiteral("Done")), [this] { leave(); });
    done->setObjectName(verified ? QStringLiteral("kycVerifiedDone") : QStringLiteral("kycSubmittedDone"));
    l->addWidget(done);
    l->addStretch(2);
    w->setObjectName(verified ? QStringLiteral("kycVerifiedView") : QStringLiteral("kycSubmittedView"));
    return w;
}

// Brings the widgets in line with a new state. Cheap properties are set each time, while the
// reading line, the tiles and the banner are rebuilt only if their part of the state differs from
// shown_. With no shown_ yet, everything is drawn.
void KycDocumentCaptureScreen::apply(const KycDocumentState& s) {
    const bool busy = s.phase == KycDocumentPhase::submitting;
    // Of the two result faces, approved picks the verified one. In every other phase the form is
    // shown, so a failed submission returns the user to the fields and photos.
    if (s.phase == KycDocumentPhase::submitted) faces_->setCurrentWidget(s.approved ? verified_ : submitted_);
    else faces_->setCurrentWidget(collect_);
    if (back_) back_->setEnabled(!busy);

    // The fields start with the state's values and then hold what the user types.
    if (!shown_) {
        // Filling the fields on later states would fight the user, since setText moves the caret
        // to the end and edits themselves lead to new states.
        name_->setText(s.cardName);
        number_->setText(s.nationalId);
    }
    name_->setEnabled(!busy);
    number_->setEnabled(!busy);
    // Ten digits in the state read "10/14".
    counter_->setText(QString::number(s.nationalId.size()) + QStringLiteral("/14"));

    const bool ready = s.nameReady() && s.nationalIdReady();
    // card returns a plain QWidget, hence the cast. The current options are copied and only the
    // border is changed, so the padding and the other settings stay as they were.
    if (auto* c = qobject_cast<AppCard*>(fieldsCard_)) {
        AppCardOptions o = c->options();
        o.borderColor = ready ? std::optional<QColor>(kSuccess) : std::nullopt;
        c->setOptions(o);
    }

    const auto reading = s.nationalIdReading();
    const auto shownReading = shown_ ? shown_->nationalIdReading() : std::nullopt;
    // The line is rebuilt only when the reading changes, so editing the name leaves it alone. An
    // empty reading just clears it.
    if (!shown_ || reading != shownReading) {
        clear(reading_);
        if (reading) {
            const bool good = reading->isGood();
            QWidget* line = iconLine(good ? u"check_circle" : u"error", kycReadingLine(*reading), good ? kSuccess : kDanger);
            line->setObjectName(good ? QStringLiteral("kycIdReadingOk") : QStringLiteral("kycIdReadingBad"));
            reading_->addWidget(line);
        }
    }

    // The start or end of a submission counts as a change as well, because the tiles' buttons take
    // their enabled state when they are built. Typing alone does not, which spares decoding and
    // scaling the photos at each keystroke.
    const bool docsChanged = !shown_ || shown_->front != s.front || shown_->back != s.back || shown_->selfie != s.selfie ||
                             (shown_->phase == KycDocumentPhase::submitting) != busy;
    if (docsChanged) {
        clear(tiles_);
        tiles_->addWidget(tile(KycDocumentKind::front, s.front, busy));
        tiles_->addWidget(tile(KycDocumentKind::back, s.back, busy));
        tiles_->addWidget(tile(KycDocumentKind::selfie, s.selfie, busy));
    }
    // A state with the same error code keeps the banner that is already there; one without a code
    // removes it.
    if (!shown_ || shown_->errorCode != s.errorCode) {
        clear(error_);
        if (s.errorCode) error_->addWidget(tintedNote(u"error", kycDocumentMessageFor(*s.errorCode), kDanger, QStringLiteral("kycErrorBanner")));
    }

    submit_->setLoading(busy);
    // The action exists only while the state can be submitted and nothing is being sent. It is
    // taken away otherwise, so a second press during a submission does not send the photos again.
    if (s.canSubmit() && !busy)
        submit_->setAction([this] {
            auto task = container_->read(kycDocumentControllerProvider.notifier)->submit();
            Q_UNUSED(task);
        });
    else submit_->setAction({});
    // This must stay last: the comparisons above need the previous state, and storing the new one
    // earlier would make every part look unchanged. From here on submitting() answers for the new
    // state.
    shown_ = s;
}
