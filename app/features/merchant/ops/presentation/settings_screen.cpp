/*
 * Builds the merchant's settings page and three cards that save on their own: vacation, opening
 * hours and seller location. The page watches the store profile provider; each result picks
 * between a message and a scrolling form, with fresh away and hours cards at its top. The form is
 * filled from a finished load, and saving sends the difference between the typed values and that
 * same profile. Every save is a static coroutine that holds its widget through a QPointer, since
 * the widget can be destroyed while a dialog or request is pending. A successful save invalidates
 * its provider, and the new data flows back through the binding.
 */
#include "app/features/merchant/ops/presentation/settings_screen.h"

#include "app/core/widgets/user_content.h"
#include "app/core/l10n/bidi_text.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/agents/location/agents_location_service.h"
#include "app/features/merchant/ops/presentation/ops_fields.h"
#include "app/features/merchant/ops/presentation/ops_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/core/widgets/calendar_style.h"
#include "app/core/widgets/gold_cta_button.h"

namespace {

// A card of the settings: rounded, with an optional tint and border.
class SettingsCard : public QWidget {
public:
    // An empty `tint` means the standard panel fill, which is looked up at paint time and not
    // stored here.
    SettingsCard(std::optional<QColor> tint, QColor border) : tint_(tint), border_(border) {
        body_ = new QVBoxLayout(this);
        body_->setContentsMargins(14, 12, 14, 12);
        body_->setSpacing(8);
    }
    QVBoxLayout* body() const { return body_; }
    // A new border shows at the next paint, so the explicit update() is needed; assigning the
    // colour alone would leave the old outline on screen.
    void setBorder(const QColor& border) {
        border_ = border;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border_, 1));
        p.setBrush(tint_ ? *tint_ : domain_look::panelFill());
        // The half-pixel inset keeps the 1-wide pen inside the widget and on whole pixels. A card
        // 100 wide gets its edges at 0.5 and 99.5, so the strokes cover 0 to 1 and 99 to 100;
        // without the inset, half of each stroke would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }

private:
    std::optional<QColor> tint_;
    QColor border_;
    QVBoxLayout* body_;
};

// Works on its own copy, so the caller's colour keeps its alpha. `a` runs from 0 (clear) to 1
// (solid).
QColor settingsAlpha(QColor c, qreal a) {
    c.setAlphaF(a);
    return c;
}

// Returned without a parent: the layout it is added to gives it one, and with that an owner. The
// title takes the stretch, so the icon keeps its own width.
QWidget* settingsHead(const QString& icon, const QColor& iconColor, const QString& title) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* glyph = new QLabel;
    symbols::setGlyph(glyph, icon, 20);
    // HexArgb keeps the alpha of `iconColor`; the plain name() form would drop it.
    glyph->setStyleSheet(QStringLiteral("color: %1;").arg(iconColor.name(QColor::HexArgb)));
    row->addWidget(glyph);
    row->addWidget(domain_look::text(title, 15, 800, 2, domain_look::textMain()), 1);
    return w;
}

QString settingsActionFailed() { return ops_text::actionFailed(); }

// --- away card ---

