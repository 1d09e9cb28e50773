/*
 * Shows the work delivered in one deal and lets the user deliver more or ask for a change to
 * someone else's delivery. DealWorkScreen binds to the deal's list of deliverables and rebuilds
 * its page of cards whenever new data arrives. Its two coroutines each open a sheet, wait for the
 * sheet's result and invalidate the list when that result is true, which brings the new state back
 * through the same binding. The sheets check their input locally, then hand a repository call to
 * the write helper of their base class. Because the screen does the refresh, the sheets pass no
 * success callback of their own.
 */
#include "app/features/freelance/presentation/deal_work_screen.h"

#include <QButtonGroup>
#include <limits>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/freelance/data/freelance_repository.h"
#include "app/features/freelance/domain/freelance_rules.h"
#include "app/features/freelance/presentation/freelance_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

using freelance_ui::FreelanceBodySlot;

namespace {

QString dealWorkSendLabel() { return tr2(QStringLiteral("أرسل"), QStringLiteral("Send")); }
// Both sheets show this text, so it has to fit an empty link, an empty note and an empty reason.
QString dealWorkEmptyInputText() {
    return tr2(QStringLiteral("اكتب الرابط أو الوصف أولًا."), QStringLiteral("Write the link or the description first."));
}

// One deliverable's card.
class DealWorkCard : public QWidget {
public:
    // Builds the card once from d and keeps no reference to it. The mine flag only decides whether
    // the button that asks for a change is added; the rest of the card is the same for both
    // parties, apart from the wording of the meta line.
    DealWorkCard(const Deliverable& d, bool mine, std::function<void()> askChange) {
        setObjectName(QStringLiteral("deliverable_") + d.id);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(14, 12, 14, 10);
        col->setSpacing(6);
        col->addWidget(freelance_ui::text(freelance::deliverableMetaLine(d, mine), 12, 500, 2, domain_look::textMuted()));
        // A reference made only of spaces counts as absent, so it leaves no blank row. The same
        // test guards the note below.
        if (d.ref && !d.ref->trimmed().isEmpty()) {
            auto* ref = new QLabel(*d.ref);
            ref->setObjectName(QStringLiteral("deliverableRef_") + d.id);
            // The reference is plain selectable text, so the user can copy it with the mouse.
            ref->setTextInteractionFlags(Qt::TextSelectableByMouse);
            ref->setWordWrap(true);
            // Links and paths read left to right even when the page around them is in Arabic, so
            // both direction and alignment are fixed here instead of being inherited.
            ref->setLayoutDirection(Qt::LeftToRight);
            ref->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // QColor::name() gives the form #rrggbb, which the style sheet accepts; the alpha part
            // is dropped.
            ref->setStyleSheet(QStringLiteral("color:%1;").arg(QColor::fromRgba(domain_look::kGold).name()));
            col->addWidget(ref);
        }
        if (d.note && !d.note->trimmed().isEmpty()) col->addWidget(freelance_ui::text(*d.note, 13, 400, 8));
        // The pair holds the text and its tone. When there is no revision line to show, the
        // optional is empty and no row is added.
        if (const auto line = freelance::revisionLine(d)) col->addWidget(freelance_ui::text(line->first, 12, 500, 2, freelance_ui::toneColor(line->second)));
        if (!mine) {
            auto* ask = new IconLabelButton(u"edit_note", tr2(QStringLiteral("اطلب تعديلًا"), QStringLiteral("Ask for a change")));
            ask->setObjectName(QStringLiteral("askRevision_") + d.id);
            ask->setFlat(true);
            // The card is the context object, so the connection ends with the card. askChange is
            // moved from here and must not be used after this line.
            QObject::connect(ask, &QPushButton::clicked, this, std::move(askChange));
            col->addWidget(ask, 0, Qt::AlignTrailing);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half pixel inset keeps the whole 1 pixel border inside the widget. Drawn on the bare
        // rect, half of the stroke would fall outside and be clipped.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        p.fillPath(path, domain_look::panelFill());
        p.setPen(QPen(domain_look::panelBorder(), 1));
        p.drawPath(path);
    }
};

}  // namespace

void openDealWork(di::ProviderContainer& c, const QString& dealId) {
    // Without a router this does nothing.
    if (AppRouter* r = workspace_ui::router(c)) r->push(AppRoutes::dealWorkPath(dealId));
}

// Sets up the bar, the body slot and the deliver button, then binds to the deliverables. The
// callbacks for refresh and retry hold the container pointer and a copy of the deal id, so the
// container has to outlive this screen.
DealWorkScreen::DealWorkScreen(di::ProviderContainer& c, QString dealId, QWidget* parent)
    : QWidget(parent), container_(&c), dealId_(std::move(dealId)) {
    setObjectName(QStringLiteral("dealWorkScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* cp = &c;
    const QString deal = dealId_;
    outer->addWidget(freelance_ui::pageBar(c, this, tr2(QStringLiteral("تسليمات العمل"), QStringLiteral("Work delivered")),
                                           QStringLiteral("dealWorkRefresh"), [cp, deal] { cp->invalidate(dealDeliverablesProvider(deal)); }));
    slot_ = new FreelanceBodySlot;
    outer->addWidget(slot_, 1);
    deliver_ = freelance_ui::floatingButton(QStringLiteral("dealWorkSubmit"), tr2(QStringLiteral("سلّم عملًا"), QStringLiteral("Deliver work")), u"upload");
    connect(deliver_, &QPushButton::clicked, this, [this] {
        // A QCoro task starts running when it is called, and dropping the task object does not
        // cancel it. The local exists only to hold the unused result.
        auto t = openSubmit();
        Q_UNUSED(t);
    });
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(16, 0, 16, 16);
    foot->addStretch(1);
    foot->addWidget(deliver_);
    outer->addLayout(foot);
    // The callback uses slot_ and deliver_, so both have to be set before this binding is made.
    di::bindTo<di::AsyncValue<std::vector<Deliverable>>>(bindings_, c, dealDeliverablesProvider(dealId_),
                                                         [this, cp, deal](const di::AsyncValue<std::vector<Deliverable>>& v) {
                                                             // Hidden while the list is in error.
                                                             deliver_->setVisible(v.isLoading() || !v.hasError());
                                                             // Loading is tested before the error, so a value
                                                             // that is loading again while it still carries an
                                                             // old error shows progress and not the failure. The
                                                             // visibility rule above follows the same order.
                                                             if (v.isLoading()) {
                                                                 slot_->showSpinnerUnlessShown();
                                                             } else if (v.hasError()) {
                                                                 // The retry callback invalidates the same provider
                                                                 // as the refresh button, so its outcome comes back
                                                                 // through this binding.
                                                                 slot_->showFailure(freelance::dealWorkErrorText(v.error()),
                                                                                    [cp, deal] { cp->invalidate(dealDeliverablesProvider(deal)); },
                                                                                    QStringLiteral("dealWorkError"));
                                                             } else if (v.hasData()) {
                                                                 render(*v.data());
                                                             }
                                                         });
}

// Builds a complete new page for each list that arrives and hands it to the slot, so nothing on a
// card needs updating in place. An empty list still gets the explanation at the top, followed by a
// message in place of cards.
void DealWorkScreen::render(const std::vector<Deliverable>& work) {
    QVBoxLayout* col = nullptr;
    QScrollArea* page = freelance_ui::listPage(&col);
    col->setContentsMargins(16, 8, 16, 24);
    col->addWidget(freelance_ui::text(
        tr2(QStringLiteral("ما سلّمه المستقلّ في هذه الصفقة، وما طُلب تعديله. لا مال يتحرّك هنا: الدفع والإفراج من شاشة الصفقة."),
            QStringLiteral("What the freelancer handed over in this deal, and what was asked to be changed. No money moves here: paying and releasing happen on the deal screen.")),
        12, 400, 4, domain_look::textMuted()));
    if (work.empty()) {
        auto* m = new DomainMessage(tr2(QStringLiteral("لم يُسلَّم شيء بعد."), QStringLiteral("Nothing delivered yet.")));
        m->setObjectName(QStringLiteral("dealWorkEmpty"));
        col->addWidget(m);
    }
    // The user is read afresh on each render and is not bound here. With nobody signed in, me is
    // empty, and isMine decides what that means for each card.
    const std::optional<AuthUser> user = container_->read(currentUserProvider);
    const std::optional<QString> me = user ? std::optional<QString>(user->userId) : std::nullopt;
    for (const Deliverable& d : work) {
        // The callback needs its own copy of the id, because d refers to an element of a list that
        // this screen does not own.
        const QString id = d.id;
        col->addWidget(new DealWorkCard(d, freelance::isMine(d, me), [this, id] {
            auto t = openRevision(id);
            Q_UNUSED(t);
        }));
    }
    // The stretch takes the spare height, so a short list stays at the top of the page.
    col->addStretch(1);
    slot_->place(page);
}

// Runs until the sheet is gone. Everything needed after the wait is copied into locals first,
// because the coroutine does not keep the screen alive and its members may no longer exist by
// then.
QCoro::Task<> DealWorkScreen::openSubmit() {
    QPointer<DealWorkScreen> self = this;
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    const QString deal = dealId_;
    ModalOverlay* overlay =
        freelance_ui::openSheet(this, [c, deal](ModalOverlay* sheet) -> QWidget* { return new DealWorkSubmitSheet(*c, sheet, deal); });
    const std::optional<QVariant> done = co_await ModalOverlay::result(overlay);
    // Only a result that converts to true refreshes the list. A sheet that ends with no result, or
    // with false, leaves it as it is.
    if (done && done->toBool()) live.invalidate(dealDeliverablesProvider(deal));
}

// Follows the same pattern as openSubmit. The id is taken by value so that the coroutine owns it;
// a reference could dangle once the caller has returned.
QCoro::Task<> DealWorkScreen::openRevision(QString deliverableId) {
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    const QString deal = dealId_;
    ModalOverlay* overlay = freelance_ui::openSheet(
        this, [c, deliverableId](ModalOverlay* sheet) -> QWidget* { return new DealWorkRevisionSheet(*c, sheet, deliverableId); });
    const std::optional<QVariant> done = co_await ModalOverlay::result(overlay);
    if (done && done->toBool()) live.invalidate(dealDeliverablesProvider(deal));
}

// --- Delivering work ---

DealWorkSubmitSheet::DealWorkSubmitSheet(di::ProviderContainer& c, ModalOverlay* overlay, QString dealId, QWidget* parent)
    : FreelanceWriteSheet(overlay, parent), container_(&c), dealId_(std::move(dealId)) {
    setObjectName(QStringLiteral("dealWorkSubmitSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(freelance_ui::sheetBody(&col));
    col->addWidget(freelance_ui::text(tr2(QStringLiteral("سلّم عملًا"), QStringLiteral("Deliver work")), 18, 800));
    auto* kinds = new QHBoxLayout;
    kind_ = new QButtonGroup(this);
    // Each button carries its wire value in the "kind" property, which both the visibility handler
    // and send() read. A new kind therefore needs a button here and a rule in send(). The lambda
    // captures locals by reference, so it is only usable inside this constructor.
    const auto segment = [&](const char* value, const QString& label) {
        auto* b = new QPushButton(label);
        b->setObjectName(QStringLiteral("dealWorkKind_") + QString::fromLatin1(value));
        b->setCheckable(true);
        b->setProperty("kind", QString::fromLatin1(value));
        b->setMinimumHeight(36);
        kind_->addButton(b);
        kinds->addWidget(b, 1);
        return b;
    };
    // QButtonGroup is exclusive by default, so checking one button here means that one kind is
    // chosen from the start.
    segment("LINK", tr2(QStringLiteral("رابط"), QStringLiteral("Link")))->setChecked(true);
    segment("NOTE", tr2(QStringLiteral("ملاحظة"), QStringLiteral("Note")));
    col->addLayout(kinds);
    // The link field sits in a block of its own, so that a single setVisible call hides it for a
    // note.
    linkBlock_ = new QWidget;
    auto* linkCol = new QVBoxLayout(linkBlock_);
    linkCol->setContentsMargins(0, 0, 0, 0);
    link_ = freelance_ui::field(linkCol, tr2(QStringLiteral("الرابط"), QStringLiteral("Link")), QStringLiteral("dealWorkRef"));
    link_->setLayoutDirection(Qt::LeftToRight);
    link_->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    col->addWidget(linkBlock_);
    // buttonClicked answers to clicks and not to setChecked, so this handler does not run for the
    // starting choice. The block is simply visible at first, which matches LINK being checked.
    connect(kind_, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* b) { linkBlock_->setVisible(b->property("kind").toString() == QLatin1String("LINK")); });
    // The description stays visible for both kinds: a note requires it, while a link may go
    // without it.
    note_ = freelance_ui::area(col, tr2(QStringLiteral("وصف ما سلّمته"), QStringLiteral("Describe what you delivered")), QStringLiteral("dealWorkNote"), 3);
    milestone_ = freelance_ui::field(col, tr2(QStringLiteral("رقم المرحلة (اختياري)"), QStringLiteral("Milestone number (optional)")),
                                     QStringLiteral("dealWorkMilestone"));
    milestone_->setLayoutDirection(Qt::LeftToRight);
    // The hint only guides on-screen keyboards. Other text can still be typed, so send() parses
    // the field.
    milestone_->setInputMethodHints(Qt::ImhDigitsOnly);
    QLabel* error = freelance_ui::errorLine();
    col->addWidget(error);
    setErrorLine(error);
    auto* button = new GoldCtaButton(dealWorkSendLabel());
    button->setObjectName(QStringLiteral("dealWorkSend"));
    col->addWidget(button);
    setMainButton(button, [this] { send(); });
}

// Trims and checks the input, then starts the write. A link needs the link field and a note needs
// the description. For example, LINK with an empty link stops here even if a description is filled
// in, while NOTE with the description " done " goes out as "done" with no reference.
void DealWorkSubmitSheet::send() {
    const QString kind = kind_->checkedButton() ? kind_->checkedButton()->property("kind").toString() : QStringLiteral("LINK");
    const bool isLink = kind == QLatin1String("LINK");
    const QString link = link_->text().trimmed();
    const QString note = note_->toPlainText().trimmed();
    if ((isLink && link.isEmpty()) || (!isLink && note.isEmpty())) {
        showError(dealWorkEmptyInputText());
        return;
    }
    std::optional<qint64> milestone;
    // The parsed number is compared with the 64-bit limits before it is narrowed, so convert_to
    // only sees values that fit.
    if (const std::optional<MinorUnits> n = parseDecimalInteger(milestone_->text().trimmed());
        n && *n >= std::numeric_limits<qint64>::min() && *n <= std::numeric_limits<qint64>::max())
        milestone = n->convert_to<qint64>();
    // The call below captures the repository and the values but not the sheet, so the request does
    // not depend on this widget staying alive.
    std::shared_ptr<FreelanceDealRepository> repo = container_->read(freelanceDealRepositoryProvider);
    const QString deal = dealId_;
    // Text left in the hidden link field is not sent with a note.
    const std::optional<QString> ref = isLink ? std::optional<QString>(link) : std::nullopt;
    const std::optional<QString> text = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
    auto t = write([repo, deal, kind, milestone, text, ref] { return repo->submit(deal, kind, milestone, text, ref); }, {},
                   [](std::exception_ptr e) { return freelance::dealWorkErrorText(e); });
    Q_UNUSED(t);
}

// --- Asking for a change ---

DealWorkRevisionSheet::DealWorkRevisionSheet(di::ProviderContainer& c, ModalOverlay* overlay, QString deliverableId, QWidget* parent)
    : FreelanceWriteSheet(overlay, parent), container_(&c), deliverableId_(std::move(deliverableId)) {
    setObjectName(QStringLiteral("dealWorkRevisionSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(freelance_ui::sheetBody(&col));
    col->addWidget(freelance_ui::text(tr2(QStringLiteral("اطلب تعديلًا"), QStringLiteral("Ask for a change")), 18, 800));
    reason_ = freelance_ui::area(col, tr2(QStringLiteral("ما الذي يحتاج تعديلًا؟"), QStringLiteral("What needs to change?")), QStringLiteral("revisionReason"), 3);
    QLabel* error = freelance_ui::errorLine();
    col->addWidget(error);
    setErrorLine(error);
    auto* button = new GoldCtaButton(dealWorkSendLabel());
    button->setObjectName(QStringLiteral("revisionSend"));
    col->addWidget(button);
    setMainButton(button, [this] { send(); });
}

// Sends the trimmed reason for the deliverable this sheet was opened for. A reason made only of
// spaces is stopped here with an error line, before the repository is read.
void DealWorkRevisionSheet::send() {
    const QString reason = reason_->toPlainText().trimmed();
    if (reason.isEmpty()) {
        showError(dealWorkEmptyInputText());
        return;
    }
    std::shared_ptr<FreelanceDealRepository> repo = container_->read(freelanceDealRepositoryProvider);
    const QString id = deliverableId_;
    // The success callback is empty because openRevision refreshes the list after the sheet
    // closes.
    auto t = write([repo, id, reason] { return repo->requestRevision(id, reason); }, {},
                   [](std::exception_ptr e) { return freelance::dealWorkErrorText(e); });
    Q_UNUSED(t);
}
