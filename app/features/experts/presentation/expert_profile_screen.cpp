/*
 * Shows the expert's profile as one editable form and saves it. The first profile value builds the
 * form; later ones leave it alone, so a refresh does not wipe what is being typed. Specializations
 * and their catalogue load separately and meet in the chips, while the price rows are a widget of
 * their own, with their own data and a save button per type. Coroutines hold a QPointer and check
 * it after awaiting, since the user may leave while a request runs.
 */
#include "app/features/experts/presentation/expert_profile_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/features/agents/location/agents_location_service.h"
#include "app/features/experts/domain/expert_work_rules.h"
#include "app/features/experts/presentation/experts_ui.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/inspections/presentation/insp_ui.h"
#include "app/core/widgets/flow_layout.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"

namespace experts {

using insp::Style;
using insp::Tone;

namespace {

// The label is both placeholder and tooltip, so it can still be read once the field has text. An
// empty `key` leaves the field without an object name.
QLineEdit* expertProfileLine(const QString& key, const QString& label, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    if (!key.isEmpty()) e->setObjectName(key);
    e->setPlaceholderText(label);
    e->setToolTip(label);
    return e;
}

QPlainTextEdit* expertProfileText(const QString& key, const QString& label, int lines, QWidget* parent) {
    auto* e = new QPlainTextEdit(parent);
    alignWithReading(e);
    e->setObjectName(key);
    e->setPlaceholderText(label);
    // Height for `lines` lines of text plus 16 pixels for the frame and margins: with a line
    // spacing of 18, four lines come to 88. The height is fixed, so longer text scrolls inside the
    // field.
    e->setFixedHeight(e->fontMetrics().lineSpacing() * lines + 16);
    return e;
}

// A field with its name above it: a placeholder alone is gone once the field holds a value.
QWidget* expertLabelled(QWidget* field, const QString& label, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    QLabel* name = insp::inspText(label, box, false, Tone::muted);
    name->setBuddy(field);
    // The visible label is a separate widget, so the name is also set on the field itself for
    // screen readers.
    field->setAccessibleName(label);
    col->addWidget(name);
    col->addWidget(field);
    return box;
}

// Adds the switch and, when there is one, its hint straight to `col`, so the caller must not add
// the returned box to a layout again.
QCheckBox* expertProfileSwitch(const QString& key, const QString& title, const QString& hint, QVBoxLayout* col, QWidget* parent) {
    auto* s = new QCheckBox(title, parent);
    s->setObjectName(key);
    col->addWidget(s);
    if (!hint.isEmpty()) col->addWidget(insp::inspText(hint, parent, false, Tone::muted));
    return s;
}

QString expertProfileFailedText() { return insp::inspActionFailedText(); }
QString expertLocateFailedText() { return tr2(QStringLiteral("تعذّر تحديد الموقع."), QStringLiteral("Could not get the location.")); }

// The price rows' types, in their order.
const QStringList& expertPriceRowTypes() {
    // These wire codes also end the object names of the row widgets, such as expertPrice_REMOTE.
    // seed, renderBusy and saveRow find the fields by those names, so both sides have to use the
    // same codes.
    static const QStringList types{QStringLiteral("ITEM_SHIPPED"), QStringLiteral("EXPERT_TRAVELS"), QStringLiteral("REMOTE")};
    return types;
}

}  // namespace

ExpertProfileScreen::ExpertProfileScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("expertProfileScreen"));
    pane_ = new insp::InspListPane();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new WorkspaceScaffold(c, {.title = tr2(QStringLiteral("ملفّي"), QStringLiteral("My profile")),
                                               .body = pane_,
                                               .currentKey = QStringLiteral("expert.profile")}));
    di::ProviderContainer* cp = &c;
    // Decides between form, error and loading. The outer pointer says whether an answer came; the
    // optional inside it may still be empty, for an expert without a profile, and then a blank
    // form is built.
    di::bindTo<di::AsyncValue<std::optional<insp::ExpertProfile>>>(
        bindings_, c, insp::expertProfileProvider, [this, cp](const di::AsyncValue<std::optional<insp::ExpertProfile>>& v) {
            if (const auto* profile = v.valueOrNull()) {
                // Saving invalidates this provider, so another value arrives after each save;
                // without this flag it would rebuild the form over text typed in the meantime.
                if (!profileSeeded_) buildForm(*profile);
            } else if (v.hasError() && !v.isLoading() && !form_) {
                // Reached only while there is no form, so a failed refresh does not replace a form
                // already in use. The retry reloads by invalidating the provider.
                pane_->showMessage(tr2(QStringLiteral("تعذّر تحميل بياناتك"), QStringLiteral("Could not load your details")),
                                   [cp] { cp->invalidate(insp::expertProfileProvider); });
            } else if (!form_ && !v.hasError()) {
                pane_->showLoading();
            }
        });
}

