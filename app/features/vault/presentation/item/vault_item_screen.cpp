/*
 * Shows one vault item on a black full-screen page and runs the actions offered on it. The
 * constructor builds the fixed bars once; rebuild() then redraws what depends on the state, and
 * loadUrl() fetches the missing item, its URL and the picture, calling rebuild() as they arrive.
 * The actions are coroutines that await a sheet or the repository and check through a QPointer
 * that the screen still exists before touching its members. Pin, rename, delete and move also bump
 * vaultChangedProvider after the repository replies.
 */
#include "app/features/vault/presentation/item/vault_item_screen.h"
#include "app/core/di/live_container.h"
#include "app/features/vault/presentation/screens/vault_folder_menu.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/presentation/add/vault_add_flow.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/add/vault_note_screen.h"
#include "app/features/vault/presentation/item/vault_card_screen.h"
#include "app/features/vault/presentation/item/vault_item_views.h"
#include "app/features/vault/presentation/item/vault_pdf_pages.h"
#include "app/features/vault/presentation/share/vault_mark.h"
#include "app/features/vault/presentation/share/vault_share.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/reading_side_text.h"

namespace {
// The key becomes the object name, and no parent is set, so the caller must put the button in a
// layout that gives it an owner.
QPushButton* vaultItemButton(const QString& key, const QString& label) {
    auto* b = new QPushButton(label);
    b->setObjectName(key);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton{color:white;background:transparent;border:none;padding:8px;}QPushButton:disabled{color:#777;}"));
    return b;
}

// Asks for a line of text in a bottom sheet and gives the trimmed text, or nullopt when the sheet
// closes without a value. The strings are taken by value because the coroutine outlives the
// caller's temporaries.
QCoro::Task<std::optional<QString>> vaultItemAskText(QWidget* context, QString title, QString initial) {
    AppSheetBuilder build = [title, initial](ModalOverlay* sheet) -> QWidget* {
        auto* root = new QWidget;
        auto* col = new QVBoxLayout(root);
        col->setContentsMargins(20, 0, 20, 20);
        col->addWidget(vault_ui::handle());
        col->addWidget(vault_ui::label(title, 17, 700, ChatAppColors::textPrimary()));
        auto* field = new QLineEdit(initial);
        field->setObjectName(QStringLiteral("vaultNameField"));
        field->setPlaceholderText(tr2(QStringLiteral(u"مثل: رخصة السيّارة"), QStringLiteral("e.g. Car license")));
        field->setMaxLength(120);
        vault_ui::styleField(field);
        col->addWidget(field);
        auto* ok = new QPushButton(tr2(QStringLiteral(u"احفظ"), QStringLiteral("Save")));
        ok->setObjectName(QStringLiteral("vaultNameSave"));
        vault_ui::styleButton(ok, true);
        col->addWidget(ok);
        // The handler may run when the sheet is already gone, so it holds the sheet weakly.
        QPointer<ModalOverlay> ov(sheet);
        auto done = [ov, field] {
            // Blank text leaves the sheet open: "   " trims to nothing and is ignored, while " Car
            // " closes the sheet with "Car". The Save button and the Return key share this rule.
            if (ov && !field->text().trimmed().isEmpty()) ov->close(field->text().trimmed());
        };
        QObject::connect(ok, &QPushButton::clicked, root, done);
        QObject::connect(field, &QLineEdit::returnPressed, root, done);
        return root;
    };
    auto t = showAppBottomSheet(context, build, ChatAppColors::background());
    const std::optional<QVariant> v = co_await std::move(t);
    if (!v) co_return std::nullopt;
    co_return v->toString();
}
}  // namespace

// itemId is needed in all cases; item may be empty, and loadUrl() then fetches it by that id.
VaultItemScreen::VaultItemScreen(di::ProviderContainer& container, QString itemId, std::optional<VaultItem> item, QWidget* parent)
    : QWidget(parent), container_(container), itemId_(std::move(itemId)), item_(std::move(item)) {
    setObjectName(QStringLiteral("vaultItemScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 8, 8);
    auto* back = vaultItemButton(QStringLiteral("vaultItemBack"), QString());
    symbols::setGlyph(back, symbols::backName(layoutDirection()), 22);
    back->setAccessibleName(tr2(QStringLiteral("رجوع"), QStringLiteral("Back")));
    bar->addWidget(back);
    title_ = new QLabel;
    title_->setStyleSheet(QStringLiteral("color:white;font-weight:700;font-size:16px;"));
    bar->addWidget(title_, 1);
    actions_ = new QWidget;
    // rebuild() casts this layout back to QHBoxLayout without a check, so the type must stay the
    // same in both places.
    new QHBoxLayout(actions_);
    actions_->layout()->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(actions_);
    col->addLayout(bar);
    body_ = new QWidget;
    bodyLayout_ = new QVBoxLayout(body_);
    col->addWidget(body_, 1);
    bottom_ = new QWidget;
    bottom_->setStyleSheet(QStringLiteral("background:#111;"));
    auto* row = new QHBoxLayout(bottom_);
    const struct {
        const char* key;
        const char16_t* ar;
        const char* en;
    } buttons[] = {{"vaultItemShare", u"شارك", "Share"},
                   {"vaultItemKnight", u"لفارس", "To a knight"},
                   {"vaultItemCopyLink", u"انسخ الرابط", "Copy link"},
                   {"vaultItemMove", u"انقل", "Move"},
                   {"vaultItemMore", u"المزيد", "More"}};
    for (const auto& b : buttons) {
        auto* w = vaultItemButton(QString::fromLatin1(b.key), tr2(QString::fromUtf16(b.ar), QString::fromLatin1(b.en)));
        const QString key = QString::fromLatin1(b.key);
        // The key is captured by value because the loop variables are gone by the time of a click.
        // one() runs at the click, so the share actions get the item as it is then. The last
        // branch takes any key not named above it, so a new button needs its own test before that.
        connect(w, &QPushButton::clicked, this, [this, key] {
            if (key == QLatin1String("vaultItemShare")) vaultShareToApps(this, one());
            else if (key == QLatin1String("vaultItemKnight")) vaultSendToKnight(this, one());
            else if (key == QLatin1String("vaultItemCopyLink")) vaultCopyLink(this, one());
            else if (key == QLatin1String("vaultItemMove")) move();
            else more();
        });
        row->addWidget(w, 1);
    }
    col->addWidget(bottom_);
    connect(back, &QPushButton::clicked, this, [this] {
        vaultPop(container_);
    });
    // rebuild() uses the title, action, body and bottom widgets, so they must all exist by now. It
    // first shows what is already known; loadUrl() then starts and adds the rest.
    rebuild();
    loadUrl();
}

void VaultItemScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

// Runs in steps, each followed by a rebuild: the item, then its URL, then the picture bytes for an
// image. An error in any step ends the sequence and is reported if the screen is still there.
QCoro::Task<void> VaultItemScreen::loadUrl() {
    QPointer<VaultItemScreen> self(this);
    auto repo = container_.read(vaultRepositoryProvider);
    try {
        // An item passed in is used as it is, unless it is a note without its full text, which has
        // to be fetched.
        if (!item_ || (item_->isNote() && !item_->note)) {
            auto t = repo->item(itemId_);
            VaultItem fresh = co_await std::move(t);
            if (!self) co_return;
            item_ = fresh;
        }
        rebuild();
        auto u = repo->itemUrl(itemId_, false);
        const QString url = co_await std::move(u);
        if (!self) co_return;
        viewUrl_ = url;
        rebuild();
        container_.read(vaultChangedProvider)->bump();
        // A file that is not an image, PDF or note has no viewer here, so it is handed over at
        // once without a tap. The call is not awaited, and openWithPhone() reports its own errors.
        if (!item_->isImage() && !item_->isPdf() && !item_->isNote()) openWithPhone();
        if (item_->isImage()) {
            auto b = repo->fetchBytes(url);
            const QByteArray bytes = co_await std::move(b);
            if (!self) co_return;
            QPixmap px;
            if (px.loadFromData(bytes)) image_ = px;
            else imageFailed_ = true;
            rebuild();
        }
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}

// Gives the key by which rebuild() decides whether to replace the body. An image moves from "wait"
// to "loading" and then to "image" or "broken". Notes are tested first because they need no URL.
// The tests must stay in the same order as the branches of buildBody(), or the key would name a
// different body from the one built.
QString VaultItemScreen::bodyKind() const {
    if (item_ && item_->isNote()) return QStringLiteral("note");
    if (!viewUrl_ || !item_) return QStringLiteral("wait");
    if (item_->isPdf()) return QStringLiteral("pdf:") + item_->id;
    if (item_->isImage()) return image_ ? QStringLiteral("image") : imageFailed_ ? QStringLiteral("broken") : QStringLiteral("loading");
    return QStringLiteral("other");
}

// Can be called again after any change of state. The action buttons and the expiry line are made
// anew each time, while the body is replaced only when its kind calls for it.
void VaultItemScreen::rebuild() {
    title_->setText(item_ ? item_->title : QString());
    vaultClearLayout(actions_->layout());
    // Without an item there is nothing for the bottom actions to work on, so the row stays hidden
    // until one is known.
    bottom_->setVisible(item_.has_value());
    auto* actions = static_cast<QHBoxLayout*>(actions_->layout());
    if (item_ && item_->isNote()) {
        auto* copy = vaultItemButton(QStringLiteral("vaultNoteCopy"), tr2(QStringLiteral(u"انسخ"), QStringLiteral("Copy")));
        connect(copy, &QPushButton::clicked, this, [this] {
            // Copies the full text if it is loaded, otherwise the preview, otherwise an empty
            // string.
            container_.read(platform::clipboardServiceProvider)->setText(item_->note.value_or(item_->notePreview.value_or(QString())));
            showAppSnack(this, tr2(QStringLiteral(u"نُسخ الكلام"), QStringLiteral("Copied")));
        });
        actions->addWidget(copy);
        auto* edit = vaultItemButton(QStringLiteral("vaultNoteEdit"), tr2(QStringLiteral(u"عدّل الملاحظة"), QStringLiteral("Edit note")));
        connect(edit, &QPushButton::clicked, this, [this] {
            VaultNoteArgs args;
            args.item = item_;
            openVaultNoteAndReload(args);
        });
        actions->addWidget(edit);
    }
    if (item_ && (item_->isImage() || item_->isPdf())) {
        auto* show = vaultItemButton(QStringLiteral("vaultItemShowCard"), tr2(QStringLiteral(u"اعرض"), QStringLiteral("Show")));
        connect(show, &QPushButton::clicked, this, [this] { showVaultCard(this, one()); });
        actions->addWidget(show);
    }
    if (item_ && item_->isPdf()) {
        // While the file is being opened the button shows dots and is disabled, so its look
        // follows opening_ at each rebuild.
        auto* open = vaultItemButton(QStringLiteral("vaultItemOpenWith"), opening_ ? QStringLiteral(u"…") : QString());
        if (!opening_) symbols::setGlyph(open, u"open_in_new", 22);
        open->setToolTip(tr2(QStringLiteral(u"افتح الملفّ"), QStringLiteral("Open the file")));
        open->setEnabled(!opening_);
        connect(open, &QPushButton::clicked, this, [this] { openWithPhone(); });
        actions->addWidget(open);
    }
    auto* dl = vaultItemButton(QStringLiteral("vaultItemDownload"), QString());
    symbols::setGlyph(dl, u"download", 22);
    dl->setToolTip(tr2(QStringLiteral(u"نزّل"), QStringLiteral("Download")));
    connect(dl, &QPushButton::clicked, this, [this] { download(); });
    actions->addWidget(dl);

    // The pages and the picture stay across rebuilds: a PDF is drawn once per screen.
    const QString kind = bodyKind();
    // A body of the same kind is kept. "other" is the exception: its open button depends on
    // opening_, which is not part of the key, so that body is rebuilt each time.
    if (kind != bodyKind_ || kind == QLatin1String("other") || !content_) {
        if (content_) {
            // deleteLater() waits for the event loop, so the old body is hidden first; otherwise
            // it would share the layout with the new one until then.
            content_->hide();
            content_->deleteLater();
        }
        content_ = buildBody();
        bodyKind_ = kind;
        // Index 0 keeps the body above the expiry line, which is added at the end, and the stretch
        // gives the body the free height.
        bodyLayout_->insertWidget(0, content_, 1);
    }
    // The old line goes even when the item no longer has an end date, so removing the date clears
    // it from the screen.
    if (expiryLine_) {
        expiryLine_->hide();
        expiryLine_->deleteLater();
    }
    if (item_ && item_->expiresOn) {
        const QColor ink = vaultExpiryColor(item_->daysLeft().value_or(0), true);
        auto* line = vaultItemButton(QStringLiteral("vaultExpiryLine"), vaultExpiryText(*item_, false));
        line->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;padding:8px;}")
                                .arg(ink.name(QColor::HexArgb)));
        line->setIcon(symbols::icon(u"event", ink));
        connect(line, &QPushButton::clicked, this, [this] { expiry(false); });
        expiryLine_ = line;
        bodyLayout_->addWidget(line);
    }
}

// Builds the body for the current state, with branches in the order of bodyKind(). The widget has
// no parent on return; rebuild() gives it one by inserting it into the layout.
QWidget* VaultItemScreen::buildBody() {
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    if (item_ && item_->isNote()) {
        auto* text = new QPlainTextEdit(item_->note.value_or(item_->notePreview.value_or(QString())));
        text->setObjectName(QStringLiteral("vaultNoteView"));
        alignWithReading(text);
        text->setReadOnly(true);
        text->setStyleSheet(QStringLiteral("color:white;background:#111;border:none;padding:12px;"));
        col->addWidget(text);
    } else if (!viewUrl_ || !item_) {
        col->addWidget(vaultBusyIndicator(QStringLiteral("vaultItemWaiting")), 0, Qt::AlignCenter);
    } else if (item_->isPdf()) {
        QPointer<VaultItemScreen> self(this);
        // The callback holds the screen weakly, so a late call from the pages does nothing once
        // the screen is gone.
        col->addWidget(new VaultPdfPages(container_, *item_, [self] {
            if (self) self->openWithPhone();
        }, kVaultPdfPageLimit), 1);
    } else if (item_->isImage()) {
        if (image_) {
            auto* view = new VaultZoomView(VaultZoomView::Fit::inside, 6.0);
            view->setObjectName(QStringLiteral("vaultItemImage"));
            view->addPicture(*image_, QStringLiteral("vaultItemPicture"));
            col->addWidget(view, 1);
        } else if (imageFailed_) {
            auto* broken = new QLabel;
            symbols::setGlyph(broken, u"broken_image", 40);
            broken->setObjectName(QStringLiteral("vaultItemBroken"));
            broken->setAlignment(Qt::AlignCenter);
            broken->setStyleSheet(QStringLiteral("color:white;"));
            col->addWidget(broken, 1);
        } else {
            // The cached thumbnail under a progress indicator while the full picture loads.
            auto* wait = new QWidget;
            wait->setObjectName(QStringLiteral("vaultItemImageLoading"));
            auto* grid = new QGridLayout(wait);
            // The thumbnail and the indicator share grid cell (0, 0), so the indicator, added
            // second, lies on top. The size is taken once, when the body is built: a 400 by 700
            // screen gives 368 by 540, and the floor of 200 keeps it usable if the screen is still
            // tiny.
            if (item_->thumbUrl)
                grid->addWidget(new VaultThumbImage(container_.read(vaultThumbCacheProvider), *item_->thumbUrl,
                                                    QSize(std::max(200, width() - 32), std::max(200, height() - 160))),
                                0, 0, Qt::AlignCenter);
            grid->addWidget(vaultBusyIndicator(QStringLiteral("vaultItemWaiting")), 0, 0, Qt::AlignCenter);
            col->addWidget(wait, 1);
        }
    } else {
        col->addStretch(1);
        // With a thumbnail URL the type icon is passed along with it; without one the icon is
        // shown alone.
        if (item_->thumbUrl) {
            auto* thumb = new VaultThumbImage(container_.read(vaultThumbCacheProvider), *item_->thumbUrl, QSize(260, 320),
                                              vaultTypeIcon(item_->contentType).pixmap(96, 96));
            thumb->setObjectName(QStringLiteral("vaultItemFirstPage"));
            col->addWidget(thumb, 0, Qt::AlignCenter);
        } else {
            auto* icon = new QLabel;
            icon->setPixmap(vaultTypeIcon(item_->contentType).pixmap(96, 96));
            icon->setAlignment(Qt::AlignCenter);
            col->addWidget(icon);
        }
        col->addWidget(vault_ui::label(vaultSizeLabel(item_->byteSize, vaultArabic()), 14, 500, Qt::white), 0, Qt::AlignCenter);
        auto* open = new QPushButton(opening_ ? QStringLiteral(u"…") : tr2(QStringLiteral(u"افتح الملفّ"), QStringLiteral("Open the file")));
        open->setObjectName(QStringLiteral("vaultOpenFile"));
        open->setEnabled(!opening_);
        vault_ui::styleButton(open, true);
        connect(open, &QPushButton::clicked, this, [this] { openWithPhone(); });
        col->addWidget(open, 0, Qt::AlignCenter);
        col->addStretch(1);
    }
    return box;
}

// Opens the note editor and fetches the item again only if the editor returns a true result;
// otherwise the item stays as it was.
QCoro::Task<void> VaultItemScreen::openVaultNoteAndReload(VaultNoteArgs args) {
    QPointer<VaultItemScreen> self(this);
    auto t = openVaultNote(this, args);
    // The wait comes first in the condition, so self is tested after the editor has returned, when
    // the screen may be gone.
    if (!co_await std::move(t) || !self) co_return;
    try {
        auto r = container_.read(vaultRepositoryProvider)->item(itemId_);
        const VaultItem fresh = co_await std::move(r);
        if (!self) co_return;
        item_ = fresh;
        rebuild();
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}

// Reached from the PDF action button, the open button in the body, the PDF pages and loadUrl().
// opening_ lets one run go at a time: a second call returns at once until the first has finished.
QCoro::Task<void> VaultItemScreen::openWithPhone() {
    if (!item_ || opening_) co_return;
    QPointer<VaultItemScreen> self(this);
    // Set before the first wait, so no other call can slip in between the test and the flag; the
    // rebuild then disables the buttons.
    opening_ = true;
    rebuild();
    auto repo = container_.read(vaultRepositoryProvider);
    // A copy, because item_ may be replaced during the waits; the id, title and type then belong
    // to the same item state.
    const VaultItem item = *item_;
    try {
        auto b = vaultItemBytes(repo, item.id, false);
        const QByteArray bytes = co_await std::move(b);
        if (self) {
            auto t = vaultOpenWithPhone(this, &container_, bytes, item.title, item.contentType);
            co_await std::move(t);
        }
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
    // Reached after success and after a reported error alike, since the catch falls through.
    // Without the reset the open buttons would stay disabled.
    if (!self) co_return;
    opening_ = false;
    rebuild();
}

QCoro::Task<void> VaultItemScreen::download() {
    if (!item_) co_return;
    QPointer<VaultItemScreen> self(this);
    auto repo = container_.read(vaultRepositoryProvider);
    // The title and type are taken with the id before the wait, so a rename meanwhile does not
    // change the name under which these bytes are saved.
    const VaultItem item = *item_;
    try {
        auto b = vaultItemBytes(repo, item.id, true);
        const QByteArray bytes = co_await std::move(b);
        if (!self) co_return;
        auto t = vaultSaveCopy(this, &container_, bytes, item.title, item.contentType);
        co_await std::move(t);
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}

// Flips the pinned state. The screen changes only after the repository has accepted it, so a
// failure leaves the old state in view.
QCoro::Task<void> VaultItemScreen::pin() {
    if (!item_) co_return;
    QPointer<VaultItemScreen> self(this);
    const VaultItem item = *item_;
    try {
        auto t = container_.read(vaultRepositoryProvider)->pinItem(item.id, !item.pinned);
        co_await std::move(t);
        if (!self) co_return;
        // The item is updated from the copy instead of being fetched again: if it was pinned, both
        // the request and the new item_ carry false.
        item_ = item.copyWith(std::nullopt, std::nullopt, !item.pinned);
        container_.read(vaultChangedProvider)->bump();
        rebuild();
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}

// Edits the end date, or clears it when remove is true; vaultEditExpiry() does the work and
// returns the changed item. An empty result leaves the screen as it was.
QCoro::Task<void> VaultItemScreen::expiry(bool remove) {
    if (!item_) co_return;
    QPointer<VaultItemScreen> self(this);
    const VaultItem before = *item_;
    auto t = vaultEditExpiry(this, before, remove);
    std::optional<VaultItem> updated = co_await std::move(t);
    if (!updated || !self) co_return;
    // A thumbnail URL already known wins over the one in the returned item; without one, the
    // returned value stays.
    if (before.thumbUrl) updated->thumbUrl = before.thumbUrl;
    item_ = updated;
    rebuild();
}

QCoro::Task<void> VaultItemScreen::rename() {
    if (!item_) co_return;
    QPointer<VaultItemScreen> self(this);
    auto ask = vaultItemAskText(this, tr2(QStringLiteral(u"غيّر الاسم"), QStringLiteral("Rename")), item_->title);
    const std::optional<QString> name = co_await std::move(ask);
    if (!name || !self) co_return;
    try {
        // item_ can be read after the wait because it is never emptied once set; later assignments
        // only replace it with another item.
        auto t = container_.read(vaultRepositoryProvider)->renameItem(item_->id, *name);
        const VaultItem renamed = co_await std::move(t);
        if (!self) co_return;
        // The screen takes the item the repository returns, not the text typed, so it shows what
        // was stored.
        item_ = renamed;
        container_.read(vaultChangedProvider)->bump();
        rebuild();
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}

QCoro::Task<void> VaultItemScreen::remove() {
    if (!item_) co_return;
    QPointer<VaultItemScreen> self(this);
    // The id is copied so that the request and the snack below name the same item.
    const QString id = item_->id;
    auto ask = confirmVaultDelete(this,
                                  tr2(QStringLiteral(u"تنتقل إلى «المحذوفات» وتبقى فيها ٣٠ يومًا، فتستطيع استرجاعها. والروابط إليها تتوقّف."),
                                      QStringLiteral("It moves to Deleted and stays there 30 days, so you can restore it. Links to it stop.")),
                                  tr2(QStringLiteral(u"تحذف ما اخترت؟"), QStringLiteral("Delete what you selected?")));
    if (!co_await std::move(ask) || !self) co_return;
    // The folder reloads even when this screen went meanwhile; `this` is not read after the reply.
    const di::LiveContainer live(container_);
    try {
        auto t = container_.read(vaultRepositoryProvider)->deleteItems({id});
        co_await std::move(t);
        // Comes before the self check on purpose: the deletion has happened, so listeners must
        // hear of it even if this screen is closed. The container may be gone too, hence the null
        // test.
        if (di::ProviderContainer* c = live.get()) c->read(vaultChangedProvider)->bump();
        if (!self) co_return;
        // Shown on the window, so its Undo outlives this screen.
        showVaultTrashedSnack(this, container_, {id});
        vaultPop(container_);
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}

// The picker gives nullopt when nothing was chosen, which ends the move, and an empty string when
// the choice is no folder.
QCoro::Task<void> VaultItemScreen::move() {
    if (!item_) co_return;
    QPointer<VaultItemScreen> self(this);
    const QString id = item_->id;
    auto pick = pickVaultFolderInTree(this, &container_, item_->folderId);
    const std::optional<QString> folder = co_await std::move(pick);
    if (!folder || !self) co_return;
    const di::LiveContainer live(container_);
    try {
        // An empty id is turned into nullopt for the repository: "" becomes nullopt, while "f1" is
        // passed on as "f1".
        auto m = container_.read(vaultRepositoryProvider)->moveItems({id}, folder->isEmpty() ? std::nullopt : std::optional<QString>(*folder));
        co_await std::move(m);
        // As in remove(), listeners are told even if the screen closed during the request; only
        // the snack needs the screen.
        if (di::ProviderContainer* c = live.get()) c->read(vaultChangedProvider)->bump();
        if (self) showVaultMovedSnack(this);
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}

// Shows the further actions in a sheet that closes with a short word, then starts the action for
// that word.
QCoro::Task<void> VaultItemScreen::more() {
    if (!item_) co_return;
    QPointer<VaultItemScreen> self(this);
    const VaultItem item = *item_;
    // The item is captured by value, so the labels show its state when the sheet was asked for and
    // do not depend on the screen still being there.
    AppSheetBuilder build = [item](ModalOverlay* sheet) -> QWidget* {
        auto* root = new QWidget;
        auto* col = new QVBoxLayout(root);
        col->setContentsMargins(12, 0, 12, 16);
        col->addWidget(vault_ui::handle());
        QPointer<ModalOverlay> ov(sheet);
        // Capturing by reference is fine here because add runs only while the sheet is being
        // built. The click handler outlives that, so it copies the weak sheet pointer and the
        // word.
        auto add = [&](const char* key, const QString& text, const char* word, bool danger) {
            auto* b = new QPushButton(text);
            b->setObjectName(QString::fromLatin1(key));
            b->setFlat(true);
            b->setStyleSheet(QStringLiteral("text-align:left;padding:12px;color:%1;")
                                 .arg((danger ? ChatAppColors::negative() : ChatAppColors::textPrimary()).name()));
            const QString w = QString::fromLatin1(word);
            QObject::connect(b, &QPushButton::clicked, root, [ov, w] {
                if (ov) ov->close(w);
            });
            col->addWidget(b);
        };
        add("vaultItemPin", item.pinned ? tr2(QStringLiteral(u"أزل التثبيت"), QStringLiteral("Unpin")) : tr2(QStringLiteral(u"ثبّت"), QStringLiteral("Pin")),
            "pin", false);
        add("vaultItemExpiry",
            item.expiresOn ? tr2(QStringLiteral(u"غيّر تاريخ الانتهاء"), QStringLiteral("Change the end date"))
                           : tr2(QStringLiteral(u"أضف تاريخ الانتهاء"), QStringLiteral("Add an end date")),
            "expiry", false);
        // Offered only when there is an end date to remove; without one the entry above reads "Add
        // an end date".
        if (item.expiresOn) add("vaultItemExpiryRemove", tr2(QStringLiteral(u"أزل تاريخ الانتهاء"), QStringLiteral("Remove the end date")), "expiry-remove", false);
        add("vaultItemLinkOptions", tr2(QStringLiteral(u"رابط بمدّة أو كلمة سرّ"), QStringLiteral("Link with an end or a password")), "link", false);
        add("vaultItemRename", tr2(QStringLiteral(u"غيّر الاسم"), QStringLiteral("Rename")), "rename", false);
        add("vaultItemDelete", tr2(QStringLiteral(u"احذف"), QStringLiteral("Delete")), "delete", true);
        return root;
    };
    auto t = showAppBottomSheet(this, build, ChatAppColors::background());
    const std::optional<QVariant> v = co_await std::move(t);
    // No value means the sheet was closed without a choice.
    if (!v || !self) co_return;
    const QString w = v->toString();
    // Each word must match one passed to add() above; an unknown word does nothing. The started
    // coroutines are not awaited, and each tests item_ again for itself.
    if (w == QLatin1String("pin")) pin();
    else if (w == QLatin1String("expiry")) expiry(false);
    else if (w == QLatin1String("expiry-remove")) expiry(true);
    else if (w == QLatin1String("link")) showVaultShareSheet(this, std::nullopt, one());
    else if (w == QLatin1String("rename")) rename();
    else if (w == QLatin1String("delete")) remove();
}
