/*
 * Maps folders to pictures and builds the widgets that choose them. A folder's stored icon key, or
 * else its kind, is looked up in one static picture table to give a glyph, which is drawn as an
 * icon; a typed folder name is matched against word stems to suggest a key from the same table.
 * The grid reports taps and leaves marking to its owner: the new-folder sheet combines it with a
 * name field, and the change-picture sheet closes with the tapped key. Both sheets return their
 * answer through the overlay's QVariant to an awaiting coroutine. The chip row rebuilds its
 * buttons on a change of choices, selection or enabled state, and scrolls the chosen chip to the
 * middle once it is visible.
 */
#include "app/features/vault/presentation/icons/vault_folder_icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/vault/presentation/common/vault_actions.h"

namespace {
// Asks for its content's whole height; given less, it scrolls.
class WholeHeightScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea limits its own hint to a size based on the font, which would make a tall grid
    // scroll even with room to spare. The height is therefore taken from the content plus the
    // frame on both sides; the width stays as the base class gives it.
    QSize sizeHint() const override {
        QSize s = QScrollArea::sizeHint();
        if (widget()) s.setHeight(widget()->sizeHint().height() + 2 * frameWidth());
        return s;
    }
};
// The style sheets below spell these two colours out again, as #AF8B3A or rgba(175,139,58,...) and
// as #1B1206, so a change here has to be made there too.
const QColor kVaultIconGold(0xAF, 0x8B, 0x3A);
const QColor kVaultChipDark(0x1B, 0x12, 0x06);

struct VaultKindPicture {
    const char* kind;
    const char* key;
};
// The second column must hold keys of vaultFolderPictures(); a key absent from there would leave
// that kind with the plain folder glyph.
constexpr VaultKindPicture kVaultKindPictures[] = {{"PERSONAL", "personal"}, {"CAR", "car"}, {"HOME", "home"},
                                                   {"WORK", "work"},         {"HEALTH", "health"}, {"KIDS", "kids"}};

// The comparison is case-sensitive: "CAR" gives "car", while "Car" gives none, as does a kind
// outside the table.
std::optional<QString> vaultKindPictureKey(const std::optional<QString>& kind) {
    if (!kind) return std::nullopt;
    for (const VaultKindPicture& k : kVaultKindPictures)
        if (*kind == QLatin1String(k.kind)) return QString::fromLatin1(k.key);
    return std::nullopt;
}

// The pointer refers into the static table, so it stays valid for the life of the program. An
// unknown key gives nullptr, which callers take as a cue to fall back.
const VaultFolderPicture* vaultPictureByKey(const QString& key) {
    for (const VaultFolderPicture& p : vaultFolderPictures())
        if (p.key == key) return &p;
    return nullptr;
}

// Folds spelling variants so that one stem covers them: alef with hamza or madda becomes bare
// alef, teh marbuta becomes heh, and alef maksura becomes yeh. "شقة" turns into "شقه", and "أرض"
// into "ارض". The stems in vaultSuggestPicture must be written in this folded, lower-case form or
// they cannot match.
QString vaultSuggestNormal(const QString& name) {
    QString s = name.trimmed();
    s.replace(QChar(0x0623), QChar(0x0627)).replace(QChar(0x0625), QChar(0x0627)).replace(QChar(0x0622), QChar(0x0627));
    s.replace(QChar(0x0629), QChar(0x0647)).replace(QChar(0x0649), QChar(0x064A));
    return s.toLower();
}
}  // namespace

QIcon VaultFolderPicture::icon() const { return vaultGlyphIcon(glyph); }

QIcon vaultGlyphIcon(const QString& glyph, const QColor& color) {
    // A default-constructed QColor is invalid, which is how a caller asks for the gold.
    return symbols::icon(glyph, color.isValid() ? color : kVaultIconGold);
}

QString vaultPlainFolderGlyph() { return QStringLiteral("folder"); }

