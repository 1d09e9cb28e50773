/*
 * Shows a merchant's waiting questions as cards that can be answered or hidden, and keeps the
 * screen in step with the provider that loads them. Each value of merchantQuestionsProvider
 * reaches apply(), which shows a retry button, a loading state or the list. A card sends its
 * answer or hide to the repository and, on success, invalidates the provider, so the reloaded list
 * decides which cards stay. Cards live in a map by question id and are reused between loads, which
 * is why the list is hidden, not destroyed, while another state shows.
 */
#include "app/features/merchant/ops/presentation/questions_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/page_header.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/merchant/ops/presentation/ops_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace questions_page {

// An empty pending list wins over the answered count, so a merchant with 12 answers and nothing
// waiting still gets the "no questions" text. With 2 waiting and 0 answered the count is left out;
// with 2 waiting and 7 answered the text ends "You have answered 7 so far."
QString intro(const BizQuestionsDto& q) {
    if (q.pending.empty())
        return tr2(QStringLiteral("لا أسئلة تنتظر ردّك. حين يسألك زائر عن منتج يصلك إشعار ويظهر السؤال هنا."),
                   QStringLiteral("No questions are waiting for you. When a visitor asks about a product, you are notified and it shows here."));
    if (q.answered < 1)
        return tr2(QStringLiteral("أجب ليظهر الجواب تحت المنتج لكلّ زائر."), QStringLiteral("Answer so the reply shows under the product for every visitor."));
    return tr2(QStringLiteral("أجب ليظهر الجواب تحت المنتج لكلّ زائر. أجبت حتى الآن عن ") + QString::number(q.answered) + QStringLiteral(" سؤال."),
               QStringLiteral("Answer so the reply shows under the product for every visitor. You have answered ") + QString::number(q.answered) +
                   QStringLiteral(" so far."));
}

}  // namespace questions_page

namespace {

// One waiting question with its answer box. The screen may delete a card at any reload, even while
// its request is still running, so work that outlasts a click holds the card through a QPointer.
class QuestionCard : public QWidget {
public:
    QuestionCard(di::ProviderContainer& c, const BizQuestionDto& q) : c_(&c), id_(q.id) {
        setObjectName(QStringLiteral("merchantQuestion_") + q.id);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(14, 12, 14, 12);
        col->setSpacing(8);
        title_ = ops_ui::text(q.title, 12, 700, domain_look::textMuted(), 1);
        question_ = ops_ui::text(q.question, 14, 700, domain_look::textMain(), 6);
        col->addWidget(title_);
        col->addWidget(question_);
        answer_ = new QPlainTextEdit;
        alignWithReading(answer_);
        answer_->setObjectName(QStringLiteral("merchantAnswer_") + q.id);
        answer_->setPlaceholderText(tr2(QStringLiteral("اكتب جوابك"), QStringLiteral("Write your answer")));
        // Tab moves on to the buttons instead of putting a tab character in the answer.
        answer_->setTabChangesFocus(true);
        // Two lines plus 20 pixels, the same floor onTyped() uses, so the box does not jump at the
        // first keystroke.
        answer_->setFixedHeight(answer_->fontMetrics().lineSpacing() * 2 + 20);
        col->addWidget(answer_);
        counter_ = ops_ui::text(QStringLiteral("0/500"), 11, 400, domain_look::textMuted(), 1);
        // Keeps the count to the left of the limit in the Arabic layout too.
        counter_->setLayoutDirection(Qt::LeftToRight);
        col->addWidget(counter_);
        connect(answer_, &QPlainTextEdit::textChanged, this, [this] { onTyped(); });
        auto* row = new QHBoxLayout;
        hide_ = new IconLabelButton(tr2(QStringLiteral("إخفاء"), QStringLiteral("Hide")));
        hide_->setObjectName(QStringLiteral("merchantHide_") + q.id);
        hide_->setFlat(true);
        symbols::setButtonIcon(hide_, QStringLiteral("visibility_off"));
        send_ = new QPushButton(tr2(QStringLiteral("أجب"), QStringLiteral("Answer")));
        send_->setObjectName(QStringLiteral("merchantAnswerSend_") + q.id);
        for (QPushButton* b : {hide_, send_}) {
            b->setCursor(Qt::PointingHandCursor);
            b->setMinimumHeight(36);
        }
        styleAsGoldButton(send_);
        row->addWidget(hide_);
        row->addStretch();
        row->addWidget(send_);
        col->addLayout(row);
        // The text is read and trimmed at the click, so edits made while the request runs are not
        // part of what is sent. An answer of spaces alone sends nothing.
        connect(send_, &QPushButton::clicked, this, [this] {
            const QString text = answer_->toPlainText().trimmed();
            if (text.isEmpty()) return;
            // The task handle can be dropped: a QCoro task starts at once and runs on without its
            // handle.
            auto t = run(this, c_, id_, text, tr2(QStringLiteral("نُشر جوابك تحت المنتج"), QStringLiteral("Your answer is published under the product")));
            Q_UNUSED(t);
        });
        connect(hide_, &QPushButton::clicked, this, [this] {
            // No answer text selects the hide branch of run().
            auto t = run(this, c_, id_, std::nullopt, tr2(QStringLiteral("أُخفي السؤال"), QStringLiteral("The question was hidden")));
            Q_UNUSED(t);
        });
    }

