/*
 * Builds the bottom sheet that lists a company's integration keys, revokes them and creates a new
 * one. A click on the gold button runs create, which checks the form and starts the coroutine
 * runCreate; the outcome lands in busy_, error_ and created_, and render turns those fields into
 * what is visible. The list runs beside this: a provider binding calls showKeys with new values,
 * and runRevoke invalidates that provider after its request. Both coroutines hold the sheet
 * through a QPointer, because it can be closed while they wait. The raw key sits in created_ and
 * in the raw_ label until the destructor clears them.
 */
#include "app/features/company/presentation/treasury/api_key_sheet.h"

#include <cmath>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/user_content.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/presentation/company_texts.h"
#include "app/features/company/presentation/treasury/treasury_look.h"
#include "app/features/company/presentation/treasury/treasury_texts.h"
#include "app/platform/platform_providers.h"

namespace {
// The chips appear in this order. Each string is also the value setScope stores, so "settle" has
// to stay equal to the literal with which render decides on the warning.
const char* const kApiKeyScopes[] = {"read", "write", "settle"};

// Equal text gives an equal digest, so the clipboard can be compared with the secret later without
// keeping the secret in the timer.
QByteArray apiKeySecretHash(const QString& secret) { return QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256); }
}  // namespace

// Does nothing without a clipboard service. The timer's lambda holds the service by shared pointer
// and the digest by value, so neither depends on the caller still being there when it fires.
void copySecretBriefly(const std::shared_ptr<platform::ClipboardService>& clipboard, const QString& secret, int clearAfterMs) {
    if (!clipboard) return;
    clipboard->setSensitiveText(secret);
    // The timer lives with the application, not the sheet: closing the sheet must not leave the key behind.
    QTimer::singleShot(clearAfterMs, QCoreApplication::instance(), [clipboard, hash = apiKeySecretHash(secret)] {
        // The clipboard is read when the timer fires, not when it is set. If the user copied a key
        // at 0 s and an address at 20 s, the digests differ at 60 s and the address stays.
        if (apiKeySecretHash(clipboard->text()) == hash) clipboard->setText(QString());
    });
}