const std::vector<VaultFolderPicture>& vaultFolderPictures() {
    // Built once, on first call; callers keep references and pointers into it, so it must stay
    // unchanged afterwards. The columns are key, glyph, Arabic label and English label. Folders
    // refer to the key: renaming one sends a folder that holds the old key back to its kind's
    // picture.
    static const std::vector<VaultFolderPicture> pictures = {
        {QStringLiteral("personal"), QStringLiteral("badge"), QStringLiteral(u"أوراقي"), QStringLiteral("Personal")},
        {QStringLiteral("car"), QStringLiteral("directions_car"), QStringLiteral(u"سيّارة"), QStringLiteral("Car")},
        {QStringLiteral("home"), QStringLiteral("home"), QStringLiteral(u"بيت"), QStringLiteral("Home")},
        {QStringLiteral("work"), QStringLiteral("work"), QStringLiteral(u"عمل"), QStringLiteral("Work")},
        {QStringLiteral("health"), QStringLiteral("favorite"), QStringLiteral(u"صحّة"), QStringLiteral("Health")},
        {QStringLiteral("kids"), QStringLiteral("child_care"), QStringLiteral(u"أولاد"), QStringLiteral("Kids")},
        {QStringLiteral("company"), QStringLiteral("business"), QStringLiteral(u"شركة"), QStringLiteral("Company")},
        {QStringLiteral("store"), QStringLiteral("storefront"), QStringLiteral(u"متجر"), QStringLiteral("Store")},
        {QStringLiteral("bank"), QStringLiteral("account_balance"), QStringLiteral(u"بنك"), QStringLiteral("Bank")},
        {QStringLiteral("study"), QStringLiteral("school"), QStringLiteral(u"دراسة"), QStringLiteral("Study")},
        {QStringLiteral("certificate"), QStringLiteral("workspace_premium"), QStringLiteral(u"شهادات"), QStringLiteral("Certificates")},
        {QStringLiteral("travel"), QStringLiteral("flight"), QStringLiteral(u"سفر"), QStringLiteral("Travel")},
        {QStringLiteral("passport"), QStringLiteral("card_travel"), QStringLiteral(u"جواز"), QStringLiteral("Passport")},
        {QStringLiteral("land"), QStringLiteral("landscape"), QStringLiteral(u"أرض"), QStringLiteral("Land")},
        {QStringLiteral("building"), QStringLiteral("apartment"), QStringLiteral(u"عقار"), QStringLiteral("Property")},
        {QStringLiteral("bills"), QStringLiteral("receipt_long"), QStringLiteral(u"فواتير"), QStringLiteral("Bills")},
        {QStringLiteral("electricity"), QStringLiteral("bolt"), QStringLiteral(u"كهرباء"), QStringLiteral("Electricity")},
        {QStringLiteral("water"), QStringLiteral("water_drop"), QStringLiteral(u"مياه"), QStringLiteral("Water")},
        {QStringLiteral("tax"), QStringLiteral("request_quote"), QStringLiteral(u"ضرائب"), QStringLiteral("Tax")},
        {QStringLiteral("contract"), QStringLiteral("history_edu"), QStringLiteral(u"عقود"), QStringLiteral("Contracts")},
        {QStringLiteral("insurance"), QStringLiteral("health_and_safety"), QStringLiteral(u"تأمين"), QStringLiteral("Insurance")},
        {QStringLiteral("court"), QStringLiteral("gavel"), QStringLiteral(u"قضايا"), QStringLiteral("Legal")},
        {QStringLiteral("medicine"), QStringLiteral("medication"), QStringLiteral(u"دواء"), QStringLiteral("Medicine")},
        {QStringLiteral("gold"), QStringLiteral("diamond"), QStringLiteral(u"ذهب"), QStringLiteral("Gold")},
        {QStringLiteral("mosque"), QStringLiteral("mosque"), QStringLiteral(u"مسجد"), QStringLiteral("Mosque")},
        {QStringLiteral("marriage"), QStringLiteral("favorite_border"), QStringLiteral(u"زواج"), QStringLiteral("Marriage")},
        {QStringLiteral("family"), QStringLiteral("family_restroom"), QStringLiteral(u"عائلة"), QStringLiteral("Family")},
        {QStringLiteral("pets"), QStringLiteral("pets"), QStringLiteral(u"حيوان"), QStringLiteral("Pets")},
        {QStringLiteral("phone"), QStringLiteral("phone"), QStringLiteral(u"هاتف"), QStringLiteral("Phone")},
        {QStringLiteral("computer"), QStringLiteral("computer"), QStringLiteral(u"حاسوب"), QStringLiteral("Computer")},
        {QStringLiteral("gift"), QStringLiteral("card_giftcard"), QStringLiteral(u"هدايا"), QStringLiteral("Gifts")},
        {QStringLiteral("sports"), QStringLiteral("sports_soccer"), QStringLiteral(u"رياضة"), QStringLiteral("Sports")},
        {QStringLiteral("photo"), QStringLiteral("photo_camera"), QStringLiteral(u"صور"), QStringLiteral("Photos")},
    };
    return pictures;
}