// Builds the widgets, fills them from `profile` when there is one, and then subscribes to the two
// specialization providers. The order counts: those handlers end in renderChips, which needs the
// chip box.
void ExpertProfileScreen::buildForm(const std::optional<insp::ExpertProfile>& profile) {
    // Set before any building starts, so that a value arriving during it cannot begin a second
    // form.
    profileSeeded_ = true;
    di::ProviderContainer* cp = container_;
    pane_->showCards([this, cp, profile](QVBoxLayout* col) {
        col->setSpacing(10);
        auto* form = new QWidget();
        form_ = form;
        col->addWidget(form);
        auto* f = new QVBoxLayout(form);
        f->setContentsMargins(0, 0, 0, 0);
        f->setSpacing(10);
        if (profile) {
            // The speed line may come back null, and then the form starts with the visibility
            // card.
            if (QWidget* speed = insp::expertSpeedLine(profile->inspectionSpeed, true, QStringLiteral("ownSpeed"), form)) f->addWidget(speed);
        }
        activeCard_ = new QFrame(form);
        activeCard_->setObjectName(QStringLiteral("expertProfileActiveCard"));
        auto* card = new QVBoxLayout(activeCard_);
        active_ = new QCheckBox(tr2(QStringLiteral("ظاهر للمشترين"), QStringLiteral("Visible to buyers")), activeCard_);
        active_->setObjectName(QStringLiteral("expertProfileActive"));
        card->addWidget(active_);
        activeLine_ = insp::inspText(QString(), activeCard_, false, Tone::muted);
        card->addWidget(activeLine_);
        f->addWidget(activeCard_);
        // Connected before the profile is filled in, so ticking the box below already updates the
        // card through this handler.
        connect(active_, &QCheckBox::toggled, this, [this] { renderVisibility(); });

        const QString nameLabel = tr2(QStringLiteral("الاسم الذي يظهر للمشتري"), QStringLiteral("Name buyers will see"));
        name_ = expertProfileLine(QStringLiteral("expertProfileName"), nameLabel, form);
        f->addWidget(expertLabelled(name_, nameLabel, form));
        auto* place = new QHBoxLayout();
        const QString cityLabel = tr2(QStringLiteral("المدينة"), QStringLiteral("City"));
        const QString regionLabel = tr2(QStringLiteral("المنطقة"), QStringLiteral("Region"));
        city_ = expertProfileLine(QStringLiteral("expertProfileCity"), cityLabel, form);
        region_ = expertProfileLine(QStringLiteral("expertProfileRegion"), regionLabel, form);
        place->addWidget(expertLabelled(city_, cityLabel, form));
        place->addWidget(expertLabelled(region_, regionLabel, form));
        f->addLayout(place);
        const QString experienceLabel = tr2(QStringLiteral("خبرتك"), QStringLiteral("Your experience"));
        const QString availabilityLabel = tr2(QStringLiteral("أوقات توفّرك"), QStringLiteral("When you are available"));
        experience_ = expertProfileText(QStringLiteral("expertProfileExperience"), experienceLabel, 4, form);
        availability_ = expertProfileText(QStringLiteral("expertProfileAvailability"), availabilityLabel, 2, form);
        f->addWidget(expertLabelled(experience_, experienceLabel, form));
        f->addWidget(expertLabelled(availability_, availabilityLabel, form));
        shipping_ = expertProfileSwitch(QStringLiteral("expertProfileShipping"), tr2(QStringLiteral("أستقبل الأغراض شحنًا"), QStringLiteral("I accept shipped items")),
                                  tr2(QStringLiteral("يُرسَل إليك الغرض لتفحصه ثمّ تعيده."), QStringLiteral("The item is posted to you, you inspect it and send it back.")),
                                  f, form);
        onsite_ = expertProfileSwitch(QStringLiteral("expertProfileOnsite"), tr2(QStringLiteral("أنتقل إلى الموقع"), QStringLiteral("I travel to the item")),
                                tr2(QStringLiteral("تذهب بنفسك إلى مكان الغرض لفحصه."), QStringLiteral("You go to where the item is and inspect it there.")),
                                f, form);

        f->addWidget(expertSectionTitle(tr2(QStringLiteral("موقعك"), QStringLiteral("Your location")), form));
        f->addWidget(insp::inspText(tr2(QStringLiteral("المشتري الذي يبحث بالقرب منه لا يرى إلّا من حدّد موقعه."),
                                        QStringLiteral("Buyers searching nearby only see experts who set a location.")),
                                    form, false, Tone::muted));
        locationLine_ = insp::inspText(QString(), form, false, std::nullopt, QStringLiteral("expertProfileLocation"));
        f->addWidget(locationLine_);
        locate_ = insp::inspButton(QStringLiteral("expertProfileLocate"), tr2(QStringLiteral("حدّد موقعي"), QStringLiteral("Use my location")),
                                   Style::outlined, QStringLiteral("my_location"), form);
        connect(locate_, &QPushButton::clicked, this, [this] { useMyLocation(); });
        f->addWidget(locate_);

        f->addWidget(expertSectionTitle(tr2(QStringLiteral("تخصّصاتك"), QStringLiteral("Your specializations")), form));
        chipsBox_ = new QWidget(form);
        chipsBox_->setObjectName(QStringLiteral("expertSpecializations"));
        // Constructed on the box, the layout installs itself there; renderChips fetches it again
        // through chipsBox_->layout().
        new FlowLayout(chipsBox_);
        f->addWidget(chipsBox_);

        f->addWidget(expertSectionTitle(tr2(QStringLiteral("أسعارك"), QStringLiteral("Your prices")), form));
        f->addWidget(insp::inspText(tr2(QStringLiteral("حدّد سعرًا لكلّ نوع تقبله — النوع بلا سعرٍ لا يستطيع أحدٌ طلبه منك."),
                                        QStringLiteral("Set a price for every type you accept — a type with no price cannot be requested from you.")),
                                    form, false, Tone::muted));
        // Prices are not part of the Save button below: each row sends its own, and save() never
        // reads these fields.
        f->addWidget(new ExpertPriceRows(*cp, form));
        save_ = insp::inspButton(QStringLiteral("expertProfileSave"), tr2(QStringLiteral("حفظ"), QStringLiteral("Save")), Style::filled, QString(), form);
        connect(save_, &QPushButton::clicked, this, [this] { save(); });
        f->addWidget(save_);

        // Without a profile the fields stay empty and the visibility box unticked, so a first save
        // sends PAUSED unless the expert ticks it.
        if (profile) {
            name_->setText(profile->displayName);
            city_->setText(profile->city.value_or(QString()));
            region_->setText(profile->region.value_or(QString()));
            experience_->setPlainText(profile->freeExperienceText.value_or(QString()));
            availability_->setPlainText(profile->availability.value_or(QString()));
            shipping_->setChecked(profile->acceptsShipping);
            onsite_->setChecked(profile->goesOnsite);
            active_->setChecked(profile->isDiscoverable());
            lat_ = profile->geoLat;
            lng_ = profile->geoLng;
            // Tests whether both coordinates are present, not their values, so a latitude of 0.0
            // still counts as a location.
            locationSaved_ = lat_ && lng_;
        }
        // Needed even after the fields are filled: setChecked(false) on an unticked box emits no
        // toggled signal, and without this call the visibility line would stay empty.
        renderVisibility();
        renderLocation();
    }, 96);

    di::bindTo<di::AsyncValue<std::vector<insp::ExpertSpecialization>>>(
        bindings_, *cp, insp::expertSpecializationCatalogueProvider, [this](const di::AsyncValue<std::vector<insp::ExpertSpecialization>>& v) {
            // Counts as loading only while there is no list, so a refresh does not put the "…"
            // line among chips already shown.
            catalogueLoading_ = v.isLoading() && !v.valueOrNull();
            catalogueFailed_ = v.hasError() && !v.isLoading();
            // Replaced only by a new list. After a failed reload the earlier chips stay, next to
            // the failure line.
            if (const auto* list = v.valueOrNull()) catalogue_ = *list;
            renderChips();
        });
    di::bindTo<di::AsyncValue<QStringList>>(bindings_, *cp, insp::expertMySpecializationsProvider, [this](const di::AsyncValue<QStringList>& v) {
        // Seeds the selection once. The refresh after a save brings the codes again, and taking
        // them would undo chips toggled since.
        if (const QStringList* codes = v.valueOrNull(); codes && !specializationsSeeded_) {
            specializationsSeeded_ = true;
            // `codes` points into the value passed to this handler, which may be gone when the
            // timer fires, so the list is copied first.
            const QStringList copy = *codes;
            QPointer<ExpertProfileScreen> self(this);
            // Runs on the next turn of the event loop, outside the provider's notification. With
            // `this` as context the timer is dropped if the screen is destroyed first.
            QTimer::singleShot(0, this, [self, copy] {
                if (self) self->seedSpecializations(copy);
            });
        }
    });
}

