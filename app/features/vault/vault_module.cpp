/*
 * Plugs the vault into the application: it supplies provider overrides, registers the vault's
 * screens, adds a sign-out step and lists scenes that show single screens with sample data.
 * Screens are built lazily through VaultScopedPage, because a page learns its container only once
 * it is in a widget tree. The sample makers draw real pictures and PDFs and store them in the
 * in-memory vault, which answers at once, so a scene can use the new paper straight away.
 * vaultModule() hands out the one instance that ties this together.
 */
#include "app/features/vault/vault_module.h"

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_frames.h"
#include "app/core/bootstrap/scene_page.h"

#include <QEvent>
#include <QVBoxLayout>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/di/provider_scope.h"
#include "app/core/router/screen_registry.h"
#include "app/core/theme/app_theme.h"
#include "app/features/chat/presentation/home/chat_share_banner.h"
#include "app/features/vault/data/vault_pdf.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/presentation/lock/vault_lock.h"
#include "app/features/vault/presentation/lock/vault_lock_gate.h"
#include "app/features/vault/presentation/lock/vault_lock_sheet.h"
#include "app/features/vault/presentation/icons/vault_folder_icons.h"
#include "app/features/vault/presentation/screens/vault_folder_screen.h"
#include "app/features/vault/presentation/screens/vault_home_screen.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/platform/platform_providers.h"
#include "app/features/vault/presentation/add/vault_add_flow.h"
#include "app/features/vault/presentation/add/vault_batch_save.h"
#include "app/features/vault/presentation/add/vault_chat_save.h"
#include "app/features/vault/presentation/add/vault_note_screen.h"
#include "app/features/vault/presentation/item/vault_card_screen.h"
#include "app/features/vault/presentation/item/vault_item_screen.h"
#include "app/features/vault/presentation/share/vault_mark.h"
#include "app/features/vault/presentation/share/vault_share.h"
#include "app/features/vault/presentation/export/vault_export.h"
#include "app/features/vault/presentation/screens/vault_slots.h"
#include "app/features/vault/presentation/arrange/vault_arrange.h"
#include "app/features/vault/presentation/links/vault_links_screen.h"
#include "app/features/vault/presentation/picker/vault_picker_screen.h"
#include "app/features/chat/presentation/home/chat_look.h"

namespace {
// Builds its screen once it can see the container of the tree it was put into.
using VaultScopedPage = ContainerScopedPage;

// Registers a screen whose builder needs a container. The request is copied into the page, because
// the builder runs later, when the page has found its container. The page is named after the
// screen with "Page" added, so "VaultScreen" gives "VaultScreenPage".
void vaultAddScreen(ScreenRegistry& screens, const char* page,
                    std::function<QWidget*(di::ProviderContainer&, const PageRequest&)> build) {
    const QString name = QString::fromLatin1(page);
    screens.setScreen(name, [name, build](const PageRequest& request) -> QWidget* {
        return new VaultScopedPage(name + QStringLiteral("Page"),
                                   [build, request](di::ProviderContainer& c) { return build(c, request); });
    });
}

}  // namespace