QString vaultFolderGlyphByKind(const std::optional<QString>& kind) {
    if (const std::optional<QString> key = vaultKindPictureKey(kind))
        if (const VaultFolderPicture* p = vaultPictureByKey(*key)) return p->glyph;
    return vaultPlainFolderGlyph();
}

// "none" is tested before the lookup because it is not in the table: without that test a CAR
// folder set to no picture would get its car back through the kind. A key the table doesn't know
// does fall through to the kind.
QString vaultFolderGlyphOf(const VaultFolder& folder) {
    if (folder.icon) {
        if (*folder.icon == QLatin1String(kVaultNoPicture)) return vaultPlainFolderGlyph();
        if (const VaultFolderPicture* p = vaultPictureByKey(*folder.icon)) return p->glyph;
    }
    return vaultFolderGlyphByKind(folder.kind);
}

QIcon vaultFolderIconOf(const VaultFolder& folder) { return vaultGlyphIcon(vaultFolderGlyphOf(folder)); }

// Returns the stored key without looking it up, so it can differ from what vaultFolderGlyphOf
// draws: for an unknown key the icon comes from the kind, yet the grid finds no cell to mark.
std::optional<QString> vaultFolderPictureKey(const VaultFolder& folder) {
    if (folder.icon) return folder.icon;
    return vaultKindPictureKey(folder.kind);
}

std::optional<QString> vaultSuggestPicture(const QString& name) {
    struct Stems {
        const char* key;
        std::vector<const char16_t*> stems;
    };
    // Row order decides when several stems match, since the first hit wins: "Car insurance" gives
    // "insurance" because that row stands before "car". Put a new specific row above the general
    // ones. Stems match anywhere in the name, so "Shopping" hits "shop". Pairs such as "شقه" and
    // "شقت" cover the bare word and its form with a suffix, as in "شقتي".
    static const std::vector<Stems> table = {
        {"company", {u"شرك", u"مؤسس", u"company"}},
        {"store", {u"متجر", u"محل", u"دكان", u"store", u"shop"}},
        {"bank", {u"بنك", u"مصرف", u"حساب", u"bank"}},
        {"certificate", {u"شهاد", u"certificate"}},
        {"study", {u"دراس", u"جامع", u"مدرس", u"كليه", u"كليت", u"school", u"study"}},
        {"passport", {u"جواز", u"تاشير", u"فيزا", u"اقام", u"passport", u"visa"}},
        {"travel", {u"سفر", u"رحل", u"طيران", u"travel"}},
        {"land", {u"ارض", u"اراضي", u"مزرع", u"land"}},
        {"building", {u"عقار", u"شقه", u"شقت", u"عمار", u"فيلا", u"apartment"}},
        {"electricity", {u"كهرب"}},
        {"water", {u"مياه", u"ماء"}},
        {"bills", {u"فاتور", u"فواتير", u"ايصال", u"bill"}},
        {"tax", {u"ضريب", u"ضرائب", u"tax"}},
        {"contract", {u"عقد", u"عقود", u"contract"}},
        {"insurance", {u"تامين", u"insurance"}},
        {"court", {u"محكم", u"قضي", u"قضايا", u"محامي", u"توكيل", u"court"}},
        {"medicine", {u"دواء", u"ادوي", u"علاج", u"روشت", u"مستشف", u"تحليل", u"تحاليل", u"اشع", u"طبيب", u"دكتور"}},
        {"gold", {u"ذهب", u"مجوهر", u"gold"}},
        {"mosque", {u"مسجد", u"حج", u"عمره", u"عمرت", u"زكا"}},
        {"marriage", {u"زواج", u"فرح", u"خطوب", u"قسيم"}},
        {"family", {u"عائل", u"اسره", u"اسرت", u"عيل", u"family"}},
        {"pets", {u"قطط", u"قطه", u"كلب", u"حيوان", u"pet"}},
        {"phone", {u"هاتف", u"موبايل", u"تليفون", u"phone"}},
        {"computer", {u"كمبيوتر", u"حاسوب", u"لابتوب", u"computer", u"laptop"}},
        {"gift", {u"هدي", u"هدايا", u"gift"}},
        {"sports", {u"رياض", u"نادي", u"جيم", u"sport"}},
        {"photo", {u"صور", u"photo"}},
        {"car", {u"سيار", u"عربي", u"رخص", u"car"}},
        {"home", {u"بيت", u"منزل", u"home"}},
        {"work", {u"عمل", u"شغل", u"وظيف", u"work"}},
        {"health", {u"صحه", u"صحت", u"health"}},
        {"kids", {u"اولاد", u"اطفال", u"ابني", u"بنتي", u"kids"}},
        {"personal", {u"اوراق", u"شخصي", u"بطاق", u"هوي"}},
    };
    const QString s = vaultSuggestNormal(name);
    if (s.isEmpty()) return std::nullopt;
    for (const Stems& row : table)
        for (const char16_t* stem : row.stems)
            if (s.contains(QString::fromUtf16(stem))) return QString::fromLatin1(row.key);
    return std::nullopt;
}