class AwayCard : public SettingsCard {
public:
    // `away` is fixed for the card's life and picks the colours, texts and button action. When it
    // is true, profile.awayUntil must hold a value, because the heading dereferences it unchecked.
    // The card does not switch by itself after a save; it is replaced when the profile reloads.
    AwayCard(di::ProviderContainer& c, const StoreProfile& profile, bool away)
        : SettingsCard(away ? std::optional<QColor>(settingsAlpha(ops_look::warning(), 0.10)) : std::nullopt,
                       away ? settingsAlpha(ops_look::warning(), 0.55) : domain_look::panelBorder()),
          c_(&c) {
        setObjectName(QStringLiteral("merchantAwayCard"));
        QVBoxLayout* b = body();
        if (away) {
            b->addWidget(settingsHead(QStringLiteral("beach_access"), ops_look::warning(),
                                      tr2(QStringLiteral("معرضك في إجازة حتى "), QStringLiteral("Your showroom is on vacation until ")) +
                                          away_period::dateText(profile.awayUntil->date())));
            // A missing note and one made of spaces both end up empty here, and the general
            // sentence for visitors is shown in place of empty quotation marks.
            const QString note = profile.awayNote.value_or(QString()).trimmed();
            b->addWidget(ops_ui::text(note.isEmpty() ? tr2(QStringLiteral("الزوّار يرون الإجازة ولا يبدؤون صفقات جديدة. الصفقات القائمة تمضي كالعادة."),
                                                           QStringLiteral("Visitors see the vacation and cannot start new deals. Running deals go on as usual."))
                                                     : QStringLiteral("«") + note + QStringLiteral("»"),
                                      13, 400, domain_look::textSecondary(), 4));
            button_ = new QPushButton(tr2(QStringLiteral("افتح المعرض الآن"), QStringLiteral("Reopen the showroom now")));
            button_->setObjectName(QStringLiteral("merchantAwayOff"));
            styleAsGoldOutlineButton(button_);
            // Reopening goes straight to apply() with no end date and no note, without a dialog.
            // The returned task is dropped: the coroutine has already run up to its first wait and
            // carries on without the handle.
            connect(button_, &QPushButton::clicked, this, [this] {
                auto t = apply(this, c_, std::nullopt, std::nullopt);
                Q_UNUSED(t);
            });
        } else {
            b->addWidget(settingsHead(QStringLiteral("storefront"), ops_look::accent(), tr2(QStringLiteral("المعرض في إجازة"), QStringLiteral("Showroom on vacation"))));
            b->addWidget(ops_ui::text(tr2(QStringLiteral("مسافر أو مغلق للعيد؟ ضع معرضك في إجازة حتى يوم تختاره: يراه الزوّار ولا تصلك طلبات جديدة، ويعود وحده في موعده."),
                                          QStringLiteral("Travelling or closed for the holiday? Put your showroom on vacation until a day you choose: visitors "
                                                         "see it, no new orders reach you, and it reopens by itself.")),
                                      13, 400, domain_look::textSecondary(), 5));
            button_ = new QPushButton(tr2(QStringLiteral("ضع المعرض في إجازة"), QStringLiteral("Put the showroom on vacation")));
            button_->setObjectName(QStringLiteral("merchantAwayStart"));
            styleAsGoldOutlineButton(button_);
            connect(button_, &QPushButton::clicked, this, [this] {
                auto t = start(this, c_);
                Q_UNUSED(t);
            });
        }
        // Both branches have set button_ by now, so the shared styling here and setBusy() later
        // can use it without a check.
        button_->setMinimumHeight(38);
        button_->setCursor(Qt::PointingHandCursor);
        b->addWidget(button_);
    }

private:
    void setBusy(bool busy) { button_->setEnabled(!busy); }

    // Asks for the day, then the note, then hands both to apply(). Static, with `self` as a
    // QPointer copied into the coroutine, because the card may be deleted while a dialog is open;
    // a captured `this` would then dangle.
    static QCoro::Task<> start(QPointer<AwayCard> self, di::ProviderContainer* c) {
        const QDateTime now = QDateTime::currentDateTime();
        // The shared pointer stays in the coroutine frame, which keeps the pickers alive across
        // both dialogs.
        std::shared_ptr<SettingsPickers> pickers = c->read(merchantSettingsPickersProvider);
        auto pickDay = pickers->pickDay(self, away_period::firstDay(now), away_period::initialDay(now), away_period::lastDay(now));
        const std::optional<QDate> day = co_await std::move(pickDay);
        // Checked after each wait: a cancelled dialog or a vanished card ends the flow here,
        // before anything has been sent.
        if (!day || !self) co_return;
        auto ask = pickers->askAwayNote(self, *day);
        const std::optional<QString> note = co_await std::move(ask);
        // An empty note is an answer, not a cancel. With "" the optional holds a value and the
        // vacation is still saved; the card then falls back to its general sentence.
        if (!note || !self) co_return;
        // The merchant picks a calendar day, but the repository takes a moment in time, so the day
        // is turned into its end in this device's time zone.
        auto t = apply(self, c, away_period::endOf(*day, QTimeZone::systemTimeZone()), *note);
        co_await std::move(t);
    }