// Marks the selection as known as well as setting it. Until that flag is set, save() leaves the
// specializations out.
void ExpertProfileScreen::seedSpecializations(const QStringList& codes) {
    selected_ = codes;
    specializationsKnown_ = true;
    renderChips();
}

// Rebuilds the chips from scratch out of the catalogue and the selection. The box is missing until
// the form exists, hence the early return.
void ExpertProfileScreen::renderChips() {
    if (!chipsBox_) return;
    QLayout* flow = chipsBox_->layout();
    insp::inspClear(flow);
    if (catalogueFailed_) {
        flow->addWidget(insp::inspText(tr2(QStringLiteral("تعذّر تحميل التخصّصات."), QStringLiteral("Could not load the specializations.")), chipsBox_,
                                       false, Tone::muted));
    } else if (catalogueLoading_) {
        flow->addWidget(insp::inspText(QStringLiteral("…"), chipsBox_, false, Tone::muted));
    }
    // Chips come from the catalogue alone. A selected code that the catalogue lacks has no chip
    // but stays in `selected_`, and so is sent back on save rather than lost.
    for (const insp::ExpertSpecialization& s : catalogue_) {
        auto* chip = new QPushButton(s.name, chipsBox_);
        chip->setObjectName(QStringLiteral("expertSpec_") + s.code);
        chip->setCheckable(true);
        chip->setChecked(selected_.contains(s.code));
        const QColor gold = expertToneColor(ExpertTone::gold);
        QColor fill = gold;
        fill.setAlphaF(0.25);
        // The fill is written as HexArgb because the plain colour name drops the alpha, and a
        // checked chip would turn solid gold.
        chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 14px; padding: 4px 12px; }"
                                           "QPushButton:checked { background: %2; }")
                                .arg(gold.name(), fill.name(QColor::HexArgb)));
        const QString code = s.code;
        // Uses clicked, which setChecked does not emit, so restoring the state of a chip while
        // building cannot change the selection.
        connect(chip, &QPushButton::clicked, this, [this, code] {
            if (selected_.contains(code)) selected_.removeAll(code);
            else selected_.append(code);
            specializationsKnown_ = true;
            // Put off to the event loop because the rebuild clears away the very button whose
            // click is being handled.
            QTimer::singleShot(0, this, [this] { renderChips(); });
        });
        flow->addWidget(chip);
    }
    insp::inspShowAdded(flow);
}