VaultFolderChoiceList vaultFolderChoices(const VaultTree& tree) {
    VaultFolderChoiceList out;
    for (const auto& [folder, depth] : tree.flat()) {
        QStringList names;
        // The label carries the whole path, so two folders of the same name under different
        // parents can be told apart in a flat row, for example "Home › Bills" and "Work › Bills".
        for (const VaultFolder& f : tree.pathTo(folder.id)) names << f.name;
        out.emplace_back(folder, names.join(QStringLiteral(u" \u203A ")));
    }
    return out;
}

// --- the picture grid ---

VaultPictureGrid::VaultPictureGrid(std::optional<QString> selected, std::function<void(const QString&)> onPick, bool arabic,
                                   QWidget* parent)
    : QWidget(parent), selected_(std::move(selected)), onPick_(std::move(onPick)) {
    setObjectName(QStringLiteral("vaultPictureGrid"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const auto add = [this, grid](const QString& key, const QString& glyph, const QString& label) {
        auto* cell = new QToolButton(this);
        cell->setObjectName(QStringLiteral("vaultPicture-") + key);
        cell->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        cell->setIcon(vaultGlyphIcon(glyph));
        cell->setIconSize(QSize(26, 26));
        // The text is shortened to 72 pixels to fit the narrow cell; the tooltip keeps the full
        // label.
        cell->setText(QFontMetrics(cell->font()).elidedText(label, Qt::ElideRight, 72));
        cell->setToolTip(label);
        cell->setAutoRaise(true);
        cell->setMinimumSize(76, 64);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A tap just reports the key. The mark doesn't move until the owner calls setSelected(),
        // which lets it answer and close instead.
        QObject::connect(cell, &QToolButton::clicked, this, [this, key] {
            if (onPick_) onPick_(key);
        });
        // The cell count before this one is added gives its place, four to a row: the 34th cell
        // has n = 33 and lands in row 8, column 1, both counted from 0.
        const int n = int(cells_.size());
        grid->addWidget(cell, n / 4, n % 4);
        cells_.emplace_back(key, cell);
    };
    add(QString::fromLatin1(kVaultNoPicture), vaultPlainFolderGlyph(),
        arabic ? QStringLiteral(u"بلا صورة") : QStringLiteral("No picture"));
    for (const VaultFolderPicture& p : vaultFolderPictures()) add(p.key, p.glyph, p.label(arabic));
    // Needs the filled cells_, so it comes after all cells are added.
    restyle();
}

void VaultPictureGrid::setSelected(std::optional<QString> key) {
    selected_ = std::move(key);
    restyle();
}

// Gives nullptr for a key that has no cell.
QAbstractButton* VaultPictureGrid::cell(const QString& key) const {
    for (const auto& [k, b] : cells_)
        if (k == key) return b;
    return nullptr;
}

void VaultPictureGrid::restyle() {
    for (const auto& [key, b] : cells_) {
        // With no selection nothing is marked, not even the "No picture" cell; that one is marked
        // when the key is "none".
        const bool on = selected_ && *selected_ == key;
        b->setProperty("selected", on);
        const QString text = ChatAppColors::textPrimary().name();
        b->setStyleSheet(on ? QStringLiteral("QToolButton{border:2px solid #AF8B3A;border-radius:12px;background:rgba(175,139,58,46);font-size:11px;color:%1;}").arg(text)
                            : QStringLiteral("QToolButton{border:none;border-radius:12px;font-size:11px;color:%1;}").arg(text));
    }
}

// --- the new-folder sheet ---

VaultNewFolderSheet::VaultNewFolderSheet(bool arabic, std::function<void(Answer)> onAnswer, QWidget* parent)
    : QWidget(parent), arabic_(arabic), onAnswer_(std::move(onAnswer)) {
    setObjectName(QStringLiteral("vaultNewFolderSheet"));
    const auto text = [arabic](const char16_t* ar, const char* en) {
        return arabic ? QString::fromUtf16(ar) : QString::fromLatin1(en);
    };
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    col->addWidget(vaultLabel(text(u"مجلّد جديد", "New folder"), 17, 700, ChatAppColors::textPrimary()));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("vaultNameField"));
    name_->setPlaceholderText(text(u"اسم المجلّد", "Folder name"));
    name_->setMaxLength(60);
    col->addWidget(name_);
    col->addWidget(vaultLabel(text(u"اختر صورة للمجلّد", "Choose a picture for the folder"), 14, 600, ChatAppColors::textPrimary()));
    auto* hint = vaultLabel(text(u"لم تكتب اسمًا؟ اضغط صورة فيُضاف المجلّد باسمها.",
                                 "With no name typed, tap a picture to add the folder under its name."),
                            12, 400, ChatAppColors::textSecondary(), true);
    hint->setObjectName(QStringLiteral("vaultPictureQuickHint"));
    col->addWidget(hint);
    grid_ = new VaultPictureGrid(std::nullopt, [this](const QString& key) { tapPicture(key); }, arabic, this);
    // In a window too short for all the pictures the grid scrolls, and Save stays in view.
    auto* gridScroll = new WholeHeightScroll(this);
    gridScroll->setObjectName(QStringLiteral("vaultPictureScroll"));
    gridScroll->setFrameShape(QFrame::NoFrame);
    gridScroll->setWidgetResizable(true);
    gridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    gridScroll->setWidget(grid_);
    gridScroll->viewport()->setAutoFillBackground(false);
    // The stretch gives the grid the spare height and lets it shrink first, while the other rows
    // keep theirs.
    col->addWidget(gridScroll, 1);
    auto* saveButton = new QPushButton(text(u"احفظ", "Save"), this);
    saveButton->setObjectName(QStringLiteral("vaultNewFolderSave"));
    saveButton->setMinimumHeight(44);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    col->addWidget(saveButton);
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& t) { nameChanged(t); });
    connect(name_, &QLineEdit::returnPressed, this, [this] { save(); });
    QPointer<QLineEdit> field(name_);
    // The sheet is not yet inside its overlay while the constructor runs, so focus is requested on
    // the next turn of the event loop. The QPointer covers a field deleted before then.
    QTimer::singleShot(0, this, [field] {
        if (field) field->setFocus();
    });
}

