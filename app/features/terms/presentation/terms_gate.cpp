/*
 * Holds the app behind a terms screen while a document awaits acceptance. TermsGate listens to the
 * pending-terms provider and shows either its child or a TermsScreen for the pending document.
 * Accepting sends the version to the repository and then invalidates the provider, whose new
 * answer moves the gate on to the next document or back to the child. The screen never closes
 * itself; only the gate replaces or removes it.
 */
#include "app/features/terms/presentation/terms_gate.h"

#include <QCheckBox>
#include <QPainter>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/terms/data/pending_terms.h"

namespace {
// The theme is looked up at each paint, so a repaint picks up the palette then in force.
class TermsPageBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(AppTheme::of(this).palette.background));
    }
};

// The refusal code that leads to a reload of the terms instead of an error message.
QString termsVersionNotCurrent() { return QStringLiteral("TERMS_VERSION_NOT_CURRENT"); }
}  // namespace

TermsScreen::TermsScreen(QString doc, AccountTermsDto terms, QWidget* parent)
    : QWidget(parent), doc_(std::move(doc)), terms_(std::move(terms)) {
    setObjectName(QStringLiteral("termsScreen_") + doc_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new TermsPageBackground(this);
    outer->addWidget(page);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(20, 28, 20, 20);
    col->setSpacing(12);
    AppTextStyle ts;
    ts.size = 20;
    ts.weight = 900;
    title_ = new AppText(QString(), ts, page);
    title_->setObjectName(QStringLiteral("termsTitle"));
    title_->setMaxLines(3);
    AppTextStyle is;
    is.size = 13;
    is.color = QColor::fromRgba(AppPalette::dark().textSecondary);
    intro_ = new AppText(QString(), is, page);
    intro_->setMaxLines(3);
    body_ = new QTextEdit(page);
    body_->setObjectName(QStringLiteral("termsBody"));
    body_->setReadOnly(true);
    body_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    body_->setFont(AppTextStyle{15}.font());
    body_->setStyleSheet(QStringLiteral("QTextEdit { border: 1px solid rgba(255,255,255,36); border-radius: 14px; padding: 10px; }"));
    tick_ = new QCheckBox(page);
    tick_->setObjectName(QStringLiteral("termsReadCheckbox"));
    // Refresh also touches the error line and the button created below, so nothing may toggle the
    // box before the constructor has made them.
    connect(tick_, &QCheckBox::toggled, this, [this] { refresh(); });
    AppTextStyle es;
    es.size = 13;
    es.weight = 600;
    es.color = QColor::fromRgba(AppPalette::dark().negative);
    errorLine_ = new AppText(QString(), es, page);
    errorLine_->setObjectName(QStringLiteral("termsError"));
    errorLine_->setMaxLines(3);
    acceptButton_ = new GoldCtaButton(QString(), {}, false, page);
    acceptButton_->setObjectName(QStringLiteral("termsAcceptButton"));
    acceptButton_->setFixedHeight(48);
    col->addWidget(title_);
    col->addWidget(intro_);
    col->addWidget(body_, 1);
    col->addWidget(tick_);
    col->addWidget(errorLine_);
    col->addWidget(acceptButton_);
    retranslate();
    // The argument is a copy, so moving it back into the same member is well defined. It must
    // follow the creation of all the widgets, as it fills the body and updates the rest.
    setTerms(terms_);
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] { retranslate(); });
}

// A title from the server wins over the built-in one. It ends in refresh so the button and error
// line match the current state.
void TermsScreen::retranslate() {
    title_->setText(terms_.title ? *terms_.title
                                 : tr2(QStringLiteral("شروط استخدام CorvelPay"), QStringLiteral("CorvelPay Terms of Use")));
    intro_->setText(tr2(QStringLiteral("اقرأ الشروط كاملة، ثم وافق عليها لتكمل استخدام التطبيق."),
                        QStringLiteral("Read the terms in full, then accept them to continue using the app.")));
    tick_->setText(tr2(QStringLiteral("قرأتُ الشروط كاملة وأوافق عليها"), QStringLiteral("I have read the terms in full and I accept them")));
    acceptButton_->setText(tr2(QStringLiteral("أوافق"), QStringLiteral("I accept")));
    refresh();
}

// Also called by the gate when the same document comes back with a new record; clearing the busy
// flag makes the screen usable again after an acceptance was sent.
void TermsScreen::setTerms(AccountTermsDto terms) {
    terms_ = std::move(terms);
    busy_ = false;
    body_->setPlainText(terms_.body.value_or(QString()));
    retranslate();
}