// Puts two bodies into one layout, the form and the created key, and leaves it to render to show
// one of them. companyId_ is read once here and decides which key list is bound; create and revoke
// ask for the current company again when they run.
ApiKeySheet::ApiKeySheet(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("apiKeySheet"));
    companyId_ = treasury_look::currentCompanyId(c);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 24);
    l->setSpacing(10);
    l->addWidget(treasury_look::title(tr2(QStringLiteral("مفتاحٌ جديد"), QStringLiteral("New key"))));
    l->addWidget(treasury_look::note(tr2(QStringLiteral("المفتاح يظهر مرّةً واحدةً فقط. لا يمكن استرجاعه بعدها إطلاقًا."),
                                         QStringLiteral("The key is shown once only. It can never be recovered afterwards.")),
                                     treasury_look::amber()));

    form_ = new QWidget;
    auto* f = new QVBoxLayout(form_);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(8);
    // The rows have a layout of their own, so showKeys can swap them without disturbing the fields
    // below. It lies inside form_, so the list disappears together with the form once a key was
    // created.
    keysBox_ = new QVBoxLayout;
    keysBox_->setContentsMargins(0, 0, 0, 0);
    f->addLayout(keysBox_);
    name_ = treasury_look::field(f, tr2(QStringLiteral("اسم المفتاح"), QStringLiteral("Key name")), QStringLiteral("apiKeyName"));
    f->addWidget(domain_look::text(tr2(QStringLiteral("صلاحيّاته"), QStringLiteral("Its scopes")), 12, 600, 1, domain_look::textSecondary()));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    for (const char* s : kApiKeyScopes) {
        const QString scope = QString::fromLatin1(s);
        QPushButton* chip = treasury_look::chip(apiKeyScopeLabel(scope), QStringLiteral("scope_") + scope);
        // The clicked signal carries the button's checked state, which becomes the stored state of
        // the scope. The scope is captured by value because the loop variable is gone by the time
        // of a click.
        connect(chip, &QPushButton::clicked, this, [this, scope](bool on) { setScope(scope, on); });
        chips->addWidget(chip, 1);
        // Kept so that render can mark the chips from scopes_; a scope set through setScope in
        // code then looks the same as one set by a click.
        scopeChips_[scope] = chip;
    }
    f->addLayout(chips);
    settleWarning_ = treasury_look::note(tr2(QStringLiteral("صلاحيّة «السحب» تتيح لهذا المفتاح إخراج مالٍ من خزينتك."),
                                             QStringLiteral("The \"settle\" scope lets this key move money out of your treasury.")),
                                         treasury_look::red());
    settleWarning_->setObjectName(QStringLiteral("settleScopeWarning"));
    f->addWidget(settleWarning_);
    errorText_ = treasury_look::note(QString(), treasury_look::red());
    errorText_->setObjectName(QStringLiteral("apiKeyError"));
    f->addWidget(errorText_);
    create_ = treasury_look::button(tr2(QStringLiteral("أنشئ المفتاح"), QStringLiteral("Create the key")), QString(), QStringLiteral("createApiKey"));
    styleAsGoldButton(create_);
    connect(create_, &QPushButton::clicked, this, [this] { create(); });
    f->addWidget(create_);
    l->addWidget(form_);

    createdBody_ = new QWidget;
    auto* k = new QVBoxLayout(createdBody_);
    k->setContentsMargins(0, 0, 0, 0);
    k->setSpacing(8);
    k->addWidget(domain_look::text(tr2(QStringLiteral("انسخه الآن. لن تراه مرّةً أخرى."), QStringLiteral("Copy it now. You will not see it again.")), 13,
                                   700, 2, treasury_look::red()));
    raw_ = new QLabel;
    raw_->setObjectName(QStringLiteral("rawApiKey"));
    markShownCode(raw_);
    // A QLabel guesses the format by default and could read a key with markup-like characters as
    // rich text. Plain text shows the characters exactly as they must be copied by hand.
    raw_->setTextFormat(Qt::PlainText);
    raw_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    raw_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Fixed to left to right, so the key is laid out the same way under the Arabic interface.
    raw_->setLayoutDirection(Qt::LeftToRight);
    raw_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    raw_->setWordWrap(true);
    k->addWidget(raw_);
    // The key is a credential, not a link: the button and its message say so.
    QPushButton* copy = treasury_look::button(tr2(QStringLiteral("انسخ المفتاح"), QStringLiteral("Copy the key")), QStringLiteral("content_copy"),
                                              QStringLiteral("copyApiKey"));
    styleAsGoldButton(copy);
    connect(copy, &QPushButton::clicked, this, [this] { copyKey(); });
    k->addWidget(copy);
    expires_ = treasury_look::note(QString(), domain_look::textSecondary());
    k->addWidget(expires_);
    l->addWidget(createdBody_);
    l->addStretch(1);

    // With no current company nothing is bound and keysBox_ stays empty. The binding comes after
    // the layout is built because showKeys adds its rows to keysBox_.
    if (companyId_)
        di::bindTo<di::AsyncValue<std::vector<ApiKeyInfo>>, QString>(bindings_, c, companyApiKeysProvider(*companyId_),
                                                                      [this](const auto& v) { showKeys(v); });
    // created_ and error_ are still empty, so this first call shows the form and hides the created
    // body and the error line.
    render();
}

// Runs before QWidget's own destructor deletes the child widgets, so raw_ can still be used here.
// The label holds the text as well as created_, which is why both are cleared.
ApiKeySheet::~ApiKeySheet() {
    // The raw key leaves memory with the sheet.
    if (raw_) raw_->clear();
    if (created_) created_->wipe();
}

