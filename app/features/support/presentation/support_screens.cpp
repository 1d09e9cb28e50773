/*
 * Builds the support pages for complaints, fees and region status, together with the form for
 * filing a complaint. Each of the three pages binds to a provider and rebuilds its content from
 * the loading, error or data value it receives, replacing the old content widget under a fixed
 * title. Filing runs through an overlay: the complaints page opens the form, the form sends and
 * then emits filed, the overlay closes with the new reference, and the page invalidates its
 * provider so the list loads again. Waits may outlast a widget, so coroutines hold a QPointer and
 * check it before touching members.
 */
#include "app/features/support/presentation/support_screens.h"
#include "app/core/widgets/drawn_rows.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/core/widgets/screen_halo.h"
#include "app/core/widgets/state_message.h"
#include "app/core/widgets/state_pill.h"
#include "app/core/widgets/user_content.h"
#include "app/core/widgets/home_icons.h"
#include "app/core/widgets/app_symbols.h"

namespace {

const QColor kSupportGold(0xD4, 0xB0, 0x74);

// Leaves the style without a colour when none is given; callers wanting a softer tone then choose
// one with setFallbackColor. lines caps how many lines are shown, so long user text cannot stretch
// a card without end.
AppText* supportText(const QString& text, qreal size, int weight, int lines, QWidget* parent,
                     std::optional<QColor> color = std::nullopt) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    s.lineHeight = 1.45;
    auto* t = new AppText(text, s, parent);
    t->setMaxLines(lines);
    return t;
}

AppText* supportTitle(const QString& text, QWidget* parent) {
    auto* t = supportText(text, 18, 800, 1, parent);
    t->setContentsMargins(16, 12, 16, 12);
    return t;
}

// Equal stretches above and below keep the text in the middle. The widget has no parent yet and
// gets one when it is added to a page's layout.
QWidget* supportCentred(const QString& text) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->addStretch();
    auto* t = supportText(text, 14, 400, 6, w);
    t->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    t->setFallbackColor(AppText::ColorRole::textSecondary);
    l->addWidget(t);
    l->addStretch();
    return w;
}

// The area and its viewport child are transparent so the background painted by the page shows
// through. A resizable widget makes the content follow the viewport's width, which lets text wrap
// instead of scrolling sideways.
QScrollArea* supportScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    scroll->setWidget(content);
    return scroll;
}

// Swaps the content at the end of the layout and updates the caller's pointer through the
// reference. The old widget is hidden at once so it takes no space, but deleted later, because a
// rebuild can be started by a signal from a button inside that very widget.
void supportReplace(QVBoxLayout* body, QWidget*& current, QWidget* next) {
    if (current) {
        current->hide();
        current->deleteLater();
    }
    current = next;
    body->addWidget(current, 1);
}

// A surface as tall as the window with a back button over the page.
class SupportPagePanel : public QWidget {
public:
    SupportPagePanel(QWidget* content, ModalOverlay* overlay) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto* back = new QPushButton(this);
        symbols::setGlyph(back, u"close", 22);
        back->setObjectName(QStringLiteral("supportPageBack"));
        back->setFlat(true);
        back->setFixedSize(40, 40);
        back->setAccessibleName(tr2(QStringLiteral("رجوع"), QStringLiteral("Back")));
        // Using the overlay as the context object removes the connection together with it.
        QObject::connect(back, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        l->addWidget(back, 0, Qt::AlignLeading);
        l->addWidget(content, 1);
    }
    bool hasHeightForWidth() const override { return true; }
    // 1 << 20 is 1,048,576 pixels, far taller than a window, so the surface is limited by the
    // window and not by the height of its content.
    int heightForWidth(int) const override { return 1 << 20; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The overlay's own backdrop is transparent, so without this fill the page underneath
        // would show through.
        p.fillRect(rect(), QColor(0x08, 0x09, 0x0F));
    }
};

}  // namespace

