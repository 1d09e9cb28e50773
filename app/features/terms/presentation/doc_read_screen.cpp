/*
 * Shows one document as a title bar above a stack that starts on a spinner. Once the widget is
 * attached to a provider scope it starts a single load, and the outcome is added to the stack as a
 * second page: the text, a note that there is none, or a failure message. The load is a static
 * coroutine that reaches the widget only through a guarded pointer, so the page may be closed
 * while the request runs.
 */
#include "app/features/terms/presentation/doc_read_screen.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_text.h"
#include "app/features/auth/presentation/widgets/auth_widgets.h"

namespace {
// Plain text format keeps Qt from reading a message as rich text.
QLabel* docReadCentred(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}
}  // namespace

DocReadScreen::DocReadScreen(QString doc, QString title, QString emptyText, QWidget* parent)
    : QWidget(parent), doc_(std::move(doc)), emptyText_(std::move(emptyText)) {
    // The parameter has been moved from by now, so the member is used from here on.
    setObjectName(QStringLiteral("docReadScreen_") + doc_);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    AppTextStyle ts;
    ts.size = 18;
    ts.weight = 800;
    auto* bar = new AppText(title, ts, this);
    bar->setObjectName(QStringLiteral("docReadTitle"));
    bar->setContentsMargins(20, 16, 20, 12);
    col->addWidget(bar);
    stack_ = new QStackedWidget(this);
    auto* loading = new QWidget(stack_);
    auto* ll = new QVBoxLayout(loading);
    ll->addStretch(1);
    ll->addWidget(new AuthSpinner(28, loading), 0, Qt::AlignCenter);
    ll->addStretch(1);
    // The first page added to a QStackedWidget becomes the current one, so the spinner shows until
    // showResult switches away.
    stack_->addWidget(loading);
    col->addWidget(stack_, 1);
    di::ProviderScope::whenAttached(this, [this](di::ProviderContainer& c) {
        // Fetched once: a later language change does not fetch again.
        const QString lang = RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar");
        // The coroutine starts running at this call, and dropping the task does not cancel it.
        auto task = load(QPointer<DocReadScreen>(this), c.read(termsRepositoryProvider), lang, doc_);
        Q_UNUSED(task);
    });
}

// The conversion to local time comes before the date is taken: 22:30 UTC is already the next day
// for a user at UTC+3, and that day is shown.
QString DocReadScreen::acceptedLine(const QDateTime& at) {
    const QDate d = at.toLocalTime().date();
    return tr2(QStringLiteral("تاريخ موافقتك: "), QStringLiteral("You accepted on ")) +
           QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month()).arg(d.day());
}

// The arguments are taken by value so that they live in the coroutine's own frame across the wait.
QCoro::Task<> DocReadScreen::load(QPointer<DocReadScreen> self, std::shared_ptr<TermsRepository> repository,
                                  QString lang, QString doc) {
    std::optional<AccountTermsDto> terms;
    try {
        auto task = repository->fetch(lang, doc);
        terms = co_await std::move(task);
    } catch (...) {
    }
    // The widget may have been destroyed during the wait; nothing of it may be touched before this
    // check.
    if (!self) co_return;
    self->showResult(terms);
}

void DocReadScreen::showResult(const std::optional<AccountTermsDto>& terms) {
    QWidget* page = nullptr;
    if (!terms) {
        page = docReadCentred(tr2(QStringLiteral("تعذّر تحميل الشروط الآن، حاول مرّة أخرى."),
                                  QStringLiteral("The terms could not be loaded right now — try again.")),
                              stack_);
        page->setObjectName(QStringLiteral("docReadFailed"));
    } else if (!terms->body || terms->body->isEmpty()) {
        page = docReadCentred(emptyText_, stack_);
        page->setObjectName(QStringLiteral("docReadEmpty"));
    } else {
        auto* scroll = new QScrollArea(stack_);
        scroll->setObjectName(QStringLiteral("docReadBody_") + doc_);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget(scroll);
        auto* col = new QVBoxLayout(content);
        col->setContentsMargins(20, 20, 20, 20);
        if (terms->acceptedAt) {
            auto* line = new QLabel(acceptedLine(*terms->acceptedAt), content);
            line->setObjectName(QStringLiteral("docReadAccepted"));
            line->setStyleSheet(QStringLiteral("color: #8E919C;"));
            col->addWidget(line);
        }
        auto* body = new QLabel(*terms->body, content);
        // The document is shown literally, so any markup in it appears as characters.
        body->setTextFormat(Qt::PlainText);
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        body->setFont(AppTextStyle{15}.font(*terms->body));
        col->addWidget(body);
        col->addStretch(1);
        scroll->setWidget(content);
        page = scroll;
    }
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
}