// The suggestion follows the text until a picture is tapped by hand. It can also go away again:
// clearing the field resets picture_ to none and unmarks the grid.
void VaultNewFolderSheet::nameChanged(const QString& text) {
    if (pickedByHand_) return;
    picture_ = vaultSuggestPicture(text);
    grid_->setSelected(picture_);
}

void VaultNewFolderSheet::tapPicture(const QString& key) {
    // With no name typed, a real picture is a complete answer: tapping "car" in English answers
    // ("Car", "car") at once. "No picture" has no name to lend, so it is recorded as a choice like
    // a tap made after typing.
    if (key != QLatin1String(kVaultNoPicture) && name_->text().trimmed().isEmpty()) {
        for (const VaultFolderPicture& p : vaultFolderPictures())
            if (p.key == key) {
                if (onAnswer_) onAnswer_({p.label(arabic_), key});
                return;
            }
    }
    picture_ = key;
    // From here on nameChanged() leaves the picture alone, so typing more of the name can't
    // replace the user's choice.
    pickedByHand_ = true;
    grid_->setSelected(picture_);
}

void VaultNewFolderSheet::save() {
    const QString name = name_->text().trimmed();
    // A blank name keeps the sheet open without an answer.
    if (name.isEmpty()) return;
    // picture_ may be unset, meaning nothing was tapped or suggested, or "none", meaning the user
    // tapped "No picture". The two give different results later: an unset key lets the folder's
    // kind decide, "none" forces the plain folder.
    if (onAnswer_) onAnswer_({name, picture_});
}