void ExpertProfileScreen::renderVisibility() {
    if (!active_) return;
    const bool on = active_->isChecked();
    activeLine_->setText(on ? tr2(QStringLiteral("يستطيع المشترون العثور عليك وطلب فحصك."), QStringLiteral("Buyers can find you and request an inspection."))
                            : tr2(QStringLiteral("لن يعثر عليك أحد ولن تصلك طلبات جديدة."),
                                  QStringLiteral("Nobody can find you and no new requests will arrive.")));
    QColor tint = expertToneColor(ExpertTone::green);
    // Full transparency when off, so the same style template serves both states.
    tint.setAlphaF(on ? 0.14 : 0.0);
    // The selector names the card. A bare QFrame rule would also match the labels inside, since
    // QLabel derives from QFrame, and draw a border around each.
    activeCard_->setStyleSheet(QStringLiteral("QFrame#expertProfileActiveCard { border: 1px solid %1; border-radius: 12px; background: %2; }")
                                   .arg(on ? expertToneColor(ExpertTone::green).name() : QStringLiteral("#55555C"), tint.name(QColor::HexArgb)));
}

void ExpertProfileScreen::renderLocation() {
    if (!locationLine_) return;
    locationLine_->setText(expertLocationLine(lat_, lng_, locationSaved_));
    // Three states: amber with no location, gold for one found but not yet saved, green for one
    // the server has.
    const QColor c = lat_ ? (locationSaved_ ? expertToneColor(ExpertTone::green) : expertToneColor(ExpertTone::gold)) : expertToneColor(ExpertTone::amber);
    locationLine_->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(c.name()));
    locate_->setEnabled(!locating_);
}