    // Serves both directions: a value in `until` starts the vacation, an empty one ends it. `self`
    // must be alive on entry, as it is used before the first wait; the button handler passes its
    // own card and start() checks just before the call.
    static QCoro::Task<> apply(QPointer<AwayCard> self, di::ProviderContainer* c, std::optional<QDateTime> until, std::optional<QString> note) {
        const di::LiveContainer live(c);
        self->setBusy(true);
        // Taken before the wait, while the card still exists. The result can then be reported in
        // the window even if the card has been replaced in the meantime.
        QPointer<QWidget> snackHost = self->window();
        std::shared_ptr<MerchantStoreRepository> repo = c->read(merchantStoreRepositoryProvider);
        bool ok = true;
        try {
            auto t = repo->setAway(until, note);
            co_await std::move(t);
        } catch (...) {
            ok = false;
        }
        // After a failure the stored profile is taken as unchanged, so there is no reload. After a
        // success the settings page gets the new profile and builds new cards, which is why `self`
        // is tested again below. This goes through `live`, not the raw container pointer, because
        // a wait lies in between.
        if (ok) live.invalidate(storeProfileProvider);
        if (snackHost)
            showAppSnack(snackHost, !ok ? settingsActionFailed()
                                    : until ? tr2(QStringLiteral("وُضع المعرض في إجازة"), QStringLiteral("The showroom is on vacation"))
                                            : tr2(QStringLiteral("عاد المعرض يستقبل الطلبات"), QStringLiteral("The showroom takes orders again")));
        if (self) self->setBusy(false);
    }

    di::ProviderContainer* c_;
    QPushButton* button_;
};

// --- hours card ---

class HoursCard : public SettingsCard {
public:
    HoursCard(di::ProviderContainer& c, const StoreProfile& profile) : SettingsCard(std::nullopt, domain_look::panelBorder()), c_(&c) {
        setObjectName(QStringLiteral("merchantHoursCard"));
        // A copy of the week, kept so the button can open the editor on it later. Empty means no
        // hours were ever given in this profile, which changes the text and the button label.
        hours_ = profile.openingHours;
        QVBoxLayout* b = body();
        b->addWidget(settingsHead(QStringLiteral("schedule"), ops_look::accent(), tr2(QStringLiteral("مواعيد العمل"), QStringLiteral("Opening hours"))));
        if (!hours_) {
            b->addWidget(ops_ui::text(tr2(QStringLiteral("حدّد أيّام عملك وساعاتها، فيرى زوّار معرضك «مفتوح الآن» أو متى تفتح."),
                                          QStringLiteral("Set your working days and hours so visitors see «Open now» or when you open.")),
                                      13, 400, domain_look::textSecondary(), 4));
        } else {
            // One line for each day, with index 0 as Sunday, the order the hours editor uses too.
            // `i` picks both the day's name and its entry, so the two must stay in step.
            for (int i = 0; i < 7; ++i) {
                AppText* line = ops_ui::text(opening_hours::dayLine(i, (*hours_)[std::size_t(i)]), 13, 500, domain_look::textSecondary(), 1);
                b->addWidget(line);
            }
        }
        button_ = new QPushButton(hours_ ? tr2(QStringLiteral("غيّر المواعيد"), QStringLiteral("Change hours"))
                                         : tr2(QStringLiteral("حدّد المواعيد"), QStringLiteral("Set hours")));
        button_->setObjectName(QStringLiteral("merchantHoursEdit"));
        styleAsGoldOutlineButton(button_);
        button_->setMinimumHeight(38);
        button_->setCursor(Qt::PointingHandCursor);
        connect(button_, &QPushButton::clicked, this, [this] {
            // With no hours yet, the editor starts from the default week. That week is a mere
            // starting point: nothing is stored unless the sheet returns a result.
            auto t = edit(this, c_, hours_.value_or(opening_hours::defaultWeek()));
            Q_UNUSED(t);
        });
        b->addWidget(button_);
    }

private:
    static QCoro::Task<> edit(QPointer<HoursCard> self, di::ProviderContainer* c, OpeningHours start) {
        const di::LiveContainer live(c);
        std::shared_ptr<SettingsPickers> pickers = c->read(merchantSettingsPickersProvider);
        auto sheet = pickers->editHours(self, start);
        const std::optional<OpeningHours> week = co_await std::move(sheet);
        // Dismissing the sheet returns no week, so no request goes out and the button was not yet
        // disabled. From here on, each path has to reach the end of the function to enable it
        // again.
        if (!week || !self) co_return;
        self->button_->setEnabled(false);
        QPointer<QWidget> snackHost = self->window();
        std::shared_ptr<MerchantStoreRepository> repo = c->read(merchantStoreRepositoryProvider);
        bool ok = true;
        try {
            auto t = repo->setOpeningHours(*week);
            co_await std::move(t);
        } catch (...) {
            ok = false;
        }
        // The card does not rewrite its own day lines; they change when the reloaded profile
        // brings a new card. After a failure the old lines stay, matching what is stored.
        if (ok) live.invalidate(storeProfileProvider);
        if (snackHost) showAppSnack(snackHost, ok ? tr2(QStringLiteral("حُفظت مواعيد العمل"), QStringLiteral("Opening hours saved")) : settingsActionFailed());
        if (self) self->button_->setEnabled(true);
    }