// Draws a paper that really opens: a PDF with the wanted number of pages, or a single picture for
// other types, where `pages` has no effect. The first page is a coloured cover with the title and
// later ones are light with a number.
QByteArray vaultDevSampleBytes(const QString& title, const QString& contentType, int pages) {
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    const auto drawPage = [&title](QPainter& p, const QRect& r, int page) {
        p.fillRect(r, page == 0 ? QColor(0x2E, 0x5E, 0x8C) : QColor(0xF4, 0xF1, 0xEA));
        p.setPen(page == 0 ? Qt::white : QColor(0x22, 0x22, 0x22));
        QFont f = p.font();
        // Scales the text with the page: a picture 600 pixels high gets 600 / 14 = 42 pixels.
        // Below a height of 168 the floor of 12 takes over.
        f.setPixelSize(std::max(12, r.height() / 14));
        p.setFont(f);
        // Pages count from zero here, so index 0 shows the bare title and index 1 shows the title
        // followed by 2.
        p.drawText(r, Qt::AlignCenter, page == 0 ? title : title + QStringLiteral(" · ") + QString::number(page + 1));
    };
    if (contentType == QLatin1String("application/pdf")) {
        QPdfWriter pdf(&buf);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(72);
        QPainter p(&pdf);
        // A count of zero or less still gives one page.
        for (int i = 0; i < std::max(1, pages); ++i) {
            // The writer starts with a page already open, so a new one is begun only from the
            // second page on; doing it earlier would leave a blank first page.
            if (i > 0) pdf.newPage();
            // The painter's origin is already the corner inside the margins, so only the size of
            // the paint area is used. The 72 has to match the resolution set above, or the
            // rectangle would not fill the page.
            drawPage(p, QRect(QPoint(0, 0), pdf.pageLayout().paintRectPixels(72).size()), i);
        }
        // Ending the painter finishes the PDF; before that, `out` would hold an incomplete
        // document.
        p.end();
        return out;
    }
    QImage img(960, 600, QImage::Format_RGB32);
    QPainter p(&img);
    drawPage(p, img.rect(), 0);
    p.end();
    // Any type other than PNG is written as JPEG, so an unknown type gets JPEG bytes.
    img.save(&buf, contentType == QLatin1String("image/png") ? "PNG" : "JPEG");
    return out;
}