// Rebuilds the whole list for each value. An error, a value with no data yet and an empty list end
// alike: an empty box without the heading. An error hides the rows even if the value still carries
// earlier ones.
void ApiKeySheet::showKeys(const di::AsyncValue<std::vector<ApiKeyInfo>>& value) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    const std::vector<ApiKeyInfo>* keys = value.hasError() ? nullptr : value.valueOrNull();
    if (keys && !keys->empty()) {
        l->addWidget(domain_look::text(tr2(QStringLiteral("مفاتيح الشركة"), QStringLiteral("The company's keys")), 12, 700, 1, domain_look::textMain()));
        for (const ApiKeyInfo& key : *keys) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("apiKeyRow_") + key.id);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            // The name, then the prefix and the state joined by " · ": the name is what the
            // company wrote and the prefix a code shown whole as it is, each a piece of its own so
            // the words of the state still read as the interface's.
            const QColor tone = key.active ? domain_look::textSecondary() : domain_look::textMuted();
            auto* col = new QVBoxLayout;
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(2);
            AppText* name = domain_look::text(bidi::isolate(key.name), 12, 600, 2, tone);
            name->setObjectName(QStringLiteral("apiKeyName_") + key.id);
            markUserContent(name);
            col->addWidget(name);
            auto* line = new QHBoxLayout;
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(0);
            AppText* prefix = domain_look::text(bidi::ltr(key.keyPrefix), 12, 500, 1, tone);
            prefix->setObjectName(QStringLiteral("apiKeyPrefix_") + key.id);
            // Rounds the width up and adds a pixel, so a narrow row takes space from the state
            // text and not from the code: a natural width of 61.2 gives a minimum of 63.
            prefix->setMinimumWidth(int(std::ceil(prefix->naturalWidth())) + 1);
            markShownCode(prefix);
            line->addWidget(prefix);
            QStringList state;
            if (!key.active) state << tr2(QStringLiteral("مُبطَل"), QStringLiteral("Revoked"));
            if (key.lastUsedAt)
                state << tr2(QStringLiteral("آخر استعمال "), QStringLiteral("Last used ")) + bidi::ltr(treasury::isoDate(*key.lastUsedAt));
            // The text starts with the separator because it continues the prefix on the same line:
            // a revoked key that was used reads " · Revoked · Last used " and the date. An active
            // key that was never used has no state, and the stretch then keeps its prefix at the
            // start of the line.
            if (!state.isEmpty()) {
                AppText* rest = domain_look::text(QStringLiteral(" · ") + state.join(QStringLiteral(" · ")), 12, 500, 1, tone);
                rest->setObjectName(QStringLiteral("apiKeyState_") + key.id);
                line->addWidget(rest, 1);
            } else {
                line->addStretch(1);
            }
            col->addLayout(line);
            h->addLayout(col, 1);
            // A revoked key keeps its row, in the muted tone, but gets no button, so it can't be
            // revoked again from here.
            if (key.active) {
                auto* revokeButton = new QPushButton(tr2(QStringLiteral("أبطِل"), QStringLiteral("Revoke")));
                revokeButton->setObjectName(QStringLiteral("revokeApiKey_") + key.id);
                revokeButton->setFlat(true);
                revokeButton->setStyleSheet(QStringLiteral("color: #E55757;"));
                // Captures a copy of the key, since the vector it came from belongs to the
                // provider's value and may be replaced before the click.
                connect(revokeButton, &QPushButton::clicked, this, [this, key] { revoke(key); });
                h->addWidget(revokeButton);
            }
            l->addWidget(row);
        }
    }
    // Deleting the old box takes it out of the layout together with its rows. On the first call
    // keys_ is null, which delete accepts.
    delete keys_;
    keys_ = box;
    keysBox_->addWidget(box);
}

// Stores the choice and redraws. An error already shown stays until the next create, even if this
// choice resolves it.
void ApiKeySheet::setScope(const QString& scope, bool on) {
    scopes_.set(scope, on);
    render();
}