    di::ProviderContainer* c_;
    std::optional<OpeningHours> hours_;
    QPushButton* button_;
};

// --- seller location ---

class SellerLocationCard : public SettingsCard {
public:
    // The status line, icon and button label start empty and are filled by show(), which the
    // binding at the end calls. The binding therefore comes after all the widgets have been
    // created.
    explicit SellerLocationCard(di::ProviderContainer& c) : SettingsCard(std::nullopt, domain_look::panelBorder()), c_(&c) {
        setObjectName(QStringLiteral("sellerLocationCard"));
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        icon_ = new QLabel;
        row->addWidget(icon_);
        auto* texts = new QVBoxLayout;
        texts->addWidget(domain_look::text(tr2(QStringLiteral("موقعك"), QStringLiteral("Your location")), 15, 800, 1, domain_look::textMain()));
        line_ = ops_ui::text(QString(), 12.5, 400, domain_look::textSecondary(), 4);
        texts->addWidget(line_);
        row->addLayout(texts, 1);
        button_ = new OpsBusyButton(QString());
        button_->setObjectName(QStringLiteral("sellerLocationSet"));
        button_->setMinimumWidth(110);
        styleAsGoldOutlineButton(button_);
        connect(button_, &QPushButton::clicked, this, [this] {
            auto t = setPin(this, c_);
            Q_UNUSED(t);
        });
        row->addWidget(button_);
        body()->addLayout(row);
        di::bindTo<di::AsyncValue<SellerLocation>>(bindings_, c, sellerLocationProvider, [this](const auto& v) {
            // Counts as saved with loaded data, no error and both coordinates present. Loading
            // without data, a failed load or a single coordinate all show the card as not set.
            const bool saved = v.hasData() && !v.hasError() && v.data()->geoLat && v.data()->geoLng;
            show(saved);
        });
    }

private:
    // Sets icon, text, button label and border together, so that they all tell the same state. It
    // runs again with each new provider value.
    void show(bool saved) {
        symbols::setGlyph(icon_, saved ? u"location_on" : u"location_off", 24);
        icon_->setStyleSheet(QStringLiteral("color: %1;").arg((saved ? ops_look::positive() : ops_look::warning()).name()));
        line_->setText(saved ? tr2(QStringLiteral("محفوظ. بحث الخبراء يقيس منه."), QStringLiteral("Saved. Expert search measures from here."))
                             : tr2(QStringLiteral("حدّده ليجد المشترون خبراء قريبين من سلعتك — بدونه لا يُحسب قربٌ ولا كلفة شحن."),
                                   QStringLiteral("Set it so buyers find experts near your item — without it there is no distance and no shipping cost.")));
        const QString label = saved ? tr2(QStringLiteral("تحديث"), QStringLiteral("Update")) : tr2(QStringLiteral("حدّد موقعي"), QStringLiteral("Use my location"));
        button_->setText(label);
        setBorder(saved ? domain_look::panelBorder() : settingsAlpha(ops_look::warning(), 0.7));
    }