namespace {

// A few papers so the dev vault has something to show, move and delete.
// Its lock settings live in the given store, when there is one, so they outlast a restart.
std::shared_ptr<VaultRepository> vaultDevSample(std::shared_ptr<ProtectedStore> store) {
    auto repo = std::make_shared<MockVaultRepository>();
    // The lock store is handed over before papers are added; it may be null when there is none.
    repo->keepLockIn(std::move(store));
    const auto add = [&repo](const QString& title, const QString& type, std::optional<QString> folder, int pages) {
        VaultNewPaper p;
        // Real pictures and PDFs, so each sample opens and draws as the user's own would.
        p.bytes = vaultDevSampleBytes(title, type, pages);
        // The page count is set only for PDFs; pictures leave it unset even though `pages` is
        // passed for them.
        if (type == QLatin1String("application/pdf")) p.pageCount = pages;
        p.contentType = type;
        p.title = title;
        p.folderId = std::move(folder);
        p.source = QStringLiteral("FILE");
        // The returned task is not awaited, so the papers go in one after another as long as the
        // repository answers at once.
        repo->addPaper(std::move(p));
    };
    // Two papers go into the personal folder and two stay outside a folder, so the sample has both
    // kinds to show and move.
    add(tr2(QStringLiteral("بطاقة الرقم القومي"), QStringLiteral("National ID card")), QStringLiteral("image/jpeg"), QStringLiteral("f-PERSONAL"), 1);
    add(tr2(QStringLiteral("جواز السفر"), QStringLiteral("Passport")), QStringLiteral("application/pdf"), QStringLiteral("f-PERSONAL"), 2);
    add(tr2(QStringLiteral("عقد الإيجار"), QStringLiteral("Rental contract")), QStringLiteral("application/pdf"), std::nullopt, 3);
    add(tr2(QStringLiteral("فاتورة الكهرباء"), QStringLiteral("Electricity bill")), QStringLiteral("image/png"), std::nullopt, 1);
    return repo;
}

// Vault pages sit inside the chat look, as in the window (so they are taken in both looks).
QWidget* vaultScenePage(QWidget* content) { return ChatLookFrame::wrap(content); }

// A link a friend shared, as its page shows: the sample repository's own page lists no papers.
class SceneSharedVault : public MockVaultRepository {
public:
    // Ignores the token and the password, so any link opens the same three papers. Everything else
    // behaves as in the mock repository it derives from.
    QCoro::Task<VaultSharedPage> openShared(QString, std::optional<QString>) override {
        VaultSharedPage p;
        p.ownerName = tr2(QStringLiteral("سارة"), QStringLiteral("Sara"));
        p.title = tr2(QStringLiteral(u"أوراق السيّارة"), QStringLiteral("Car papers"));
        const auto paper = [](const QString& title, const char* type, qint64 size, const char* id) {
            VaultSharedItem i;
            i.title = title;
            i.contentType = QString::fromLatin1(type);
            i.byteSize = size;
            i.viewUrl = QStringLiteral("mock-vault://shared/") + QString::fromLatin1(id);
            // Viewing and downloading use one address, as the sample has no separate form for
            // either.
            i.downloadUrl = i.viewUrl;
            return i;
        };
        p.items = {paper(tr2(QStringLiteral(u"رخصة السيّارة"), QStringLiteral("Car licence")), "application/pdf", 248000, "s-1"),
                   paper(tr2(QStringLiteral(u"وثيقة التأمين"), QStringLiteral("Insurance policy")), "application/pdf", 412000, "s-2"),
                   paper(tr2(QStringLiteral(u"صورة العدّاد"), QStringLiteral("Odometer photo")), "image/jpeg", 1830000, "s-3")};
        co_return p;
    }
};

// --- papers in and out: scenes ---
QByteArray vaultIoSamplePicture() {
    QImage img(640, 400, QImage::Format_RGB32);
    img.fill(QColor(0x2E, 0x5E, 0x8C));
    QPainter p(&img);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(40);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, tr2(QStringLiteral(u"بطاقة الرقم القومي"), QStringLiteral("National ID card")));
    // The painter has to let go of the image before it is saved.
    p.end();
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

// Carries the result of adding a paper to a caller that is not a coroutine. The slot is shared, so
// writing to it stays valid even if the caller has already returned.
QCoro::Task<> vaultIoAddInto(std::shared_ptr<VaultRepository> repo, VaultNewPaper paper,
                             std::shared_ptr<std::optional<VaultItem>> out) {
    auto t = repo->addPaper(std::move(paper));
    *out = co_await std::move(t);
}

// The sample picture as a paper of the scene's vault, under the id that vault gave it.
VaultItem vaultIoSampleItem(di::ProviderContainer& c) {
    VaultNewPaper p;
    p.bytes = vaultIoSamplePicture();
    p.contentType = QStringLiteral("image/png");
    p.title = tr2(QStringLiteral(u"البطاقة"), QStringLiteral("The card"));
    p.source = QStringLiteral("GALLERY");
    // A stand-alone copy of the same paper, used when the repository has not answered by the time
    // of the return below.
    VaultItem item;
    item.id = QStringLiteral("i-1");
    item.title = p.title;
    item.contentType = p.contentType;
    item.source = p.source;
    // The size has to be taken here, because the paper and its bytes are moved away in the call
    // that follows.
    item.byteSize = p.bytes.size();
    auto added = std::make_shared<std::optional<VaultItem>>();
    vaultIoAddInto(c.read(vaultRepositoryProvider), std::move(p), added);  // the in-memory vault answers at once
    // The stored paper is preferred, since its id is one the repository can look up.
    return added->value_or(item);
}

// Vault pages of the chat look: its background under the page.
QWidget* vaultIoChatPage(QWidget* content) { return ChatLookFrame::wrap(content); }

// With `named` false the draft has an empty name, which lets a scene show a paper the user has not
// named yet. The other fields are the same in both cases.
VaultDraft vaultIoSampleDraft(bool named) {
    VaultDraft d;
    d.bytes = vaultIoSamplePicture();
    d.contentType = QStringLiteral("image/png");
    d.name = named ? tr2(QStringLiteral(u"رخصة السيّارة"), QStringLiteral("Car licence")) : QString();
    d.source = QStringLiteral("FILE");
    return d;
}

QWidget* vaultIoSheetScene(QWidget* content) { return new AppSheetPanel(content, ChatAppColors::background(), 24); }

// --- PDFs, pictures and the lock sheet: scenes ---
QByteArray vaultPdfSample(int pages) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    w.setPageSize(QPageSize(QPageSize::A5));
    w.setResolution(72);
    QPainter p(&w);
    for (int i = 0; i < pages; ++i) {
        // Skips index 0, whose page the writer has already opened.
        if (i) w.newPage();
        p.fillRect(QRect(30, 30, 360, 60), QColor(0x2E, 0x5E, 0x8C));
        p.setPen(Qt::black);
        // Fourteen lines, 24 units apart, run from 130 down to 130 + 13 * 24 = 442, which stays
        // inside an A5 page of about 595 points. The index is raised by one so that the clauses
        // count from 1 to 14.
        for (int line = 0; line < 14; ++line) p.drawText(30, 130 + line * 24, tr2(QStringLiteral(u"عقد إيجار — البند %1"), QStringLiteral(u"Rental contract — clause %1")).arg(line + 1));
    }
    p.end();
    return bytes;
}