// Reads scopes_, error_, busy_ and created_ and changes none of them, so it may be called after
// any change and as often as needed. A method that changes one of these fields has to call it, or
// the sheet keeps showing the old state.
void ApiKeySheet::render() {
    for (const auto& [scope, chip] : scopeChips_) treasury_look::markChip(chip, scopes_.has(scope));
    settleWarning_->setVisible(scopes_.has(QStringLiteral("settle")));
    errorText_->setText(error_.value_or(QString()));
    errorText_->setVisible(error_.has_value());
    create_->setEnabled(!busy_);
    treasury_look::setButtonBusy(create_, busy_, tr2(QStringLiteral("أنشئ المفتاح"), QStringLiteral("Create the key")));
    // These two visibilities are opposites, so exactly one body shows. Nothing in this class
    // empties created_ again, so after a success the sheet stays on the key until it is closed.
    form_->setVisible(!created_);
    createdBody_->setVisible(created_.has_value());
    if (created_) {
        raw_->setText(created_->rawKey);
        // A key without an expiry hides the line instead of showing an empty one.
        expires_->setVisible(created_->expiresAt.has_value());
        if (created_->expiresAt) {
            const QString date = treasury::isoDate(*created_->expiresAt);
            expires_->setText(tr2(QStringLiteral("ينتهي في ") + date, QStringLiteral("Expires on ") + date));
        }
    }
}

// Returns at once while a request runs or after a key was made, so a second click can't create a
// second key. Without a current company it does nothing. The form check yields one problem at a
// time, so a form with several shows one message.
void ApiKeySheet::create() {
    if (busy_ || created_) return;
    const std::optional<QString> company = treasury_look::currentCompanyId(*container_);
    if (!company) return;
    switch (treasury::checkApiKeyForm(name_->text(), scopes_)) {
    case treasury::ApiKeyFormProblem::name:
        error_ = tr2(QStringLiteral("اكتب اسمًا لا يقلّ عن حرفين."), QStringLiteral("Give it a name of at least two characters."));
        render();
        return;
    case treasury::ApiKeyFormProblem::scopes:
        error_ = tr2(QStringLiteral("اختر صلاحيّةً واحدةً على الأقلّ."), QStringLiteral("Choose at least one scope."));
        render();
        return;
    case treasury::ApiKeyFormProblem::none: break;
    }
    // Set before the coroutine starts, because a QCoro task runs at once up to its first wait. If
    // it finished right there, setting the flag afterwards would leave the button busy for good.
    busy_ = true;
    error_.reset();
    render();
    auto t = runCreate(this, container_, *company, name_->text().trimmed(), scopes_.list());
    // The coroutine goes on after its task object is dropped. Its arguments were passed by value
    // and live in its own frame.
    Q_UNUSED(t);
}