    // Updates a reused card from a newer load. The answer box and its counter are left alone on
    // purpose, because they hold what the merchant has typed so far.
    void refresh(const BizQuestionDto& q) {
        title_->setText(q.title);
        question_->setText(q.question);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(domain_look::panelBorder(), 1));
        p.setBrush(domain_look::panelFill());
        // The half-pixel inset centres the 1-pixel pen inside the widget, so the border is neither
        // blurred nor cut off at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }

private:
    void onTyped() {
        // At most 500 characters, counted where the merchant sees them.
        QString t = answer_->toPlainText();
        // setPlainText() emits textChanged again, so this method runs once more inside itself;
        // that inner call sees 500 and goes no deeper. A paste that makes 503 is cut to its first
        // 500. The cursor is moved because setPlainText() puts it back at the start, and the text
        // is read again so the counter shows the cut length.
        if (t.size() > 500) {
            answer_->setPlainText(t.left(500));
            answer_->moveCursor(QTextCursor::End);
            t = answer_->toPlainText();
        }
        counter_->setText(QString::number(t.size()) + QStringLiteral("/500"));
        // A plain text document reports its height in lines, not pixels, wrapped lines included.
        // The box follows it between two and four lines: 1 line gives 2, 3 gives 3, and 9 gives 4,
        // after which the box scrolls.
        const int lines = qBound(1, int(answer_->document()->size().height()), 4);
        answer_->setFixedHeight(answer_->fontMetrics().lineSpacing() * qMax(2, lines) + 20);
    }

    // Blocks both actions together, so an answer and a hide for the same question cannot be
    // started side by side from this card. The answer box stays editable.
    void setBusy(bool busy) {
        hide_->setEnabled(!busy);
        send_->setEnabled(!busy);
    }