// Asks the location service for the position and shows it without sending it. A second press
// during the lookup does nothing, and a failure leaves the earlier coordinates as they were.
QCoro::Task<void> ExpertProfileScreen::useMyLocation() {
    if (locating_ || !locate_) co_return;
    // The coroutine can outlive the screen, so from the await on, members are touched only after
    // this pointer has been checked.
    QPointer<ExpertProfileScreen> self(this);
    locating_ = true;
    renderLocation();
    std::shared_ptr<AgentsLocationService> service = container_->read(agentsLocationServiceProvider);
    AgentLocation at;
    std::optional<QString> failure;
    try {
        auto t = service->resolve();
        at = co_await std::move(t);
    } catch (...) {
        // Turned into text inside the handler, while the exception is still current. A refusal the
        // server has wording for wins over the general line.
        failure = ServerRefusals::forError(std::current_exception(), insp::inspLanguageCode()).value_or(expertLocateFailedText());
    }
    if (!self) co_return;
    locating_ = false;
    // An answer without an error can still be useless: permission not granted, or granted with a
    // coordinate missing. Both count as failures.
    if (!failure && (at.status != AgentLocationStatus::granted || !at.lat || !at.lng)) failure = expertLocateFailedText();
    if (!failure) {
        lat_ = at.lat;
        lng_ = at.lng;
        // On the screen only: the server hears of it with the next Save.
        locationSaved_ = false;
    }
    renderLocation();
    if (failure) insp::inspSnack(this, *failure);
}