    // Finds the device's position, then stores it. The card can vanish during either wait: if it
    // does so while locating, nothing is saved; if it does so while saving, the save still counts
    // and is reported in the window.
    static QCoro::Task<> setPin(QPointer<SellerLocationCard> self, di::ProviderContainer* c) {
        const di::LiveContainer live(c);
        // A second click while the first run is waiting ends here, so two lookups from one card do
        // not overlap.
        if (self->button_->busy()) co_return;
        // Read before the button goes busy, so done() puts back the idle label. After a success,
        // show() replaces it once the new value arrives, for example "Use my location" with
        // "Update".
        const QString label = self->button_->text();
        self->button_->setBusy(true);
        QPointer<QWidget> snackHost = self->window();
        const QString failed = tr2(QStringLiteral("تعذّر تحديد الموقع."), QStringLiteral("Could not get the location."));
        std::shared_ptr<AgentsLocationService> location = c->read(agentsLocationServiceProvider);
        auto ask = location->resolve();
        const AgentLocation at = co_await std::move(ask);
        if (!self) co_return;
        // The common ending for each outcome after the lookup. It captures by reference, which
        // holds because both the lambda and the variables live in this coroutine's frame. It tests
        // `self` afresh, since the save is another wait.
        const auto done = [&](const QString& message) {
            if (self) {
                self->button_->setBusy(false);
                self->button_->setText(label);
            }
            if (snackHost) showAppSnack(snackHost, message);
        };
        // Permission alone is not enough: a granted answer without both coordinates is treated as
        // a failure, and nothing is sent to the repository.
        if (at.status != AgentLocationStatus::granted || !at.lat || !at.lng) {
            done(failed);
            co_return;
        }
        std::shared_ptr<MerchantStoreRepository> repo = c->read(merchantStoreRepositoryProvider);
        // Keeps the exception itself, where the other cards keep a flag, because refusalOr() takes
        // it along with the general message to choose the text.
        std::exception_ptr failure;
        try {
            auto t = repo->saveSellerLocation(at.lat, at.lng);
            co_await std::move(t);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            done(ops_ui::refusalOr(failure, failed));
            co_return;
        }
        // Reached after a successful save, whether or not the card still exists, so whatever else
        // reads this provider gets the new position too.
        live.invalidate(sellerLocationProvider);
        done(tr2(QStringLiteral("حُفظ موقعك."), QStringLiteral("Your location is saved.")));
    }

    di::ProviderContainer* c_;
    QLabel* icon_;
    AppText* line_;
    OpsBusyButton* button_;
    // The callback captures `this`. As a member, the bindings are destroyed before the QWidget
    // base deletes the child labels that show() writes to.
    di::Bindings bindings_{this};
};

QWidget* settingsSection(const QString& title) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 12, 0, 8);
    l->addWidget(domain_look::text(title, 14, 800, 1, ops_look::accent()));
    return w;
}

// `key` becomes the object name, and the optional `line` is a muted explanation under the box. The
// box is returned so the form can fill it and read it back.
QCheckBox* settingsSwitch(QVBoxLayout* col, const QString& label, const QString& key, const QString& line = QString()) {
    auto* box = new QCheckBox(label);
    box->setObjectName(key);
    box->setCursor(Qt::PointingHandCursor);
    col->addWidget(box);
    if (!line.isEmpty()) col->addWidget(domain_look::text(line, 12, 400, 3, domain_look::textMuted()));
    return box;
}

QWidget* settingsMessage(const QString& text) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("merchantSettingsMessage"));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(20, 20, 20, 20);
    AppText* t = domain_look::text(text, 14, 500, 4, domain_look::textMuted());
    t->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    l->addWidget(t);
    l->addStretch();
    return w;
}

}  // namespace

QWidget* makeAwayCard(di::ProviderContainer& c, const StoreProfile& profile) {
    // Whether the vacation is running is judged at this moment. A card already on screen keeps its
    // look past the end date, until a new one is built.
    return new AwayCard(c, profile, away_period::isAway(profile, QDateTime::currentDateTime()));
}
QWidget* makeHoursCard(di::ProviderContainer& c, const StoreProfile& profile) { return new HoursCard(c, profile); }
QWidget* makeSellerLocationCard(di::ProviderContainer& c) { return new SellerLocationCard(c); }

// --- the screen ---