    // An answer when `answer` is given, else a hide.
    static QCoro::Task<> run(QPointer<QuestionCard> self, di::ProviderContainer* c, QString id, std::optional<QString> answer, QString success) {
        const di::LiveContainer live(c);
        // Used without a null check because everything up to the first co_await runs inside the
        // click handler, while the card still exists.
        self->setBusy(true);
        // Taken before the wait: the card may be gone when the request ends, but the message can
        // still appear on its window.
        QPointer<QWidget> snackHost = self->window();
        std::shared_ptr<MerchantStoreRepository> repo = c->read(merchantStoreRepositoryProvider);
        // The error is stored so that success and failure share the same ending below, where the
        // message is chosen and the buttons come back.
        std::exception_ptr failure;
        try {
            if (answer) {
                auto t = repo->answerQuestion(id, *answer);
                co_await std::move(t);
            } else {
                auto t = repo->hideQuestion(id);
                co_await std::move(t);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // Only a success reloads the list. After a failure the card stays as it was, with the
        // typed answer ready to be sent again.
        if (!failure) live.invalidate(merchantQuestionsProvider);
        if (snackHost) showAppSnack(snackHost, failure ? ops_ui::refusalOr(failure, ops_text::actionFailed()) : success);
        // The card may have been deleted during the wait, so it is checked again before it is
        // touched.
        if (self) self->setBusy(false);
    }

    di::ProviderContainer* c_;
    QString id_;
    AppText* title_;
    AppText* question_;
    QPlainTextEdit* answer_;
    AppText* counter_;
    // Held as a plain QPushButton, although an IconLabelButton is created, so that hide_ and send_
    // share one type in the constructor's loop.
    QPushButton* hide_;
    QPushButton* send_;
};

}  // namespace

MerchantQuestionsScreen::MerchantQuestionsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), c_(&c) {
    setObjectName(QStringLiteral("merchantQuestionsScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(AppColors::palette().background));
    setPalette(pal);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* container = c_;
    auto* header = new PageHeader(tr2(QStringLiteral("أسئلة الزبائن"), QStringLiteral("Customer questions")), [container] {
        // Goes back where there is a page to go back to; otherwise, as when this screen is the
        // first one opened, it goes to the merchant workspace.
        if (AppRouter* router = workspace_ui::router(*container)) {
            if (router->canPop()) router->pop();
            else router->go(QStringLiteral("/workspaces/merchant"));
        }
    }, QStringLiteral("merchantQuestionsBack"));
    root->addWidget(header);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    root->addLayout(body_, 1);
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, [container] { container->invalidate(merchantQuestionsProvider); });
    // Bound last, since apply() puts its widgets into body_, which must exist by then.
    di::bindTo<di::AsyncValue<BizQuestionsDto>>(bindings_, c, merchantQuestionsProvider, [this](const auto& v) { apply(v); });
}

// Picks one of three views. An error shows the retry button only once loading has ended; with no
// data the loading state shows; in the remaining cases the list does. A reload that still carries
// its earlier data therefore leaves the list on screen.
void MerchantQuestionsScreen::apply(const di::AsyncValue<BizQuestionsDto>& v) {
    QWidget* state = nullptr;
    di::ProviderContainer* container = c_;
    if (v.hasError() && !v.isLoading()) {
        auto* retry = new QPushButton(ops_text::loadFailed());
        retry->setObjectName(QStringLiteral("merchantQuestionsRetry"));
        retry->setFlat(true);
        connect(retry, &QPushButton::clicked, retry, [container] { container->invalidate(merchantQuestionsProvider); });
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->addStretch();
        l->addWidget(retry, 0, Qt::AlignHCenter);
        l->addStretch();
        state = box;
    } else if (!v.hasData()) {
        state = ops_ui::loading(QStringLiteral("merchantQuestionsLoading"));
    }
    // The previous state widget is removed on every call, so a retry button and a loading state
    // never stand side by side.
    if (state_) {
        delete state_;
        state_ = nullptr;
    }
    // Hidden, not deleted: the cards and their half-written answers are still there when data
    // comes back after an error.
    if (list_) list_->setVisible(!state);
    if (state) {
        state_ = state;
        body_->addWidget(state, 1);
        workspace_ui::showWithParent(state);
        return;
    }
    // Data is present here, because a value without it has already led to a state widget and the
    // return above.
    const BizQuestionsDto& q = *v.data();
    // Built once, at the first data. intro_ and cards_ are set together with list_, so a non-null
    // list_ means all three are ready.
    if (!list_) {
        QVBoxLayout* col = nullptr;
        QScrollArea* page = workspace_ui::scrollPage(&col);
        page->setObjectName(QStringLiteral("merchantQuestionsList"));
        col->setContentsMargins(16, 8, 16, 16);
        col->setSpacing(10);
        intro_ = ops_ui::text(QString(), 13, 400, domain_look::textSecondary(), 4);
        intro_->setObjectName(QStringLiteral("merchantQuestionsIntro"));
        col->addWidget(intro_);
        cards_ = new QVBoxLayout;
        cards_->setSpacing(10);
        col->addLayout(cards_);
        col->addStretch();
        list_ = page;
        body_->addWidget(page, 1);
        workspace_ui::showWithParent(page);
    }
    static_cast<AppText*>(intro_)->setText(questions_page::intro(q));
    // Cards by id: a kept card keeps its typed answer; gone questions drop their card.
    QHash<QString, QPointer<QWidget>> next;
    for (const BizQuestionDto& item : q.pending) {
        // take() also removes the entry, so whatever is left in byId_ after the loop belongs to
        // questions no longer waiting. With cards a, b, c and a new list c, a, d, the cards c and
        // a are reused, d is created and b is left over.
        QPointer<QWidget> card = byId_.take(item.id);
        if (card) static_cast<QuestionCard*>(card.data())->refresh(item);
        else card = new QuestionCard(*c_, item);
        // Removing and adding again moves a reused card to its place in the new order; for a new
        // card the removal does nothing.
        cards_->removeWidget(card);
        cards_->addWidget(card);
        workspace_ui::showWithParent(card);
        next.insert(item.id, card);
    }
    for (const QPointer<QWidget>& gone : std::as_const(byId_))
        if (gone) delete gone.data();
    byId_ = next;
}

QWidget* makeMerchantQuestionsScreen(di::ProviderContainer& c) { return new MerchantQuestionsScreen(c); }

// Loads the questions from the repository. The refresh key, the retry button and a successful card
// action all invalidate this one provider, and the screen's binding brings the result to apply().
const di::FutureProvider<BizQuestionsDto> merchantQuestionsProvider{
    "merchantQuestionsProvider", [](di::Ref& ref) { return ref.watch(merchantStoreRepositoryProvider)->fetchSellerQuestions(); }, true};