// The returned overlay is how a caller learns the outcome: ComplaintsScreen waits on its result
// and closes it with a value.
ModalOverlay* openSupportPage(QWidget* context, QWidget* content) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor(Qt::transparent));
    overlay->setPanel(new SupportPagePanel(content, overlay), 1.0);
    overlay->open();
    return overlay;
}

// --- Complaints ---

ComplaintsScreen::ComplaintsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("complaintsScreen"));
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    // The title takes layout index 0 and the button row follows it; rebuild later inserts the
    // content at index 1, between the two.
    body_->addWidget(supportTitle(tr2(QStringLiteral("شكاواي"), QStringLiteral("My complaints")), this));
    auto* fab = new GoldCtaButton(tr2(QStringLiteral("قدّم شكوى"), QStringLiteral("File a complaint")), [this] {
        // The task is dropped but keeps running, so fileNew itself guards against this page going
        // away.
        auto t = fileNew();
        Q_UNUSED(t);
    });
    fab->setObjectName(QStringLiteral("newComplaintButton"));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    bottom->addWidget(fab);
    body_->addLayout(bottom);
    // rebuild inserts into body_ and expects the title to be there, so the binding comes after
    // both are set up.
    di::bindTo<di::AsyncValue<AccountComplaintsDto>>(bindings_, c, myComplaintsProvider,
                                                    [this](const di::AsyncValue<AccountComplaintsDto>& v) { rebuild(v); });
}

// The order of the tests matters: a first load has no value either, so testing for a missing value
// before loading would show the error text. A reload that still has data skips the "…" and keeps
// showing the list.
void ComplaintsScreen::rebuild(const di::AsyncValue<AccountComplaintsDto>& v) {
    QWidget* next = nullptr;
    if (v.isLoading() && !v.hasData()) next = supportCentred(QStringLiteral("…"));
    else if (v.hasError() || !v.valueOrNull())
        next = supportCentred(tr2(QStringLiteral("تعذّر تحميل شكاواك الآن."), QStringLiteral("Your complaints could not be loaded right now.")));
    else if (v.valueOrNull()->complaints.empty())
        next = supportCentred(tr2(QStringLiteral("لم تقدّم أيّ شكوى. إن واجهتك مشكلة، اضغط «قدّم شكوى» وسيصلك الردّ هنا."),
                                  QStringLiteral("You have not filed any complaint. If something goes wrong, press «File a complaint» and the answer will reach you here.")));
    else {
        auto* list = new QWidget;
        auto* col = new QVBoxLayout(list);
        col->setContentsMargins(16, 8, 16, 24);
        col->setSpacing(12);
        for (const AccountComplaintsComplaintDto& c : drawnRows(v.valueOrNull()->complaints)) {
            auto* body = new QWidget;
            auto* bl = new QVBoxLayout(body);
            bl->setSpacing(8);
            auto* first = new QHBoxLayout;
            first->setSpacing(8);
            auto* ref = supportText(c.ref, 13, 800, 1, body);
            // A reference such as C-24188 must keep its left-to-right order inside an Arabic page.
            ref->setLayoutDirection(Qt::LeftToRight);
            first->addWidget(ref);
            first->addWidget(supportText(complaintTopicLabel(c.topic), 12.5, 400, 1, body), 1);
            // The label follows the status alone, while the reply block below follows the presence
            // of answer. A complaint marked answered without a text therefore shows "Answered" and
            // no reply.
            auto* status = c.answered()
                               ? supportText(tr2(QStringLiteral("تمّ الردّ"), QStringLiteral("Answered")), 12, 700, 1, body, kSupportGold)
                               : supportText(tr2(QStringLiteral("قيد المراجعة"), QStringLiteral("Under review")), 12, 700, 1, body,
                                             QColor(0xE5, 0x9B, 0x47));
            status->setObjectName(QStringLiteral("complaintStatus"));
            first->addWidget(status);
            bl->addLayout(first);
            bl->addWidget(supportText(c.body, 13, 400, 20, body));
            if (c.answer) {
                auto* divider = new QWidget(body);
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.1);"));
                bl->addWidget(divider);
                bl->addWidget(supportText(tr2(QStringLiteral("ردّ CorvelPay"), QStringLiteral("CorvelPay's answer")), 12.5, 800, 1, body, kSupportGold));
                bl->addWidget(supportText(*c.answer, 13, 400, 20, body));
            }
            AppCardOptions o;
            o.radius = 16;
            col->addWidget(new AppCard(body, o, list));
        }
        // Given the full number of complaints, not the number drawn above. A null label means
        // there is nothing to add.
        if (QLabel* more = moreRowsLabel(std::size(v.valueOrNull()->complaints))) col->addWidget(more);
        // Takes up the spare height so that a short list stays at the top.
        col->addStretch();
        next = supportScroll(list);
    }
    if (content_) {
        // Same hide-then-delete as supportReplace, which cannot be used here because it appends
        // and would put the list under the button row.
        content_->hide();
        content_->deleteLater();
    }
    content_ = next;
    body_->insertWidget(1, content_, 1);
}