// Sends the whole form, then the specializations if they are known, and reports one result for
// both. A name is the one field required here; the others may be blank.
QCoro::Task<void> ExpertProfileScreen::save() {
    if (saving_ || !name_) co_return;
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        insp::inspSnack(this, tr2(QStringLiteral("اكتب اسمك أوّلًا."), QStringLiteral("Enter your name first.")));
        co_return;
    }
    QPointer<ExpertProfileScreen> self(this);
    di::ProviderContainer* c = container_;
    // Taken before the first await, because the refresh further down has to work even when the
    // screen has gone by then.
    const di::LiveContainer live(c);
    saving_ = true;
    save_->setEnabled(false);
    insp::ExpertProfileInput in;
    in.acceptsShipping = shipping_->isChecked();
    in.goesOnsite = onsite_->isChecked();
    in.availability = availability_->toPlainText();
    // Apart from the name, texts go out as typed, without trimming.
    in.city = city_->text();
    in.freeExperienceText = experience_->toPlainText();
    in.region = region_->text();
    in.displayName = name;
    // The coordinates on the screen go with every save, whether they came from the server or were
    // just looked up.
    in.latitude = lat_;
    in.longitude = lng_;
    in.status = active_->isChecked() ? QStringLiteral("ACTIVE") : QStringLiteral("PAUSED");
    // Flag and list are copied before the first await, so chips toggled while the request runs do
    // not change what this save sends.
    const bool sendSpecializations = specializationsKnown_;
    const QStringList codes = selected_;
    std::shared_ptr<insp::ExpertRepository> repo = c->read(insp::expertRepositoryProvider);
    bool ok = true;
    // Kept apart from `ok` because the two calls can end differently. If the profile is stored and
    // the specializations fail, the data is refreshed and the location counts as saved, yet the
    // user sees the failure message.
    bool profileSaved = false;
    try {
        auto t = repo->saveProfile(in);
        co_await std::move(t);
        profileSaved = true;
        // A list that never reached the screen is left as the server keeps it.
        if (sendSpecializations) {
            auto s = repo->saveMySpecializations(codes);
            co_await std::move(s);
        }
    } catch (...) {
        ok = false;
    }
    // Comes before the check of `self`: what the server stored must be read afresh by other users
    // of these providers, even if this screen is closed.
    if (profileSaved) {
        live.invalidate(insp::expertProfileProvider);
        live.invalidate(insp::expertMySpecializationsProvider);
    }
    if (!self) co_return;
    saving_ = false;
    save_->setEnabled(true);
    if (profileSaved) {
        locationSaved_ = lat_ && lng_;
        renderLocation();
    }
    insp::inspSnack(this, ok ? tr2(QStringLiteral("حُفظ ملفّك."), QStringLiteral("Your profile is saved.")) : expertProfileFailedText());
}