MerchantSettingsScreen::MerchantSettingsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), c_(&c) {
    setObjectName(QStringLiteral("merchantSettingsBody"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // The constructor leaves the layout empty; apply() creates the message or the form once the
    // provider's state is known.
    di::bindTo<di::AsyncValue<std::optional<StoreProfile>>>(bindings_, c, storeProfileProvider, [this](const auto& v) { apply(v); });
}

// Turns one provider state into what is visible. A settled error, missing data and an account
// without a profile each give a message; otherwise the form is shown. A reload that still carries
// the previous profile counts as shown, so the form does not flicker away.
void MerchantSettingsScreen::apply(const di::AsyncValue<std::optional<StoreProfile>>& v) {
    QWidget* next = nullptr;
    std::optional<StoreProfile> shown;
    // The order matters: the hasData() test must come before data() is dereferenced, and a settled
    // error wins over older data that may come with it. An error that is being retried falls
    // through to the later tests.
    if (v.hasError() && !v.isLoading()) next = settingsMessage(ops_text::loadFailed());
    else if (!v.hasData()) next = ops_ui::loading(QStringLiteral("merchantSettingsLoading"));
    else if (!*v.data()) next = settingsMessage(ops_text::notAvailable());
    else shown = **v.data();
    if (message_) {
        delete message_;
        message_ = nullptr;
    }
    if (next) {
        message_ = next;
        layout_->addWidget(next);
        workspace_ui::showWithParent(next);
    }
    // Hidden, not destroyed: when a reload fails, the typed text survives behind the message and
    // is back after the next good load.
    if (form_) form_->setVisible(shown.has_value());
    if (!shown) return;
    if (!form_) buildForm();
    // Filled once per load, and only from a finished one: a reload keeps what was typed.
    if (!v.isLoading()) hydrate(*shown);
    // The cards are rebuilt from the newest profile on each pass, unlike the fields. If the
    // merchant has typed a new city and then starts a vacation, the away card changes and the city
    // stays as typed.
    QWidget* cards = new QWidget;
    auto* col = new QVBoxLayout(cards);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(makeAwayCard(*c_, *shown));
    col->addWidget(makeHoursCard(*c_, *shown));
    workspace_ui::replaceIn(cards_, cardsShown_, cards);
    // profile_ is the profile the form was filled from, and it is empty until a load has finished.
    // A first state that has data but is still loading gets this far without it, hence the tests.
    slugNote_->setVisible(profile_ && profile_->businessSlug.has_value());
    if (profile_ && profile_->businessSlug) slugNote_->setText(settingsSlugNote(*profile_->businessSlug));
    verified_->setVisible(profile_ && profile_->isVerified);
}

QString settingsSlugNote(const QString& slug) {
    // The link sits inside a right-to-left sentence in Arabic, where its punctuation could
    // otherwise be shown in the wrong order.
    const QString link = bidi::ltr(slug);
    return tr2(QStringLiteral("رابط معرضك: ") + link + QStringLiteral(" — لا يتغيّر، لأنّ كلّ رابط شاركته يشير إليه."),
               QStringLiteral("Your showroom link: ") + link + QStringLiteral(" — it does not change, because every link you have shared points at it."));
}

// Runs once, on the first profile, and must set all the widget pointers that apply(), hydrate()
// and values() use without checking. The fields stay empty here; hydrate() fills them.
void MerchantSettingsScreen::buildForm() {
    QVBoxLayout* col = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&col);
    page->setObjectName(QStringLiteral("merchantSettingsForm"));
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(8);
    form_ = page;
    // A slot at the top of the page whose content apply() swaps, so the cards scroll with the form
    // while the fields below are left alone.
    cards_ = new QVBoxLayout;
    cards_->setContentsMargins(0, 0, 0, 0);
    col->addLayout(cards_);
    col->addWidget(settingsSection(tr2(QStringLiteral("هويّة المتجر"), QStringLiteral("Store identity"))));
    name_ = ops_ui::addLineField(col, tr2(QStringLiteral("اسم المتجر"), QStringLiteral("Store name")), QStringLiteral("merchantSettingsName"), 120);
    description_ = ops_ui::addTextField(col, tr2(QStringLiteral("وصف المتجر"), QStringLiteral("Store description")), QStringLiteral("merchantSettingsDescription"), 4, 2000);
    category_ = ops_ui::addLineField(col, tr2(QStringLiteral("التصنيف"), QStringLiteral("Category")), QStringLiteral("merchantSettingsCategory"), 80);
    slugNote_ = ops_ui::text(QString(), 12, 400, domain_look::textMuted(), 3);
    slugNote_->setObjectName(QStringLiteral("merchantSettingsSlug"));
    // The sentence carries the merchant's own slug, which is no word of the interface.
    markUserContent(slugNote_);
    col->addWidget(slugNote_);
    col->addWidget(settingsSection(tr2(QStringLiteral("المكان"), QStringLiteral("Location"))));
    governorate_ = ops_ui::addLineField(col, tr2(QStringLiteral("المحافظة"), QStringLiteral("Governorate")), QStringLiteral("merchantSettingsGovernorate"), 120);
    city_ = ops_ui::addLineField(col, tr2(QStringLiteral("المدينة"), QStringLiteral("City")), QStringLiteral("merchantSettingsCity"), 200);
    address_ = ops_ui::addTextField(col, tr2(QStringLiteral("العنوان"), QStringLiteral("Address")), QStringLiteral("merchantSettingsAddress"), 2, 500);
    maps_ = ops_ui::addLineField(col, tr2(QStringLiteral("رابط خرائط جوجل"), QStringLiteral("Google Maps link")), QStringLiteral("merchantSettingsMaps"), 2000);
    hasStore_ = settingsSwitch(col, tr2(QStringLiteral("لديّ متجر على أرض الواقع"), QStringLiteral("I have a physical store")), QStringLiteral("merchantSettingsHasStore"));
    col->addWidget(settingsSection(tr2(QStringLiteral("السياسة"), QStringLiteral("Policy"))));
    returns_ = settingsSwitch(col, tr2(QStringLiteral("أقبل الإرجاع"), QStringLiteral("I accept returns")), QStringLiteral("merchantSettingsReturns"),
                              tr2(QStringLiteral("المشتري يدفع مصاريف شحن الإرجاع."), QStringLiteral("The buyer pays the return shipping.")));
    // Holds the field together with its label, so showReturnDays() can hide both at once.
    returnDaysBox_ = new QWidget;
    auto* daysCol = new QVBoxLayout(returnDaysBox_);
    daysCol->setContentsMargins(0, 0, 0, 0);
    returnDays_ = ops_ui::addLineField(daysCol, tr2(QStringLiteral("مهلة الإرجاع بالأيّام"), QStringLiteral("Return window in days")),
                                       QStringLiteral("merchantSettingsReturnDays"), 3);
    // A hint for on-screen keyboards, not a filter: other characters can still be typed or pasted,
    // and values() passes the text on as it stands.
    returnDays_->setInputMethodHints(Qt::ImhDigitsOnly);
    col->addWidget(returnDaysBox_);
    connect(returns_, &QCheckBox::toggled, this, [this] { showReturnDays(); });
    findable_ = settingsSwitch(col, tr2(QStringLiteral("اظهر في البحث"), QStringLiteral("Show in search")), QStringLiteral("merchantSettingsFindable"),
                               tr2(QStringLiteral("إطفاؤه يُخفي معرضك عن البحث، ولا يُغلق صفقاتك القائمة."),
                                   QStringLiteral("Turning this off hides your showroom from search; it does not close your open deals.")));
    saveButton_ = new OpsBusyButton(tr2(QStringLiteral("احفظ"), QStringLiteral("Save")));
    saveButton_->setObjectName(QStringLiteral("merchantSettingsSave"));
    symbols::setButtonIcon(saveButton_, QStringLiteral("save"));
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    col->addWidget(saveButton_);
    // Icon and text share one widget, so apply() can show or hide the whole badge through
    // verified_.
    auto* verified = new QWidget;
    auto* vrow = new QHBoxLayout(verified);
    vrow->addStretch();
    auto* vicon = new QLabel;
    symbols::setGlyph(vicon, u"verified", 18);
    vicon->setStyleSheet(QStringLiteral("color: %1;").arg(ops_look::positive().name()));
    vrow->addWidget(vicon);
    vrow->addWidget(domain_look::text(tr2(QStringLiteral("متجرٌ موثّق"), QStringLiteral("Verified store")), 13, 700, 1, ops_look::positive()));
    vrow->addStretch();
    verified_ = verified;
    col->addWidget(verified);
    col->addSpacing(72);
    col->addStretch();
    layout_->addWidget(page);
    workspace_ui::showWithParent(page);
}

// Fills the fields once, until a successful save clears filled_. Later calls return at once, which
// is what protects half-typed text when one of the cards triggers a reload.
void MerchantSettingsScreen::hydrate(const StoreProfile& profile) {
    if (filled_) return;
    filled_ = true;
    // The baseline for save(), replaced in the same step as the fields. If it moved ahead of them,
    // untouched fields would look like edits and be sent back with old values.
    profile_ = profile;
    const settings_form::Values v = settings_form::valuesOf(profile);
    name_->setText(v.name);
    description_->setPlainText(v.description);
    category_->setText(v.category);
    governorate_->setText(v.governorate);
    city_->setText(v.city);
    address_->setPlainText(v.address);
    maps_->setText(v.mapsUrl);
    returnDays_->setText(v.returnDays);
    hasStore_->setChecked(v.hasPhysicalStore);
    returns_->setChecked(v.acceptReturns);
    findable_->setChecked(v.isFindable);
    // Needed besides the toggled signal, which fires on a change alone. A new box is unchecked, so
    // a profile without returns changes nothing, sends no signal and would leave the days field
    // visible.
    showReturnDays();
}

void MerchantSettingsScreen::showReturnDays() { returnDaysBox_->setVisible(returns_->isChecked()); }

settings_form::Values MerchantSettingsScreen::values() const {
    settings_form::Values v;
    // form_ tells whether the fields exist; before the first profile the caller gets default
    // values. The days text is read even while its field is hidden.
    if (!form_) return v;
    v.name = name_->text();
    v.description = description_->toPlainText();
    v.category = category_->text();
    v.governorate = governorate_->text();
    v.city = city_->text();
    v.address = address_->toPlainText();
    v.mapsUrl = maps_->text();
    v.returnDays = returnDays_->text();
    v.hasPhysicalStore = hasStore_->isChecked();
    v.acceptReturns = returns_->isChecked();
    v.isFindable = findable_->isChecked();
    return v;
}

void MerchantSettingsScreen::save() {
    // Public, so it guards itself as well as the button does. A call during a running save, or
    // before the form has been filled, does nothing.
    if (saving_ || !profile_) return;
    const settings_form::Changes changes = settings_form::changes(*profile_, values());
    // Errors are tested before the empty difference, so a bad entry is named and not reported as
    // "nothing has changed". Neither case sends anything or makes the button busy.
    if (changes.error) {
        showAppSnack(window(), *changes.error);
        return;
    }
    if (changes.fields.isEmpty()) {
        showAppSnack(window(), tr2(QStringLiteral("لم تغيّر شيئًا بعد"), QStringLiteral("Nothing has changed yet")));
        return;
    }
    // Set before send() starts, as the coroutine runs at once up to its first wait; send() clears
    // it again at the end.
    saving_ = true;
    saveButton_->setBusy(true);
    auto t = send(this, c_, changes.fields);
    Q_UNUSED(t);
}

// Takes `changes` by value, so the coroutine has its own copy while the request runs, after save()
// has returned.
QCoro::Task<> MerchantSettingsScreen::send(QPointer<MerchantSettingsScreen> self, di::ProviderContainer* c, json::Object changes) {
    const di::LiveContainer live(c);
    QPointer<QWidget> snackHost = self->window();
    std::shared_ptr<MerchantStoreRepository> repo = c->read(merchantStoreRepositoryProvider);
    bool ok = true;
    try {
        auto t = repo->saveStoreProfile(changes);
        co_await std::move(t);
    } catch (...) {
        ok = false;
    }
    // Cleared before the invalidation, so the finished reload fills the form and the baseline from
    // the stored profile. Without it, the next save would compare against the old profile and send
    // the same changes again. After a failure it stays set and the typed text is kept.
    if (ok && self) self->filled_ = false;
    if (ok) live.invalidate(storeProfileProvider);
    if (self) {
        // Reset after success and failure alike; otherwise save() would stop at its first test
        // from then on.
        self->saving_ = false;
        self->saveButton_->setBusy(false);
    }
    if (snackHost) showAppSnack(snackHost, ok ? tr2(QStringLiteral("حُفظت بيانات متجرك"), QStringLiteral("Your store details were saved")) : ops_text::actionFailed());
}

QWidget* makeMerchantSettingsScreen(di::ProviderContainer& c) {
    WorkspaceScaffoldOptions frame;
    frame.title = tr2(QStringLiteral("ضبط المتجر"), QStringLiteral("Store settings"));
    frame.body = new MerchantSettingsScreen(c);
    frame.currentKey = QStringLiteral("merchant.settings");
    auto* page = new WorkspaceScaffold(c, frame);
    page->setObjectName(QStringLiteral("merchantSettingsScreen"));
    return page;
}

// The dialogs are created without a container, so their c_ stays null. The cards reach them
// through this provider, which is the place to substitute other pickers.
const di::Provider<std::shared_ptr<SettingsPickers>> merchantSettingsPickersProvider{
    "merchantSettingsPickersProvider", [](di::Ref&) -> std::shared_ptr<SettingsPickers> { return std::make_shared<DialogSettingsPickers>(); }};