QCoro::Task<std::optional<QString>> pickVaultFolderPicture(QWidget* context, bool arabic, std::optional<QString> current) {
    // Captures by value, so the builder doesn't depend on this coroutine's parameters.
    AppSheetBuilder builder = [arabic, current](ModalOverlay* s) -> QWidget* {
        auto* w = new QWidget;
        auto* col = new QVBoxLayout(w);
        col->setContentsMargins(16, 16, 16, 16);
        col->addWidget(vaultLabel(arabic ? QStringLiteral(u"غيّر الصورة") : QStringLiteral("Change picture"), 17, 700,
                                  ChatAppColors::textPrimary()));
        QPointer<ModalOverlay> o(s);
        // Created without a parent; adding it to the layout installed on w makes w its owner.
        col->addWidget(new VaultPictureGrid(current, [o](const QString& key) {
            if (o) o->close(key);
        }, arabic));
        return w;
    };
    auto sheet = showAppBottomSheet(context, builder);
    const std::optional<QVariant> answer = co_await std::move(sheet);
    // No value means that the sheet was closed without a tap. This differs from the string "none",
    // which is a tap on "No picture".
    if (!answer) co_return std::nullopt;
    co_return answer->toString();
}

QCoro::Task<std::optional<std::pair<QString, std::optional<QString>>>> askNewVaultFolder(QWidget* context, bool arabic) {
    AppSheetBuilder builder = [arabic](ModalOverlay* s) -> QWidget* {
        QPointer<ModalOverlay> o(s);
        return new VaultNewFolderSheet(arabic, [o](VaultNewFolderSheet::Answer a) {
            if (!o) return;
            // The overlay carries a single QVariant, so the pair travels as a list of two: the
            // name, then the key or an invalid QVariant when there is no picture. The unpacking
            // below relies on this order and length.
            o->close(QVariantList{a.first, a.second ? QVariant(*a.second) : QVariant()});
        });
    };
    auto sheet = showAppBottomSheet(context, builder);
    const std::optional<QVariant> answer = co_await std::move(sheet);
    if (!answer) co_return std::nullopt;
    const QVariantList parts = answer->toList();
    // toList() gives an empty list for a value that isn't a list, so an answer of another shape
    // ends up here and counts as closed.
    if (parts.size() != 2) co_return std::nullopt;
    std::optional<QString> key;
    // The invalid QVariant is turned back into "no key" here; without the test it would become an
    // empty string posing as a key.
    if (!parts[1].isNull()) key = parts[1].toString();
    co_return std::make_pair(parts[0].toString(), key);
}

// --- the folder row ---

VaultFolderChoice::VaultFolderChoice(VaultFolderChoiceList choices, std::optional<QString> selected,
                                     std::function<void(std::optional<QString>)> onChanged, bool enabled, QWidget* parent)
    : QScrollArea(parent), choices_(std::move(choices)), selected_(std::move(selected)), onChanged_(std::move(onChanged)),
      enabled_(enabled) {
    setObjectName(QStringLiteral("vaultFolderChoice"));
    setFixedHeight(48);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is hidden but still does the scrolling: reveal() sets its value.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    row_ = new QWidget;
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(4, 4, 4, 4);
    rowLayout_->setSpacing(8);
    setWidget(row_);
    // Needs rowLayout_ in place. The widget isn't visible yet, so the chosen chip is brought into
    // view later, by showEvent().
    rebuild();
}