// Opens the form, waits for the overlay to finish and refreshes the list only if something was
// filed.
QCoro::Task<> ComplaintsScreen::fileNew() {
    QPointer<ComplaintsScreen> self = this;
    // Copied to a local so that opening the form and refreshing the list do not reach through this
    // page after the wait.
    di::ProviderContainer* c = container_;
    auto* form = new NewComplaintScreen(c->read(dioProvider), supportUsesSamples(c->read(appConfigProvider)));
    ModalOverlay* overlay = openSupportPage(this, form);
    // Links the form to the waiting coroutine: the reference becomes the overlay's result.
    connect(form, &NewComplaintScreen::filed, overlay, [overlay](const QString& ref) { overlay->close(ref); });
    std::optional<QVariant> result = co_await ModalOverlay::result(overlay);
    // An empty result means the form was left without filing, so the list is not loaded again.
    if (!self || !result) co_return;
    c->invalidate(myComplaintsProvider);
}

NewComplaintScreen::NewComplaintScreen(std::shared_ptr<HttpClient> client, bool samples, QWidget* parent)
    : QWidget(parent), client_(std::move(client)), samples_(samples) {
    setObjectName(QStringLiteral("newComplaintScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 0, 16, 16);
    col->setSpacing(12);
    col->addWidget(supportText(tr2(QStringLiteral("قدّم شكوى"), QStringLiteral("File a complaint")), 18, 800, 1, this));
    col->addWidget(supportText(tr2(QStringLiteral("عن أيّ شيء شكواك؟"), QStringLiteral("What is your complaint about?")), 14, 600, 2, this));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    for (const QString& code : complaintTopics()) {
        auto* chip = new QPushButton(complaintTopicLabel(code), this);
        // refresh finds the chosen chip by comparing this name, so the prefix must be the same in
        // both places.
        chip->setObjectName(QStringLiteral("complaintTopic_") + code);
        chip->setCheckable(true);
        // code is captured by value because the loop variable is gone by the time of the click.
        connect(chip, &QPushButton::clicked, this, [this, code] { chooseTopic(code); });
        chips->addWidget(chip);
        chips_.push_back(chip);
    }
    chips->addStretch();
    col->addLayout(chips);
    body_ = new QPlainTextEdit(this);
    alignWithReading(body_);
    body_->setObjectName(QStringLiteral("complaintBody"));
    body_->setPlaceholderText(tr2(QStringLiteral("اكتب ما حدث بالتفصيل (١٠ أحرف على الأقل)"),
                                  QStringLiteral("Write what happened in detail (at least 10 characters)")));
    body_->setFixedHeight(6 * 22 + 12);
    connect(body_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = body_->toPlainText();
        // Cuts overlong text with signals blocked, so the replacement does not enter this handler
        // again. refresh sits outside the block and so still runs once after a cut.
        if (t.size() > kMaxLength) {
            QSignalBlocker b(body_);
            body_->setPlainText(t.left(kMaxLength));
            body_->moveCursor(QTextCursor::End);
        }
        refresh();
    });
    col->addWidget(body_);
    error_ = supportText(QString(), 13, 500, 3, this, QColor(0xE2, 0x6B, 0x6B));
    error_->setObjectName(QStringLiteral("complaintError"));
    error_->hide();
    col->addWidget(error_);
    sendButton_ = new GoldCtaButton(tr2(QStringLiteral("أرسل الشكوى"), QStringLiteral("Send the complaint")), {}, false, this);
    sendButton_->setObjectName(QStringLiteral("complaintSend"));
    sendButton_->setFixedHeight(48);
    col->addWidget(sendButton_);
    col->addStretch();
    // Applies the starting state: no topic, no text, hence no action on the send button.
    refresh();
}

// Clicking the selected chip again makes Qt uncheck it, but topic_ stays the same, so refresh
// checks it once more. A topic can be changed but not cleared.
void NewComplaintScreen::chooseTopic(const QString& code) {
    topic_ = code;
    refresh();
}

// Counts characters after trimming: "  broken  " has 6 and is refused, "broken app" has exactly 10
// and passes. It dereferences body_, so it must not be called before the editor is created.
bool NewComplaintScreen::canSend() const { return topic_ && body_->toPlainText().trimmed().size() >= 10 && !busy_; }

// isHidden tells whether the label itself was hidden, unlike isVisible, which is also false while
// a parent is not shown. The text can thus be read before the form is on screen.
QString NewComplaintScreen::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

// Brings chips and button in line with topic_, busy_ and the text. Call it after changing any of
// them, as nothing else updates these widgets.
void NewComplaintScreen::refresh() {
    for (QPushButton* chip : chips_) chip->setChecked(topic_ && chip->objectName() == QStringLiteral("complaintTopic_") + *topic_);
    sendButton_->setLoading(busy_);
    if (canSend()) sendButton_->setAction([this] {
        auto t = send();
        Q_UNUSED(t);
    });
    else sendButton_->setAction({});
}

QCoro::Task<> NewComplaintScreen::send() {
    // Checked again because the button's action may fire after the state has changed; busy_ makes
    // a second call return here.
    if (!canSend()) co_return;
    QPointer<NewComplaintScreen> self = this;
    // Set before the first wait, so no other send can start in between.
    busy_ = true;
    error_->hide();
    refresh();
    // Topic and text are copied now, so edits made while the request runs do not change what is
    // sent.
    const QString topic = *topic_;
    const QString text = body_->toPlainText().trimmed();
    QString reference;
    try {
        // Sample mode uses a fixed reference and goes straight to the confirmation without a
        // request.
        if (samples_) reference = QStringLiteral("C-24188");
        else reference = co_await fileComplaint(client_, topic, text);
    } catch (...) {
        // The form may have been closed during the request; then there is no label left to write
        // to.
        if (!self) co_return;
        // Clearing busy_ before refresh gives the button its action back. The topic and text are
        // untouched, so the user can retry as is.
        busy_ = false;
        error_->setText(tr2(QStringLiteral("تعذّر إرسال الشكوى الآن، حاول مرّة أخرى."),
                            QStringLiteral("The complaint could not be sent right now — try again.")));
        error_->show();
        refresh();
        co_return;
    }
    if (!self) co_return;
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("وصلت شكواك"), QStringLiteral("Your complaint arrived"));
    o.message = tr2(QStringLiteral("رقم شكواك ") + reference + QStringLiteral(". سيصلك الردّ في «شكاواي» مع إشعار."),
                    QStringLiteral("Your complaint number is ") + reference +
                        QStringLiteral(". The answer will reach you in «My complaints» with a notification."));
    o.confirmLabel = tr2(QStringLiteral("فهمت"), QStringLiteral("Got it"));
    o.confirmColor = kSupportGold;
    o.accentColor = kSupportGold;
    ModalOverlay* dialog = openAppConfirmDialog(this, o);
    // The complaint has already been filed, so there is nothing to cancel and only the confirm
    // button remains.
    if (auto* cancel = dialog->findChild<QWidget*>(QStringLiteral("appConfirmCancel"))) cancel->hide();
    // The dialog's result is ignored: however it closes, the complaint stands. busy_ is still true
    // meanwhile, which keeps the same text from being sent twice.
    co_await ModalOverlay::result(dialog);
    if (!self) co_return;
    busy_ = false;
    // Emitted last because the listener closes the overlay holding this form, so no member is used
    // afterwards.
    Q_EMIT self->filed(reference);
}

void ComplaintsScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Paints the backdrop that the transparent scroll area relies on.
    p.fillRect(rect(), QColor(0x08, 0x09, 0x0F));
}

// --- Fees ---

QString arbitrationFeeNote(const AccountFeesDto& f) {
    // A missing bound becomes an empty text, which feePoundText shows as "—". With "5000" and
    // "12345" the note reads no less than 50 and no more than 123.45. Both numbers are kept
    // left-to-right inside the Arabic sentence.
    const QString lo = bidi::ltr(feePoundText(f.arbitrationMinMinor.value_or(QString())));
    const QString hi = bidi::ltr(feePoundText(f.arbitrationMaxMinor.value_or(QString())));
    return tr2(QStringLiteral("نسبة من ثمن الصفقة، لا تقلّ عن ") + lo + QStringLiteral(" جنيه ولا تزيد على ") + hi +
                   QStringLiteral(" جنيه. يتحمّلها من يخسر النزاع."),
               QStringLiteral("A share of the deal's price, no less than ") + lo + QStringLiteral(" EGP and no more than ") + hi +
                   QStringLiteral(" EGP. Borne by whoever loses the dispute."));
}

FeesScreen::FeesScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("feesScreen"));
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->addWidget(supportTitle(tr2(QStringLiteral("الرسوم"), QStringLiteral("Fees")), this));
    di::bindTo<di::AsyncValue<AccountFeesDto>>(bindings_, c, accountFeesProvider,
                                              [this](const di::AsyncValue<AccountFeesDto>& v) { rebuild(v); });
}