// Static, so that no code after the wait reaches the sheet through a bare this. Success and
// failure are both stored first and handled after the one check that the sheet still exists.
QCoro::Task<> ApiKeySheet::runCreate(QPointer<ApiKeySheet> self, di::ProviderContainer* c, QString companyId, QString name, QStringList scopes) {
    // The shared pointer keeps the repository alive for as long as the request runs.
    std::shared_ptr<CompanyTreasuryRepository> repo = c->read(companyTreasuryRepositoryProvider);
    std::optional<ApiKeyCreated> created;
    std::exception_ptr failure;
    try {
        auto task = repo->createApiKey(companyId, name, scopes);
        created = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // The sheet was closed during the request. Its destructor could not wipe a key that had not
    // arrived yet, so the raw text is wiped here.
    if (!self) {
        if (created) created->wipe();
        co_return;
    }
    self->busy_ = false;
    if (created) {
        self->created_ = std::move(created);
    } else {
        // An empty code means the failure was not a company refusal, and the general text is used.
        // A code goes through the table for key creation.
        const QString code = companyErrorCodeOf(failure);
        self->error_ = code.isEmpty() ? companyLoadFailedTreasuryText() : apiKeyCreateErrorText(code);
    }
    self->render();
}

// Does nothing before a key exists or when its raw text is empty. The clipboard is cleared after
// 60,000 ms, one minute, whether or not the sheet is still open.
void ApiKeySheet::copyKey() {
    if (!created_ || created_->rawKey.isEmpty()) return;
    copySecretBriefly(container_->read(platform::clipboardServiceProvider), created_->rawKey, kClipboardClearMs);
    showAppSnack(this, tr2(QStringLiteral("نُسخ المفتاح"), QStringLiteral("Key copied")));
}

// Hands over the window besides the sheet, so the result can still be shown if the sheet is closed
// before the answer arrives.
void ApiKeySheet::revoke(const ApiKeyInfo& key) {
    const std::optional<QString> company = treasury_look::currentCompanyId(*container_);
    if (!company) return;
    auto t = runRevoke(this, window(), container_, *company, key);
    Q_UNUSED(t);
}

// Asks first, then sends the request, refreshes the list and reports. The key is a copy, so the id
// and the name in the question stay the same even if the list is rebuilt meanwhile.
QCoro::Task<> ApiKeySheet::runRevoke(QPointer<ApiKeySheet> self, QPointer<QWidget> window, di::ProviderContainer* c, QString companyId, ApiKeyInfo key) {
    const di::LiveContainer live(c);
    AppConfirmDialogOptions ask;
    ask.title = tr2(QStringLiteral("أبطِل"), QStringLiteral("Revoke"));
    ask.message = tr2(QStringLiteral("إبطال المفتاح «") + key.name + QStringLiteral("»؟ أيّ نظام يستعمله سيتوقّف فورًا، ولا رجعة."),
                      QStringLiteral("Revoke the key «") + key.name + QStringLiteral("»? Any system using it stops at once, for good."));
    ask.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    ask.confirmLabel = tr2(QStringLiteral("أبطِل"), QStringLiteral("Revoke"));
    ask.accentColor = treasury_look::red();
    ask.confirmColor = treasury_look::red();
    ModalOverlay* dialog = openAppConfirmDialog(self, ask);
    treasury_look::renameChild(dialog, "appConfirmConfirm", "confirmRevokeApiKey");
    // Closing the dialog without an answer gives no value and counts as no; nothing is sent.
    const QVariant answer = (co_await ModalOverlay::result(dialog)).value_or(QVariant(false));
    if (!answer.toBool()) co_return;
    std::shared_ptr<CompanyTreasuryRepository> repo = c->read(companyTreasuryRepositoryProvider);
    std::exception_ptr failure;
    try {
        auto task = repo->revokeApiKey(companyId, key.id);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // Done after a failure too, since a request whose answer was lost may still have taken effect.
    // It comes before the widget checks, so the list is refreshed even when the sheet is gone.
    live.invalidate(companyApiKeysProvider(companyId));
    // The message goes to the sheet if it is still open, else to its window; with both gone the
    // coroutine ends silently.
    QWidget* where = self ? static_cast<QWidget*>(self) : window.data();
    if (!where) co_return;
    if (!failure)
        showAppSnack(where, tr2(QStringLiteral("أُبطل المفتاح؛ أيّ نظام يستعمله سيُرفض فورًا."),
                                QStringLiteral("The key was revoked; any system using it is refused at once.")));
    else
        showAppSnack(where, ServerRefusals::forError(failure, RuntimeLocalizations::localeCode()).value_or(companyApprovalGenericFailure()));
}

// The sheet keeps the container's address, and the builder holds it by reference, so the container
// has to outlive the sheet.
ModalOverlay* showApiKeySheet(QWidget* context, di::ProviderContainer& c) {
    return openAppBottomSheet(context, [&c](ModalOverlay*) -> QWidget* { return new ApiKeySheet(c); }, std::nullopt, std::nullopt);
}