// Stores a PDF paper and returns it as the repository made it. The default arguments are evaluated
// at each call, so the title follows the language in use at that moment. Other bytes can be passed
// to show how a broken file looks.
VaultItem vaultPdfSampleItem(di::ProviderContainer& c, QByteArray bytes = vaultPdfSample(3),
                             QString title = tr2(QStringLiteral(u"عقد الإيجار"), QStringLiteral("Rental contract"))) {
    VaultNewPaper p;
    p.bytes = std::move(bytes);
    p.contentType = QStringLiteral("application/pdf");
    p.title = std::move(title);
    p.source = QStringLiteral("FILE");
    // The in-memory vault answers at once, so the new paper (and its id) is there on return.
    VaultItem item;
    // A small coroutine that waits for the task on behalf of this plain function. It writes
    // through a pointer to a local, so the task has to finish before the return; that holds only
    // for a repository that answers at once. It captures nothing and takes what it needs as
    // parameters, which live in the coroutine itself.
    const auto keep = [](QCoro::Task<VaultItem> t, VaultItem* out) -> QCoro::Task<void> { *out = co_await std::move(t); };
    keep(c.read(vaultRepositoryProvider)->addPaper(std::move(p)), &item);
    return item;
}

// Rebuilds the picture chooser as a plain column: a heading, then the grid with "car" as its first
// argument and an empty second one. The language is read once, so the heading and the grid agree.
QWidget* vaultPictureSheetScene() {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    const bool ar = vaultArabic();
    col->addWidget(vaultLabel(ar ? QStringLiteral(u"غيّر الصورة") : QStringLiteral("Change picture"), 17, 700, ChatAppColors::textPrimary()));
    col->addWidget(new VaultPictureGrid(QStringLiteral("car"), {}, ar));
    return vaultIoSheetScene(w);
}