// Builds a price field, a minutes field and a save button for each type, then fills them from the
// first list of stored types that arrives. Rows exist for all three types even when the server has
// nothing for them.
ExpertPriceRows::ExpertPriceRows(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("expertPriceRows"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    for (const QString& type : expertPriceRowTypes()) {
        col->addWidget(insp::inspText(insp::expertTypeLabel(type), this));
        auto* row = new QHBoxLayout();
        QLineEdit* price = expertProfileLine(QStringLiteral("expertPrice_") + type, tr2(QStringLiteral("بالجنيه"), QStringLiteral("EGP")), this);
        price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        QLineEdit* minutes = expertProfileLine(QStringLiteral("expertMinutes_") + type, tr2(QStringLiteral("دقيقة"), QStringLiteral("min")), this);
        minutes->setInputMethodHints(Qt::ImhDigitsOnly);
        minutes->setMaximumWidth(90);
        QPushButton* save = insp::inspButton(QStringLiteral("expertPriceSave_") + type, QString(), Style::outlined, QStringLiteral("save"), this);
        // The button shows only an icon, so the accessible name says which type it saves.
        save->setAccessibleName(tr2(QStringLiteral("احفظ سعر "), QStringLiteral("Save the price for ")) + insp::expertTypeLabel(type));
        // `type` is captured by value, as the loop's reference is gone when the click comes.
        connect(save, &QPushButton::clicked, this, [this, type] { saveRow(type); });
        row->addWidget(price, 1);
        row->addWidget(minutes);
        row->addWidget(save);
        col->addLayout(row);
    }
    di::bindTo<di::AsyncValue<std::vector<insp::ExpertInspectionType>>>(
        bindings_, c, insp::expertInspectionTypesProvider, [this](const di::AsyncValue<std::vector<insp::ExpertInspectionType>>& v) {
            // Seeds once. Saving a row invalidates this provider, and filling the fields again
            // would overwrite prices typed in the other rows but not yet saved.
            if (const auto* types = v.valueOrNull(); types && !seeded_) {
                seeded_ = true;
                const std::vector<insp::ExpertInspectionType> copy = *types;
                QPointer<ExpertPriceRows> self(this);
                QTimer::singleShot(0, this, [self, copy] {
                    if (self) self->seed(copy);
                });
            }
        });
}

// Types without a row are skipped. A stored price of 0 leaves the price field empty, and a type
// with no expected minutes leaves the minutes field as it is.
void ExpertPriceRows::seed(const std::vector<insp::ExpertInspectionType>& types) {
    for (const insp::ExpertInspectionType& t : types) {
        if (!expertPriceRowTypes().contains(t.type)) continue;
        if (auto* price = findChild<QLineEdit*>(QStringLiteral("expertPrice_") + t.type)) price->setText(expertStoredPriceText(t.priceMinor));
        if (auto* minutes = findChild<QLineEdit*>(QStringLiteral("expertMinutes_") + t.type); minutes && t.expectedMinutes)
            minutes->setText(QString::number(*t.expectedMinutes));
    }
}

void ExpertPriceRows::renderBusy() {
    // Disables just the button of the row being saved. With no save running, the empty optional
    // differs from every type, so all buttons are enabled.
    for (const QString& type : expertPriceRowTypes())
        if (auto* b = findChild<QPushButton*>(QStringLiteral("expertPriceSave_") + type)) b->setEnabled(saving_ != type);
}

// Checks both fields, sends one type's price and duration, and refreshes the list. `type` is taken
// by value because a coroutine keeps its own copy of such a parameter, while a reference could
// dangle after the first await.
QCoro::Task<void> ExpertPriceRows::saveRow(QString type) {
    if (saving_ == type) co_return;
    auto* priceField = findChild<QLineEdit*>(QStringLiteral("expertPrice_") + type);
    auto* minutesField = findChild<QLineEdit*>(QStringLiteral("expertMinutes_") + type);
    if (!priceField || !minutesField) co_return;
    // Read in pounds and sent in minor units: "150.5" becomes 15050. Nothing is sent until both
    // fields have passed.
    const std::optional<qint64> price = expertTypedPriceMinor(priceField->text());
    if (!price) {
        insp::inspSnack(this, tr2(QStringLiteral("اكتب سعرًا أكبر من صفر."), QStringLiteral("Enter a price above zero.")));
        co_return;
    }
    // An empty duration passes here and is sent as no value; a whole number outside the range
    // stops the save.
    const ExpertMinutesReading minutes = expertTypedMinutes(minutesField->text());
    if (!minutes.ok) {
        insp::inspSnack(this, tr2(QStringLiteral("المدّة بين ٥ و٤٨٠ دقيقة."), QStringLiteral("Duration must be between 5 and 480 minutes.")));
        co_return;
    }
    QPointer<ExpertPriceRows> self(this);
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    saving_ = type;
    renderBusy();
    std::shared_ptr<insp::ExpertRepository> repo = c->read(insp::expertRepositoryProvider);
    bool ok = true;
    try {
        auto t = repo->saveInspectionType(type, *price, minutes.minutes);
        co_await std::move(t);
    } catch (...) {
        ok = false;
    }
    // As in the profile's save, the refresh happens even if the widget is gone, while the lines
    // after it touch members and must wait for the check.
    if (ok) live.invalidate(insp::expertInspectionTypesProvider);
    if (!self) co_return;
    saving_.reset();
    renderBusy();
    insp::inspSnack(this, ok ? tr2(QStringLiteral("حُفظ السعر."), QStringLiteral("Price saved.")) : expertProfileFailedText());
}

}  // namespace experts
