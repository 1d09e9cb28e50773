#include "app/features/vault/presentation/add/vault_note_screen.h"
#include "app/features/chat/presentation/home/chat_look.h"

#include "app/features/vault/presentation/add/vault_link_web.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include "app/core/widgets/leave_guard.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_folder_combo.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/core/loader/on_demand_library.h"
#include "app/platform/platform_providers.h"

QString vaultNoteTitleFrom(const QString& text) {
    const QString t = text.trimmed();
    const int nl = t.indexOf(QLatin1Char('\n'));
    const QString first = (nl < 0 ? t : t.left(nl)).trimmed();
    if (first.size() <= 60) return first;
    return first.left(57) + QChar(0x2026);
}

std::optional<QString> vaultFirstLink(const QString& text) {
    static const QRegularExpression link(QStringLiteral("https?://[^\\s<>\"]+"));
    const auto m = link.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(0);
}

QString vaultUnescape(QString text) {
    return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
}

std::optional<QString> vaultMeta(const QString& html, const QString& key) {
    const QString k = QRegularExpression::escape(key);
    const QRegularExpression a(QStringLiteral("<meta[^>]+(?:property|name)=[\"']") + k +
                                   QStringLiteral("[\"'][^>]*content=[\"']([^\"']+)"),
                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression b(QStringLiteral("<meta[^>]+content=[\"']([^\"']+)[\"'][^>]*(?:property|name)=[\"']") + k +
                                   QStringLiteral("[\"']"),
                               QRegularExpression::CaseInsensitiveOption);
    auto m = a.match(html);
    if (!m.hasMatch()) m = b.match(html);
    if (!m.hasMatch()) return std::nullopt;
    const QString v = m.captured(1).trimmed();
    if (v.isEmpty()) return std::nullopt;
    return vaultUnescape(v);
}

VaultLinkWeb& vaultLinkWeb() {
    using Factory = VaultLinkWeb*();
    static VaultLinkWeb* const web =
        loader::onDemandFunction<Factory>(loader::OnDemandLibrary::network, "appNetworkVaultLinkWeb")();
    return *web;
}

QCoro::Task<bool> vaultLinkAllowed(QUrl url, VaultLinkRules rules) {
    auto allowed = vaultLinkWeb().allowed(std::move(url), rules);
    co_return co_await std::move(allowed);
}

namespace {
QCoro::Task<QByteArray> vaultNoteGet(QUrl url, VaultLinkRules rules, bool ranged, qint64 cap) {
    return vaultLinkWeb().get(std::move(url), rules, ranged, cap);
}
}  // namespace

QCoro::Task<std::optional<VaultLinkPage>> vaultReadLink(QString url, VaultLinkRules rules) {
    QString html;
    try {
        auto t = vaultNoteGet(QUrl(url), rules, true, 400000);
        const QByteArray bytes = co_await std::move(t);
        auto decode = QStringDecoder(QStringDecoder::Utf8);
        html = decode(bytes);
    } catch (...) {
        co_return std::nullopt;
    }
    std::optional<QString> title = vaultMeta(html, QStringLiteral("og:title"));
    if (!title) {
        static const QRegularExpression t(QStringLiteral("<title[^>]*>([^<]{1,200})</title>"), QRegularExpression::CaseInsensitiveOption);
        const auto m = t.match(html);
        if (m.hasMatch()) title = m.captured(1).trimmed();
    }
    VaultLinkPage page;
    if (title) page.title = vaultUnescape(*title);
    if (const auto image = vaultMeta(html, QStringLiteral("og:image"))) {
        try {
            auto t = vaultNoteGet(QUrl(url).resolved(QUrl(*image)), rules, false, 8388608);
            const QByteArray pic = co_await std::move(t);
            if (!pic.isEmpty() && pic.size() < 8388608) {
                platform::QtImageEncoder encoder;
                page.picture = vaultThumb(encoder, pic);
            }
        } catch (...) {
        }
    }
    co_return page;
}

// --- the editor ---

namespace {
struct VaultNoteState {
    VaultNoteArgs args;
    bool editing = false;
    bool titleTyped = false;
    bool saving = false;
    bool settingTitle = false;
    bool askingToLeave = false;
    QString openedTitle;
    QString openedText;
    std::optional<QString> link;
    std::optional<VaultLinkPage> page;
    bool reading = false;
    QPointer<QLineEdit> title;
    QPointer<QPlainTextEdit> text;
    QPointer<QComboBox> folder;
    QPointer<QPushButton> save;
    QPointer<QWidget> card;
    QPointer<QLabel> cardPicture;
    QPointer<QLabel> cardText;
    void refresh() {
        if (!save) return;
        save->setEnabled(!saving && !text->toPlainText().trimmed().isEmpty());
        save->setText(saving ? QStringLiteral(u"…") : tr2(QStringLiteral(u"احفظ"), QStringLiteral("Save")));
        card->setVisible(link && (reading || page));
        if (link) {
            const QString shown = page && page->title ? *page->title : *link;
            cardText->setText(reading ? QStringLiteral(u"… ") + shown : shown);
            // The page's picture beside its title, not in its place.
            QPixmap px;
            const bool pictured = page && page->picture && px.loadFromData(*page->picture);
            if (pictured) cardPicture->setPixmap(px.scaled(56, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            cardPicture->setVisible(pictured);
        }
    }
    void setTitle(const QString& t) {
        settingTitle = true;
        title->setText(t);
        settingTitle = false;
    }
};

QCoro::Task<void> vaultNoteRead(std::shared_ptr<VaultNoteState> st, QString link) {
    st->reading = true;
    st->refresh();
    auto t = vaultReadLink(link);
    const std::optional<VaultLinkPage> page = co_await std::move(t);
    if (!st->title || st->link != link) co_return;
    st->reading = false;
    st->page = page;
    if (!st->titleTyped && page && page->title && !page->title->isEmpty()) st->setTitle(page->title->left(120));
    st->refresh();
}

void vaultNoteOnText(const std::shared_ptr<VaultNoteState>& st) {
    const QString text = st->text->toPlainText();
    const std::optional<QString> link = vaultFirstLink(text);
    if (!st->titleTyped && !st->editing) {
        const QString t = vaultNoteTitleFrom(text);
        if (st->title->text() != t && !link) st->setTitle(t);
    }
    if (link != st->link) {
        st->link = link;
        st->page.reset();
        if (link && !st->editing) vaultNoteRead(st, *link);
    }
    st->refresh();
}

QCoro::Task<void> vaultNoteSave(QPointer<VaultFullPage> page, std::shared_ptr<VaultNoteState> st, di::ProviderContainer* c) {
    if (st->saving || !st->text) co_return;
    const QString text = st->text->toPlainText();
    if (text.trimmed().isEmpty()) co_return;
    st->saving = true;
    st->refresh();
    auto repo = c->read(vaultRepositoryProvider);
    QString title = st->title->text().trimmed();
    if (title.isEmpty()) title = vaultNoteTitleFrom(text);
    try {
        if (st->editing) {
            auto t = repo->updateNote(st->args.item->id, text);
            co_await std::move(t);
            if (title != st->args.item->title) {
                auto r = repo->renameItem(st->args.item->id, title);
                co_await std::move(r);
            }
        } else {
            VaultNewPaper p;
            p.bytes = text.toUtf8();
            p.contentType = QStringLiteral("text/plain");
            p.folderId = st->folder ? vaultComboFolder(st->folder) : st->args.folderId;
            p.source = st->args.source;
            if (st->page && st->page->picture) p.thumbJpeg = *st->page->picture;
            p.title = title;
            p.noteText = text;
            auto t = repo->addPaper(std::move(p));
            co_await std::move(t);
        }
    } catch (...) {
        if (!page) co_return;
        st->saving = false;
        st->refresh();
        vaultFail(page, std::current_exception());
        co_return;
    }
    c->read(vaultChangedProvider)->bump();
    if (page) page->close(true);
}
}  // namespace

QWidget* buildVaultNoteScreen(VaultFullPage* page, di::ProviderContainer& container, VaultNoteArgs args,
                              std::optional<VaultLinkPage> known) {
    auto st = std::make_shared<VaultNoteState>();
    st->args = args;
    st->editing = args.item.has_value();
    if (known) {
        // Already read: the text's link is not fetched again.
        st->link = vaultFirstLink(args.text);
        st->page = known;
    }
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("vaultNoteScreen"));
    auto* col = new QVBoxLayout(root);
    col->setContentsMargins(16, 12, 16, 16);
    auto* bar = new QHBoxLayout;
    auto* close = vault_ui::closeButton();
    bar->addWidget(close);
    bar->addWidget(vault_ui::label(st->editing ? tr2(QStringLiteral(u"عدّل الملاحظة"), QStringLiteral("Edit note"))
                                               : tr2(QStringLiteral(u"ملاحظة جديدة"), QStringLiteral("New note")),
                                   17, 700, ChatAppColors::textPrimary()),
                   1);
    col->addLayout(bar);
    col->addWidget(vault_ui::label(tr2(QStringLiteral(u"اسم الورقة"), QStringLiteral("Name")), 13, 600, ChatAppColors::textSecondary()));
    const QString initialTitle = st->editing ? args.item->title : args.title;
    auto* title = new QLineEdit(initialTitle);
    title->setObjectName(QStringLiteral("vaultNoteTitle"));
    title->setAccessibleName(tr2(QStringLiteral(u"اسم الورقة"), QStringLiteral("Name")));
    title->setMaxLength(120);
    vault_ui::styleField(title);
    st->title = title;
    col->addWidget(title);
    auto* paste = new QPushButton(tr2(QStringLiteral(u"الصق ما نسخته"), QStringLiteral("Paste what you copied")));
    paste->setObjectName(QStringLiteral("vaultNotePaste"));
    vault_ui::styleButton(paste, false);
    col->addWidget(paste);
    const QString initialText =
        st->editing ? args.item->note.value_or(args.item->notePreview.value_or(QString())) : args.text;
    auto* text = new QPlainTextEdit(initialText);
    text->setObjectName(QStringLiteral("vaultNoteText"));
    alignWithReading(text);
    text->setPlaceholderText(tr2(QStringLiteral(u"اكتب هنا أو الصق ما نسخته…"), QStringLiteral(u"Write here or paste what you copied…")));
    vault_ui::styleField(text);
    text->setMinimumHeight(8 * text->fontMetrics().lineSpacing());
    st->text = text;
    col->addWidget(text, 1);
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("vaultNoteLinkCard"));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(0, 4, 0, 4);
    auto* cardPicture = new QLabel;
    cardPicture->setObjectName(QStringLiteral("vaultNoteLinkPicture"));
    cardPicture->setFixedSize(56, 56);
    cardPicture->setAlignment(Qt::AlignCenter);
    cardRow->addWidget(cardPicture);
    auto* cardText = new QLabel;
    cardText->setObjectName(QStringLiteral("vaultNoteLinkTitle"));
    cardText->setWordWrap(true);
    followChatLook(cardText, [cardText] { cardText->setStyleSheet(QStringLiteral("color:%1;").arg(ChatAppColors::textPrimary().name())); });
    cardRow->addWidget(cardText, 1);
    st->card = card;
    st->cardPicture = cardPicture;
    st->cardText = cardText;
    col->addWidget(card);
    if (!st->editing) {
        col->addWidget(vault_ui::label(tr2(QStringLiteral(u"في أيّ مجلّد؟"), QStringLiteral("Which folder?")), 13, 600,
                                       ChatAppColors::textSecondary()));
        auto* folder = vaultFolderCombo({}, args.folderId);
        st->folder = folder;
        col->addWidget(folder);
        vaultFillFolderCombo(folder, container.read(vaultRepositoryProvider), args.folderId);
    }
    auto* save = new QPushButton;
    save->setObjectName(QStringLiteral("vaultNoteSave"));
    vault_ui::styleButton(save, true);
    st->save = save;
    col->addWidget(save);

    st->titleTyped = !initialTitle.trimmed().isEmpty();
    QPointer<VaultFullPage> pg(page);
    di::ProviderContainer* c = &container;
    QObject::connect(title, &QLineEdit::textChanged, title, [st] {
        if (!st->settingTitle) st->titleTyped = true;
    });
    QObject::connect(text, &QPlainTextEdit::textChanged, text, [st] {
        if (st->text->toPlainText().size() > 20000) st->text->setPlainText(st->text->toPlainText().left(20000));
        vaultNoteOnText(st);
    });
    QObject::connect(paste, &QPushButton::clicked, paste, [st, c] {
        st->text->insertPlainText(c->read(platform::clipboardServiceProvider)->text());
    });
    QObject::connect(save, &QPushButton::clicked, save, [pg, st, c] { vaultNoteSave(pg, st, c); });
    st->openedTitle = initialTitle;
    st->openedText = initialText;
    // What was typed is not thrown away by Esc or the close mark without asking.
    if (page)
        page->setBackAllowed([pg, st] {
            const bool changed = st->title && st->text &&
                                 (st->title->text().trimmed() != st->openedTitle.trimmed() ||
                                  st->text->toPlainText().trimmed() != st->openedText.trimmed());
            if (!changed || st->saving) return !st->saving;
            if (!st->askingToLeave) {
                st->askingToLeave = true;
                auto t = [](QPointer<VaultFullPage> pg, std::shared_ptr<VaultNoteState> st) -> QCoro::Task<> {
                    const bool leave = co_await leave_guard::askToDiscard(pg);
                    st->askingToLeave = false;
                    if (leave && pg) pg->dismiss();
                }(pg, st);
                Q_UNUSED(t);
            }
            return false;
        });
    QObject::connect(close, &QPushButton::clicked, close, [pg] {
        if (pg) pg->back();
    });
    vaultNoteOnText(st);
    if (!st->editing && initialText.isEmpty()) QTimer::singleShot(0, text, [text] { text->setFocus(); });
    return root;
}

QCoro::Task<bool> openVaultNote(QWidget* context, VaultNoteArgs args) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return false;
    // The editor is no guarded screen: typing in it must not let the vault lock.
    VaultLockHold hold(*c);
    VaultFullPage* page = VaultFullPage::open(context, [c, args](VaultFullPage* p) { return buildVaultNoteScreen(p, *c, args); });
    const std::optional<QVariant> v = co_await VaultFullPage::result(page);
    co_return v && v->toBool();
}