// Holds no state of its own: the methods fill the lists and registries they are given, and what
// they add creates its objects later, when it is called.
class VaultModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("vault"); }

    // Swaps in the vault's own implementations for providers that the home screen, the chat and
    // the PDF code read. The sample repository is used only when the configuration asks for the
    // mock; otherwise the provider keeps its usual value.
    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        if (vaultUsesMock(config))
            out.push_back(vaultRepositoryProvider.overrideWith(
                [](di::Ref& ref) { return vaultDevSample(ref.watch(vaultDevLockStoreProvider)); }));
        // --- papers in and out: the home and folder screens' slots ---
        out.push_back(vaultAddFlowProvider.overrideWithValue(
            VaultAddFlow([](QWidget* context, std::optional<QString> folderId, std::function<void()> onAdded) {
                vaultRunAddFlow(context, folderId, onAdded);
            })));
        // --- PDF papers ---
        out.push_back(vaultPdfRasteriserProvider.overrideWith(
            [](di::Ref&) -> std::shared_ptr<VaultPdfRasteriser> { return std::make_shared<QtVaultPdfRasteriser>(); }));
        out.push_back(vaultExportAllProvider.overrideWithValue(VaultExportAll([](QWidget* context) { vaultExportAll(context); })));
        // Lets a chat thread save into the vault through the hooks interface, so the chat code
        // does not have to name VaultChatSave.
        out.push_back(chatThreadVaultHooksProvider.overrideWithValue(
            std::shared_ptr<ChatThreadVaultHooks>(std::make_shared<VaultChatSave>())));
        // Shared content saved from the chat home goes into the vault.
        out.push_back(chatShareVaultSaverProvider.overrideWith([](di::Ref&) -> ChatShareVaultSaver { return vaultSaveShared; }));
    }

    // The names given here are the keys under which the router asks for a screen, so they have to
    // match the names used there. Arguments come from the request by key, and a missing one turns
    // into an empty string.
    void registerScreens(ScreenRegistry& screens) const override {
        // A wrapper goes around another screen's widget instead of making one of its own; here the
        // child is put behind the lock.
        screens.setWrapper(QStringLiteral("VaultLockGate"),
                           [](QWidget* child, const PageRequest&) -> QWidget* { return new VaultLockGate(child); });
        vaultAddScreen(screens, "VaultScreen",
                       [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new VaultScreen(c); });
        vaultAddScreen(screens, "VaultFolderScreen", [](di::ProviderContainer& c, const PageRequest& r) -> QWidget* {
            // The folder may travel along as an extra, so that the screen has it from the start;
            // when it is absent the screen has the id alone to go by.
            return new VaultFolderScreen(c, r.arg(QStringLiteral("folderId")).toString(), r.extraAs<VaultFolder>());
        });
        // --- links, the shared page ---
        vaultAddScreen(screens, "VaultLinksScreen",
                       [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new VaultLinksScreen(c); });
        vaultAddScreen(screens, "VaultSharedScreen", [](di::ProviderContainer& c, const PageRequest& r) -> QWidget* {
            return new VaultSharedScreen(c, r.arg(QStringLiteral("token")).toString());
        });
        // --- papers in and out ---
        screens.setScreen(QStringLiteral("VaultItemScreen"), [](const PageRequest& r) -> QWidget* {
            // Read out of the request now and captured by value, so the later build does not need
            // the request. This screen skips vaultAddScreen, and its page therefore keeps the name
            // without "Page" added.
            const QString id = r.arg(QStringLiteral("itemId")).toString();
            const std::optional<VaultItem> item = r.extraAs<VaultItem>();
            return new VaultScopedPage(QStringLiteral("VaultItemScreen"),
                                         [id, item](di::ProviderContainer& c) { return new VaultItemScreen(c, id, item); });
        });
    }

    // On sign-out the cached thumbnails are wiped and the unlocked state is dropped, so the next
    // person to sign in meets neither small pictures of the old papers nor an open vault.
    void addSignOutSteps(std::vector<SignOutStep>& steps) const override {
        // Neither call is awaited; the step is a coroutine because the list expects a task.
        steps.push_back({QStringLiteral("vault thumbnails"), [](di::ProviderContainer& c) -> QCoro::Task<void> {
                             c.read(vaultThumbCacheProvider)->wipe();
                             c.read(vaultUnlockedProvider.notifier)->lock();
                             co_return;
                         }});
    }

    // Each entry has a name, a width, a height and a builder that makes the widget from a
    // container. Sheets and the snack pass 0 for the height, while pages pass a fixed one.
    // Builders prepare their data first and create the screen last, so the screen finds the data
    // on its first read.
    void addScenes(std::vector<ScreenScene>& out) const override {
        out.push_back({QStringLiteral("vault_home"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                           return vaultScenePage(new VaultScreen(c));
                       }});
        // Built as the router builds it: the chat look around the lock gate around a page that
        // makes its screen once it joins the window.
        out.push_back({QStringLiteral("vault_home_routed"), 420, 760, [](di::ProviderContainer&) -> QWidget* {
                           return ChatLookFrame::wrap(new VaultLockGate(new VaultScopedPage(QStringLiteral("VaultScreenPage"), [](di::ProviderContainer& c) {
                               return new VaultScreen(c);
                           })));
                       }});
        out.push_back({QStringLiteral("vault_folder_list"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                           return vaultScenePage(new VaultFolderScreen(c, QStringLiteral("f-PERSONAL"), std::nullopt));
                       }});
        out.push_back({QStringLiteral("vault_locked"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                           // The lock is set in the repository before the provider reloads; in the
                           // other order the gate would read the vault as it was before. The gate
                           // gets an empty widget, as the page behind it is not what this scene
                           // shows.
                           c.read(vaultRepositoryProvider)->setLock(true, QStringLiteral("WALLET_PIN"), std::nullopt);
                           c.read(vaultLockProvider.notifier)->reload();
                           return vaultScenePage(new VaultLockGate(c, new QWidget));
                       }});
        out.push_back({QStringLiteral("vault_trash"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                           // Opened over the vault's home, with its arrow back to it.
                           return pushedScenePage(vaultScenePage(new VaultTrashScreen(c, [] {})));
                       }});
        // --- arrange, the picker, links and the shared page ---
        out.push_back({QStringLiteral("vault_arrange"), 420, 720, [](di::ProviderContainer& c) -> QWidget* {
                           // Shows the papers of one folder, while the next scene passes no folder
                           // id and so arranges the top level.
                           return vaultScenePage(new VaultArrangeScreen(c, tr2(QStringLiteral(u"أوراقي"), QStringLiteral("My papers")), QStringLiteral("f-PERSONAL"), nullptr));
                       }});
        out.push_back({QStringLiteral("vault_arrange_top"), 420, 720, [](di::ProviderContainer& c) -> QWidget* {
                           return vaultScenePage(new VaultArrangeScreen(c, tr2(QStringLiteral(u"المجلّدات"), QStringLiteral("Folders")),
                                                                        std::nullopt, nullptr));
                       }});
        out.push_back({QStringLiteral("vault_picker"), 420, 720, [](di::ProviderContainer& c) -> QWidget* {
                           return vaultScenePage(new VaultPickerScreen(c, nullptr));
                       }});
        out.push_back({QStringLiteral("vault_links"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                           std::shared_ptr<VaultRepository> repo = c.read(vaultRepositoryProvider);
                           // The two links cover both forms: one for a single paper with no end
                           // and no password, and one for a folder that lasts 7 days and has a
                           // password. They are made before the screen, so its list is not empty.
                           repo->createShare(QStringList{QStringLiteral("i-1")}, std::nullopt, std::nullopt, std::nullopt);
                           repo->createShare(std::nullopt, QStringLiteral("f-PERSONAL"), 7, QStringLiteral("secret"));
                           return vaultScenePage(new VaultLinksScreen(c));
                       }});
        out.push_back({QStringLiteral("vault_shared"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                           std::vector<di::Override> shared;
                           // The override goes into an inner container made for this scene, so the
                           // other scenes keep the ordinary sample repository. The screen has to
                           // be built with `inner`; the outer container would give it the wrong
                           // one.
                           shared.push_back(vaultRepositoryProvider.overrideWithValue(
                               std::shared_ptr<VaultRepository>(std::make_shared<SceneSharedVault>())));
                           return new ScenePage(std::move(shared), [](di::ProviderContainer& inner) -> QWidget* {
                               return vaultScenePage(new VaultSharedScreen(inner, QStringLiteral("mock1qzvtrpwkmnbxsl")));
                           });
                       }});
        // --- papers in and out ---
        out.push_back({QStringLiteral("vault_add_sheet"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                           return vaultIoSheetScene(buildVaultAddSheet(nullptr));
                       }});
        out.push_back({QStringLiteral("vault_save_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           // The draft is marked as a copy of a paper already kept in another
                           // folder, so the sheet has a duplicate to report.
                           VaultDraft d = vaultIoSampleDraft(true);
                           VaultDuplicate dup;
                           dup.itemId = QStringLiteral("i-9");
                           dup.folderName = tr2(QStringLiteral(u"السيّارة"), QStringLiteral("Car"));
                           d.duplicate = dup;
                           return vaultIoSheetScene(buildVaultSaveSheet(nullptr, c, d, QStringLiteral("f-CAR")));
                       }});
        out.push_back({QStringLiteral("vault_batch_save"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                           auto model = std::make_shared<VaultBatchSave>(
                               std::vector<VaultDraft>{vaultIoSampleDraft(true), vaultIoSampleDraft(false), vaultIoSampleDraft(true)},
                               std::nullopt);
                           // Marks the second of the three rows, which is also the unnamed one, as
                           // failed, so a failed row stands between two ordinary ones.
                           model->rows()[1].state = VaultRowState::failed;
                           return vaultIoChatPage(buildVaultBatchSaveScreen(nullptr, c, model));
                       }});
        out.push_back({QStringLiteral("vault_item_image"), 420, 720, [](di::ProviderContainer& c) -> QWidget* {
                           // The item comes back with the id the repository gave it, so the screen
                           // can load the picture by that id.
                           const VaultItem item = vaultIoSampleItem(c);
                           return new VaultItemScreen(c, item.id, item);
                       }});
        out.push_back({QStringLiteral("vault_card"), 420, 720, [](di::ProviderContainer& c) -> QWidget* {
                           return new VaultCardScreen(c, {vaultIoSampleItem(c)});
                       }});
        out.push_back({QStringLiteral("vault_mark_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           // Called with no overlay, since the sheet is shown here as a plain
                           // panel.
                           return vaultIoSheetScene(buildVaultMarkSheet(nullptr, c, vaultIoSampleItem(c)));
                       }});
        out.push_back({QStringLiteral("vault_note"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                           VaultNoteArgs args;
                           args.text = tr2(QStringLiteral(u"رقم العدّاد: 445219\nيُدفع قبل يوم 10 من كلّ شهر"), QStringLiteral("Meter number: 445219\nPaid before the 10th of every month"));
                           return vaultIoChatPage(buildVaultNoteScreen(nullptr, c, args));
                       }});
        out.push_back({QStringLiteral("vault_note_link"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                           VaultNoteArgs args;
                           args.text = tr2(QStringLiteral(u"شقّة للإيجار في المعادي\nhttps://example.com/listing/4471"), QStringLiteral("Flat for rent in Maadi\nhttps://example.com/listing/4471"));
                           args.title = tr2(QStringLiteral(u"شقّة للإيجار — 3 غرف"), QStringLiteral(u"Flat for rent — 3 rooms"));
                           VaultLinkPage page;
                           page.title = args.title;
                           platform::QtImageEncoder encoder;
                           // The preview is made from the sample picture on the spot, so the scene
                           // needs no network to show a link with its picture.
                           page.picture = vaultThumb(encoder, vaultIoSamplePicture());
                           return vaultIoChatPage(buildVaultNoteScreen(nullptr, c, args, page));
                       }});
        out.push_back({QStringLiteral("vault_item_note"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                           // This note is built by hand and is not added to the repository. The
                           // screen gets it as the ready item, with the full text already in it.
                           VaultItem note;
                           note.id = QStringLiteral("n-1");
                           note.title = tr2(QStringLiteral(u"رقم العدّاد"), QStringLiteral("Meter number"));
                           note.contentType = QStringLiteral("text/plain");
                           note.source = QStringLiteral("NOTE");
                           note.note = tr2(QStringLiteral(u"رقم العدّاد: 445219\nيُدفع قبل يوم 10 من كلّ شهر"), QStringLiteral("Meter number: 445219\nPaid before the 10th of every month"));
                           return new VaultItemScreen(c, note.id, note);
                       }});
        out.push_back({QStringLiteral("vault_export_done"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                           return vaultScenePage(buildAppSnack(vaultExportSavedText(12)));
                       }});
        // --- PDFs, pictures and the lock sheet ---
        out.push_back({QStringLiteral("vault_item_pdf"), 420, 720, [](di::ProviderContainer& c) -> QWidget* {
                           const VaultItem item = vaultPdfSampleItem(c);
                           auto* screen = new VaultItemScreen(c, item.id, item);
                           // Given its final size before the wait, so that the pages are laid out
                           // for the width they will be shown at.
                           screen->resize(420, 720);
                           // The pages come one per turn: let them arrive before the picture is taken.
                           QElapsedTimer waited;
                           waited.start();
                           // The sample has three pages, and the wait ends as soon as two page
                           // widgets exist. It runs the event loop in slices of up to 20 ms,
                           // because the pages arrive through it, and gives up after 20 seconds so
                           // that a failure cannot hang the scene.
                           while (screen->findChildren<QWidget*>(QStringLiteral("vaultPdfPage")).size() < 2 && waited.elapsed() < 20000)
                               QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                           return screen;
                       }});
        // A paper typed as PDF whose bytes are none: "Open the file" in place of the pages.
        out.push_back({QStringLiteral("vault_item_pdf_unreadable"), 420, 720, [](di::ProviderContainer& c) -> QWidget* {
                           const VaultItem item =
                               vaultPdfSampleItem(c, QByteArrayLiteral("<html>not a pdf</html>"), tr2(QStringLiteral(u"فاتورة الكهرباء"), QStringLiteral("Electricity bill")));
                           auto* screen = new VaultItemScreen(c, item.id, item);
                           screen->resize(420, 720);
                           QElapsedTimer waited;
                           waited.start();
                           // Waits for the button that replaces the pages, since the bytes are
                           // found to be unreadable only after loading has begun. The same limit
                           // of 20 seconds applies.
                           while (!screen->findChild<QWidget*>(QStringLiteral("vaultOpenFile")) && waited.elapsed() < 20000)
                               QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                           return screen;
                       }});
        out.push_back({QStringLiteral("vault_new_folder"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                           auto* sheet = new VaultNewFolderSheet(vaultArabic(), {});
                           // Filled in beforehand, so the sheet appears as it does once a name has
                           // been typed.
                           sheet->nameField()->setText(vaultArabic() ? QStringLiteral(u"فواتير البيت") : QStringLiteral("Home bills"));
                           return vaultIoSheetScene(sheet);
                       }});
        out.push_back({QStringLiteral("vault_picture_sheet"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                           return vaultPictureSheetScene();
                       }});
        out.push_back({QStringLiteral("vault_lock_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           // A PIN of the vault's own is set first and the provider reloaded after
                           // it, so the sheet opens on a vault that is already locked and shows
                           // the choices for that case.
                           c.read(vaultRepositoryProvider)->setLock(true, QStringLiteral("OWN_PIN"), QStringLiteral("4321"));
                           c.read(vaultLockProvider.notifier)->reload();
                           return vaultIoSheetScene(new VaultLockSheet(c));
                       }});
        out.push_back({QStringLiteral("vault_share_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           // With no overlay the share sheet uses its own root as the guard
                           // widget, so it can be built and shown here without a modal around it.
                           return vaultIoSheetScene(buildVaultShareSheet(nullptr, c, std::nullopt, {vaultIoSampleItem(c)}));
                       }});
    }
};
}  // namespace

// The instance is created on the first call and lives until the program ends, so the returned
// reference can be kept.
const FeatureModule& vaultModule() {
    static const VaultModule module;
    return module;
}