void FeesScreen::rebuild(const di::AsyncValue<AccountFeesDto>& v) {
    // Only a first load shows the "…"; during a reload that still has data, the cards stay on
    // screen.
    if (v.isLoading() && !v.hasData()) return supportReplace(body_, content_, supportCentred(QStringLiteral("…")));
    if (v.hasError() || !v.valueOrNull())
        return supportReplace(body_, content_,
                              supportCentred(tr2(QStringLiteral("تعذّر تحميل الرسوم الآن، حاول مرّة أخرى."),
                                                 QStringLiteral("The fees could not be loaded right now — try again."))));
    const AccountFeesDto& f = *v.valueOrNull();
    const bool ar = !RuntimeLocalizations::isEnglish();
    auto* list = new QWidget;
    auto* col = new QVBoxLayout(list);
    col->setContentsMargins(16, 8, 16, 24);
    col->setSpacing(12);
    col->addWidget(supportText(tr2(QStringLiteral("هذه كلّ الرسوم في CorvelPay، تُقرأ مباشرةً ممّا يُخصم فعلًا."),
                                   QStringLiteral("These are all the fees in CorvelPay, read directly from what is actually deducted.")),
                               13.5, 400, 4, list));
    // Adds one fee card to col. It captures by reference, so it may only be called inside this
    // function, and the cards appear in the order of the calls.
    const auto card = [&](const char* key, const QString& name, const QString& value, const QString& description) {
        auto* body = new QWidget;
        auto* bl = new QVBoxLayout(body);
        auto* row = new QHBoxLayout;
        row->addWidget(supportText(name, 14, 700, 2, body), 1);
        AppTextStyle vs;
        vs.size = 16;
        vs.weight = 800;
        vs.color = kSupportGold;
        auto* valueText = new AppText(value, vs, body);
        // The key becomes the object name of the amount, not of the card, so the value can be
        // looked up by it.
        valueText->setObjectName(QString::fromLatin1(key));
        row->addWidget(valueText);
        bl->addLayout(row);
        auto* d = supportText(description, 12.5, 400, 5, body);
        d->setFallbackColor(AppText::ColorRole::textSecondary);
        bl->addWidget(d);
        AppCardOptions o;
        o.radius = 16;
        col->addWidget(new AppCard(body, o, list));
    };
    card("feeCommission", tr2(QStringLiteral("عمولة CorvelPay"), QStringLiteral("CorvelPay commission")),
         feePercentText(f.platformFeeRateBps, ar),
         tr2(QStringLiteral("نسبة من ثمن الصفقة، تُخصم من الثمن عند تسليمه للبائع، وتظهر قبل الدفع."),
             QStringLiteral("A share of the deal's price, deducted from the price when it is handed to the seller, and shown before payment.")));
    card("feeVat", tr2(QStringLiteral("ضريبة القيمة المضافة"), QStringLiteral("Value added tax")), feePercentText(f.vatRateBps, ar),
         tr2(QStringLiteral("على العمولة فقط، كما يطلب القانون."), QStringLiteral("On the commission only, as the law requires.")));
    const QString cardPct = feePercentText(f.cardFeeBps, ar);
    bool wholeCard = false;
    const qint64 cardBps = f.cardFeeBps.trimmed().toLongLong(&wholeCard);
    // Counts as no fee when the text is not a whole number, is below 1, or has no percent text.
    // "0" parses but is below 1, so the card says "None"; "250" passes all three tests and shows
    // 2.5%.
    const bool noCardFee = !wholeCard || cardBps < 1 || cardPct == QStringLiteral("—");
    card("feeCard", tr2(QStringLiteral("رسوم الدفع بالبطاقة"), QStringLiteral("Card payment fee")),
         noCardFee ? tr2(QStringLiteral("لا رسوم"), QStringLiteral("None")) : cardPct,
         noCardFee ? tr2(QStringLiteral("لا رسوم إضافية على الدفع بالبطاقة الآن."), QStringLiteral("No extra fee on card payment right now."))
                   : tr2(QStringLiteral("حين يدفع المشتري بالفيزا، تُخصم هذه النسبة من نصيب البائع."),
                         QStringLiteral("When the buyer pays by Visa, this share is deducted from the seller's portion.")));
    // Optional, unlike the other fees: without a rate there is no card, even if the bounds are
    // present.
    if (f.arbitrationFeeBps) {
        card("feeArbitration", tr2(QStringLiteral("رسم التحكيم في النزاع"), QStringLiteral("Dispute arbitration fee")),
             feePercentText(*f.arbitrationFeeBps, ar), arbitrationFeeNote(f));
    }
    col->addStretch();
    supportReplace(body_, content_, supportScroll(list));
}

void FeesScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x08, 0x09, 0x0F));
}

// --- Region status ---

RegionStatusScreen::RegionStatusScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("regionStatusScreen"));
    // Created before the title and content, since Qt stacks later children above earlier ones.
    new ScreenHalo(this);
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->addWidget(supportTitle(region_status_copy::title(), this));
    di::bindTo<di::AsyncValue<std::vector<MyRegionStatus>>>(
        bindings_, c, myRegionStatusProvider, [this](const di::AsyncValue<std::vector<MyRegionStatus>>& v) { rebuild(v); });
}

void RegionStatusScreen::rebuild(const di::AsyncValue<std::vector<MyRegionStatus>>& v) {
    di::ProviderContainer* c = container_;
    // Shows "…" on each load, even when older data exists, so pressing retry gives a visible
    // response.
    if (v.isLoading()) return supportReplace(body_, content_, supportCentred(QStringLiteral("…")));
    if (v.hasError() || !v.valueOrNull()) {
        // Used for errors that are not a RegionStatusException, so messageForError still receives
        // a code.
        QString code = QStringLiteral("region_status_temporary_error");
        try {
            // The error is held as an exception_ptr, and rethrowing it is the way to get its type
            // back and read the code.
            std::rethrow_exception(v.error());
        } catch (const RegionStatusException& e) {
            code = e.code();
        } catch (...) {
        }
        auto* message = new StateMessage(homeIcon(HomeIcon::map), region_status_copy::messageForError(code),
                                         [c] { c->invalidate(myRegionStatusProvider); }, StateMessage::Alignment::start);
        message->setObjectName(QStringLiteral("regionStatusError"));
        auto* wrap = new QWidget;
        auto* wl = new QVBoxLayout(wrap);
        wl->setContentsMargins(16, 16, 16, 16);
        wl->addWidget(message);
        wl->addStretch();
        return supportReplace(body_, content_, wrap);
    }
    auto* list = new QWidget;
    auto* col = new QVBoxLayout(list);
    col->setContentsMargins(16, 8, 16, 24);
    col->setSpacing(12);
    const std::vector<MyRegionStatus>& items = *v.valueOrNull();
    // Having no regions is a normal result and gets its own card; the intro is left out because no
    // list follows it.
    if (items.empty()) {
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->addWidget(new AppIconView(homeIcon(HomeIcon::map), 22, kSupportGold, body));
        row->addWidget(supportText(region_status_copy::empty(), 14, 400, 3, body), 1);
        AppCardOptions o;
        o.radius = 14;
        auto* card = new AppCard(body, o, list);
        card->setObjectName(QStringLiteral("regionStatusEmpty"));
        col->addWidget(card);
    } else {
        col->addWidget(supportText(region_status_copy::intro(), 13.5, 400, 3, list));
        for (const MyRegionStatus& s : items) {
            auto* body = new QWidget;
            auto* bl = new QVBoxLayout(body);
            bl->setSpacing(6);
            auto* first = new QHBoxLayout;
            first->addWidget(new AppIconView(homeIcon(HomeIcon::place), 18, kSupportGold, body));
            // Falls back to the code when the region has no name, so the card still has a heading.
            first->addWidget(supportText(s.regionName.isEmpty() ? s.regionCode : s.regionName, 15, 800, 2, body), 1);
            first->addWidget(new StatePill(region_status_copy::statusLabelFor(s.availability), kSupportGold, QIcon(), body));
            bl->addLayout(first);
            // Skips the line when there is no code, which avoids an empty row and its spacing.
            if (!s.regionCode.isEmpty()) {
                auto* code = supportText(s.regionCode, 12, 500, 1, body);
                code->setLayoutDirection(Qt::LeftToRight);
                markShownCode(code);  // the region's code, shown as it is under its name
                code->setFallbackColor(AppText::ColorRole::textSecondary);
                bl->addWidget(code);
            }
            bl->addWidget(supportText(region_status_copy::roleLabel() + QStringLiteral(": ") + region_status_copy::roleLabelFor(s.role),
                                      13, 400, 1, body));
            // One tone colours both the icon and the text, so the two agree on whether new work is
            // accepted. It follows accepting alone; availability is shown separately in the pill
            // above.
            const QColor tone = s.accepting ? QColor(0x6F, 0xA8, 0xE0) : QColor(0x8C, 0x95, 0xA7);
            auto* accepting = new QHBoxLayout;
            accepting->addWidget(new AppIconView(homeIcon(s.accepting ? HomeIcon::check : HomeIcon::pause), 16, tone, body));
            accepting->addWidget(supportText(s.accepting ? region_status_copy::acceptingLabel() : region_status_copy::notAcceptingLabel(),
                                             13, 600, 1, body, tone),
                                 1);
            bl->addLayout(accepting);
            AppCardOptions o;
            o.radius = 14;
            col->addWidget(new AppCard(body, o, list));
        }
    }
    col->addStretch();
    supportReplace(body_, content_, supportScroll(list));
}

void RegionStatusScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Fills the backdrop before the children paint themselves, so the transparent list shows it.
    p.fillRect(rect(), QColor(0x08, 0x09, 0x0F));
}