// The one place that carries the tick, busy and error state over to the widgets, so each change of
// that state is followed by a call here. The button has an action only while the box is ticked and
// no request is running.
void TermsScreen::refresh() {
    tick_->setEnabled(!busy_);
    acceptButton_->setLoading(busy_);
    if (tick_->isChecked() && !busy_) acceptButton_->setAction([this] { accept(); });
    else acceptButton_->setAction({});
    errorLine_->setVisible(error_.has_value());
    if (error_) errorLine_->setText(*error_);
}

void TermsScreen::accept() {
    di::ProviderContainer* container = di::ProviderScope::of(this);
    if (!container || busy_ || !tick_->isChecked()) return;
    // Set before the task starts, because the coroutine runs at once up to its first suspension
    // and may reach finishAccept, which clears the flag, before this method returns.
    busy_ = true;
    error_.reset();
    refresh();
    auto task = acceptTask(QPointer<TermsScreen>(this), container, terms_.version.value_or(QString()), doc_);
    Q_UNUSED(task);
}

// Works on its own copies of the version and key, and touches the screen and the container after
// the wait only if the screen still exists.
QCoro::Task<> TermsScreen::acceptTask(QPointer<TermsScreen> self, di::ProviderContainer* container, QString version,
                                      QString doc) {
    auto repository = container->read(termsRepositoryProvider);
    std::optional<QString> failure;
    try {
        auto task = repository->accept(version, doc);
        co_await std::move(task);
    } catch (const TermsStateError& e) {
        failure = e.code();
    } catch (...) {
        failure = QStringLiteral("terms_accept_failed");
    }
    if (!self) co_return;
    self->finishAccept(failure);
    // Success and an outdated version both make the provider's answer stale, so both ask again.
    // Other failures, such as "terms_accept_failed", leave the document in place for another try.
    // The screen is updated first, before the new answer can replace it.
    if (!failure || *failure == termsVersionNotCurrent()) container->invalidate(pendingTermsProvider);
}

void TermsScreen::finishAccept(const std::optional<QString>& failure) {
    if (!failure) return;  // stays busy until the gate shows what comes next
    busy_ = false;
    // An outdated version shows no error, since the reload is expected to bring the newer text
    // through setTerms.
    if (*failure != termsVersionNotCurrent())
        error_ = tr2(QStringLiteral("تعذّر حفظ موافقتك الآن، حاول مرّة أخرى."),
                     QStringLiteral("Your acceptance could not be saved right now — try again."));
    refresh();
}

TermsGate::TermsGate(QWidget* child, QWidget* parent) : QStackedWidget(parent), child_(child) {
    setObjectName(QStringLiteral("termsGate"));
    // Added first, so the child is the visible page until a pending document arrives.
    addWidget(child_);
    di::ProviderScope::whenAttached(this, [this](di::ProviderContainer& c) {
        di::bindTo<di::AsyncValue<std::optional<PendingTerms>>>(
            this, c, pendingTermsProvider, [this](const di::AsyncValue<std::optional<PendingTerms>>& v) {
                // While it reloads the previous answer stands, so the page never blinks.
                const std::optional<PendingTerms>* pending = v.valueOrNull();
                // A null pointer means no answer yet, while a pointer to an empty optional means
                // nothing is pending. Both show the child, and so does an error.
                apply(pending && !v.hasError() ? *pending : std::optional<PendingTerms>());
            });
    });
}

// The document key decides whether a screen is reused. If TERMS is accepted and PRIVACY is next, a
// new screen with an unticked box replaces the old one; TERMS coming back with another version
// updates the existing screen.
void TermsGate::apply(const std::optional<PendingTerms>& pending) {
    if (!pending) {
        setCurrentWidget(child_);
        // Deletion waits for the event loop, so a call still running in the old screen can finish.
        // Clearing the pointer makes the next pending document build a new screen.
        if (screen_) screen_->deleteLater();
        screen_ = nullptr;
        return;
    }
    if (screen_ && screen_->doc() == pending->doc) {
        screen_->setTerms(pending->terms);
        // A newer version after a refusal: the same screen, ready again.
    } else {
        if (screen_) screen_->deleteLater();
        screen_ = new TermsScreen(pending->doc, pending->terms, this);
        addWidget(screen_);
    }
    setCurrentWidget(screen_);
}