void VaultFolderChoice::setChoices(VaultFolderChoiceList choices) {
    // When the row goes from 0 folders to 5, the chosen chip may sit out of view, so it is
    // revealed again. With an equal count the user's scroll position is left alone.
    if (choices.size() != choices_.size()) revealed_ = false;
    choices_ = std::move(choices);
    rebuild();
}

// Doesn't call onChanged_, which is for taps. Once the row has revealed a chip, a new selection
// made here doesn't scroll it.
void VaultFolderChoice::setSelected(std::optional<QString> id) {
    selected_ = std::move(id);
    rebuild();
}

void VaultFolderChoice::setChoiceEnabled(bool enabled) {
    enabled_ = enabled;
    rebuild();
}

// Found by object name, nullptr when no chip has it. A rebuild replaces the chips, so look the
// button up again afterwards instead of keeping the pointer.
QAbstractButton* VaultFolderChoice::chip(const QString& folderId) const {
    return row_->findChild<QAbstractButton*>(QStringLiteral("vaultFolderChip-") + folderId);
}

void VaultFolderChoice::rebuild() {
    vaultClearLayout(rowLayout_);
    selectedChip_ = nullptr;
    for (const auto& [folder, label] : choices_) {
        const bool on = selected_ && *selected_ == folder.id;
        auto* chip = new IconLabelButton(label, row_);
        chip->setObjectName(QStringLiteral("vaultFolderChip-") + folder.id);
        // The chosen chip has a gold background, on which the usual gold icon would disappear, so
        // its icon is drawn dark.
        chip->setIcon(on ? vaultGlyphIcon(vaultFolderGlyphOf(folder), kVaultChipDark) : vaultFolderIconOf(folder));
        chip->setIconSize(QSize(18, 18));
        chip->setCheckable(true);
        chip->setChecked(on);
        chip->setEnabled(enabled_);
        chip->setStyleSheet(on ? QStringLiteral("QPushButton{background:#AF8B3A;color:#1B1206;border-radius:16px;padding:6px 12px;}")
                               : QStringLiteral("QPushButton{border:1px solid rgba(175,139,58,110);border-radius:16px;padding:6px 12px;}"));
        // A copy for the click handler, which runs long after this loop and possibly after
        // choices_ has been replaced.
        const QString id = folder.id;
        connect(chip, &QPushButton::clicked, this, [this, id] {
            if (!enabled_) return;
            const bool wasOn = selected_ && *selected_ == id;
            // With A chosen, a tap on A reports no folder and a tap on B reports B.
            selected_ = wasOn ? std::nullopt : std::optional<QString>(id);
            const std::optional<QString> now = selected_;
            // The callback and the value are copied first, and no member is touched after the
            // call, because the receiver may change or delete this widget.
            const auto report = onChanged_;
            // Rebuilding clears the row that holds the chip whose click is still being handled, so
            // it waits for the next turn of the event loop. With this as the timer's context, the
            // call is dropped if the widget is gone by then.
            QTimer::singleShot(0, this, [this] { rebuild(); });
            if (report) report(now);
        });
        rowLayout_->addWidget(chip);
        if (on) selectedChip_ = chip;
    }
    rowLayout_->addStretch(1);
    // While the row is hidden, its geometry isn't settled; showEvent() does the reveal in that
    // case.
    if (selectedChip_ && !revealed_ && isVisible()) reveal();
}

void VaultFolderChoice::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    if (selectedChip_ && !revealed_) reveal();
}

void VaultFolderChoice::reveal() {
    // Set before the timer fires, so a rebuild in between doesn't queue a second scroll.
    revealed_ = true;
    QPointer<VaultFolderChoice> self(this);
    // After layout, so the chip has its place in the row.
    QTimer::singleShot(0, this, [self] {
        // The chip is read when the timer fires, not when it was queued, because a rebuild may
        // have replaced it or left none chosen.
        if (!self || !self->selectedChip_) return;
        QAbstractButton* c = self->selectedChip_;
        // The chip's x is relative to the row, so this is the scroll value that centres it: x 500,
        // width 100 and a viewport of 300 give 500 + 50 - 150 = 400. The scroll bar clamps values
        // outside its range, so a chip near the start, with a negative result, leaves the row at
        // its beginning.
        const int middle = c->x() + c->width() / 2 - self->viewport()->width() / 2;
        self->horizontalScrollBar()->setValue(middle);
    });
}
