/*
 * Builds the sample scenes of the merchant's books: ledger tabs, reports, invoices, instalments,
 * client sheets and the brief card. Each scene opens its page in a dev world with the overrides
 * from booksSceneOverrides, which fix the active workspace, the reports repository and the ledger
 * tab. Sheets are laid over a plain page by booksSceneSheet. The two repository classes here
 * supply data for states the screens must be able to show, such as a refused export or an unknown
 * invoice status.
 */
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/books/merchant_books_scenes.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/bootstrap/scene_page.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_world.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/data/merchant_reports_repository.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/presentation/brief_card.h"
#include "app/features/merchant/books/presentation/client_sheet.h"
#include "app/features/merchant/books/presentation/invoice_sheets.h"
#include "app/features/merchant/books/presentation/new_plan_sheet.h"
#include "app/features/merchant/books/presentation/plan_screen.h"
#include "app/features/merchant/books/presentation/invoices_screen.h"
#include "app/features/merchant/books/presentation/ledger_entry_detail.h"
#include "app/features/merchant/books/presentation/ledger_providers.h"
#include "app/features/merchant/books/presentation/ledger_screen.h"
#include "app/features/merchant/books/presentation/reports_screen.h"
#include "app/features/workspaces/workspaces_scenes.h"

namespace {

// The trust level of the person's own store, as its book counts it (their deals, their one
// verification level), and an export the server refuses.
class BooksSceneReports : public MerchantReportsRepository {
public:
    BooksSceneReports(std::shared_ptr<MerchantRepository> books, std::shared_ptr<SampleWorld> world)
        : books_(std::move(books)), world_(std::move(world)) {}
    // Derives the level from the store's own stats, so the reports page agrees with the ledger's
    // figures. A missing rating becomes 0.
    QCoro::Task<TrustLevel> fetchTrustLevel() override {
        auto statsTask = books_->fetchStats();
        const MerchantStats stats = co_await std::move(statsTask);
        TrustLevel t;
        t.trustLevel = stats.merchantLevel;
        t.completedTrades = stats.completedTrades;
        t.avgRating = stats.avgRating.value_or(0.0);
        // A percentage, not a fraction: 3 disputed of 40 trades gives 7.5. A store without trades
        // gets 0 instead of a division by zero.
        t.disputeRatePct = stats.totalTrades > 0 ? 100.0 * double(stats.disputedTrades) / double(stats.totalTrades) : 0.0;
        // The sample world decides when there is one. Without it the level can only be 1 or 0,
        // taken from the verified flag of the stats.
        t.kycLevel = world_ ? world_->me().kycLevel : (stats.isVerified ? 1 : 0);
        t.dataVerified = world_ ? world_->verified() : stats.isVerified;
        co_return t;
    }
    QCoro::Task<CampaignResults> fetchCampaignResults(QString) override { co_return CampaignResults{}; }
    QCoro::Task<QString> exportTradesCsv() override {
        throw MerchantDataException(QStringLiteral("unavailable"));
        // Never reached, but it makes this function a coroutine. The exception above is therefore
        // stored in the task and thrown where the task is awaited, as with a failing request, and
        // not at the call itself.
        co_return QString();
    }

private:
    std::shared_ptr<MerchantRepository> books_;
    std::shared_ptr<SampleWorld> world_;
};

// Every invoice status once, and a code the screen does not know.
class BooksSceneCollect : public MockMerchantCollectRepository {
public:
    QCoro::Task<std::vector<MerchantInvoice>> fetchInvoices() override {
        std::vector<MerchantInvoice> out = sampleInvoices();
        const char* statuses[] = {"VIEWED", "PAID", "CANCELLED", "EXPIRED", "SEND_FAILED", "UNDER_REVIEW", "ON_HOLD"};
        // The added invoices are numbered from 3, so the seven statuses give inv-3 (VIEWED) to
        // inv-9 (ON_HOLD).
        int n = 3;
        for (const char* status : statuses) {
            // A copy, not a reference: the push_back below may move the vector's storage. The
            // sample list must hold at least one invoice to copy from.
            MerchantInvoice i = out.front();
            i.id = QStringLiteral("inv-") + QString::number(n++);
            i.status = QString::fromLatin1(status);
            // What a merchant would write; the status shows on its own line.
            i.description = tr2(QStringLiteral("فاتورة طلبية رقم %1"), QStringLiteral("Order invoice no. %1")).arg(n - 1);
            // n has already moved on, so an odd n means an even invoice number: inv-4, inv-6 and
            // inv-8 have no buyer name, which shows the row in both forms.
            if (n % 2) i.buyerName.reset();
            out.push_back(i);
        }
        co_return out;
    }
};

// Makes a fresh list on each call, so one scene's store and tab choice are not shared with
// another. The tab numbers used below are 0 for profit, 1 for movements and 2 for credit.
std::vector<di::Override> booksSceneOverrides(int tab) {
    std::vector<di::Override> o;
    o.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
    o.push_back(sceneActiveWorkspace(QStringLiteral("MERCHANT")));
    // Both sources are watched through ref, so the reports read the same books and sample world as
    // the rest of the scene's container.
    o.push_back(merchantReportsRepositoryProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<MerchantReportsRepository> {
        return std::make_shared<BooksSceneReports>(ref.watch(merchantRepositoryProvider), ref.watch(sampleWorldProvider));
    }));
    o.push_back(ledgerTabProvider.notifier.overrideWith([tab](di::Ref&) { return std::make_shared<BooksChoice<int>>(tab); }));
    return o;
}

// Only describes the scene: the overrides and the page are made when the scene's builder runs. The
// tab and the build function are captured by copy because they must outlive this call. The width
// is fixed at 420.
ScreenScene booksScene(const char* name, int height, int tab, std::function<QWidget*(di::ProviderContainer&)> build) {
    return ScreenScene{QString::fromLatin1(name), 420, height,
                       [tab, build](di::ProviderContainer&) -> QWidget* { return ScenePage::inDevWorld(booksSceneOverrides(tab), build); }};
}

// The palette is read at the moment the sheet is built, so the page behind it takes the colours in
// force then.
QWidget* booksSceneSheet(QWidget* content) { return sceneSheetOverPage(content, QColor::fromRgba(AppColors::palette().surface)); }

}  // namespace

void addMerchantBooksScenes(std::vector<ScreenScene>& out) {
    out.push_back(booksScene("merchant_ledger_profit", 1500, 0, [](di::ProviderContainer& c) { return makeMerchantLedgerScreen(c); }));
    out.push_back(booksScene("merchant_ledger_movements", 860, 1, [](di::ProviderContainer& c) { return makeMerchantLedgerScreen(c); }));
    out.push_back(booksScene("merchant_ledger_credit", 900, 2, [](di::ProviderContainer& c) { return makeMerchantLedgerScreen(c); }));
    out.push_back(booksScene("merchant_ledger_entry", 520, 1, [](di::ProviderContainer&) {
        // Shows the first entry of the first sample day, so the sample ledger must begin with a
        // day that has entries.
        return booksSceneSheet(makeLedgerEntryDetail(MockMerchantRepository::sampleLedger().days.front().entries.front()));
    }));
    out.push_back(booksScene("merchant_reports", 760, 0, [](di::ProviderContainer& c) { return makeMerchantReportsScreen(c); }));
    // Written out instead of using booksScene because it needs one more override: the collect
    // repository that lists the additional statuses. The other invoice scenes keep the shared set.
    out.push_back(ScreenScene{QStringLiteral("merchant_invoices"), 420, 1500, [](di::ProviderContainer&) -> QWidget* {
        std::vector<di::Override> o = booksSceneOverrides(0);
        o.push_back(merchantCollectRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantCollectRepository>(std::make_shared<BooksSceneCollect>())));
        return ScenePage::inDevWorld(std::move(o), [](di::ProviderContainer& c) { return makeMerchantInvoicesScreen(c); });
    }});
    out.push_back(booksScene("merchant_invoice_create", 620, 0, [](di::ProviderContainer& c) {
        return booksSceneSheet(new CollectCreateInvoiceSheet(c, nullptr));
    }));
    out.push_back(booksScene("merchant_invoice_send", 480, 0, [](di::ProviderContainer& c) {
        return booksSceneSheet(new CollectSendInvoiceSheet(c, MockMerchantCollectRepository::sampleInvoices().front(), nullptr));
    }));
    out.push_back(booksScene("merchant_instalment_plan", 980, 2, [](di::ProviderContainer& c) { return makeInstalmentPlanScreen(c, QStringLiteral("plan1")); }));
    out.push_back(booksScene("merchant_instalment_collect", 760, 2, [](di::ProviderContainer& c) {
        QWidget* page = makeInstalmentPlanScreen(c, QStringLiteral("plan1"));
        // The question, asked over the page once it is shown.
        QTimer::singleShot(0, page, [page] {
            if (auto* b = page->findChild<QPushButton*>(QStringLiteral("collect_inst3"))) b->click();
        });
        return page;
    }));
    out.push_back(booksScene("merchant_instalment_remind", 420, 2, [](di::ProviderContainer& c) {
        // Index 2 is the third instalment, so the sample plan needs at least three rows.
        return booksSceneSheet(new InstalmentRemindSheet(c, QStringLiteral("plan1"), MockMerchantCollectRepository::samplePlan().schedule[2], nullptr));
    }));
    out.push_back(booksScene("merchant_new_plan", 860, 2, [](di::ProviderContainer& c) { return booksSceneSheet(new CollectNewPlanSheet(c, nullptr)); }));
    out.push_back(booksScene("merchant_client_sheet", 1100, 2, [](di::ProviderContainer& c) {
        // This client is named by both user id and phone, while the note scene below uses the id
        // alone, a form ClientKey also allows.
        return booksSceneSheet(new CollectClientSheet(c, ClientKey{QStringLiteral("user-karim"), QStringLiteral("01012345678")}, tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil"))));
    }));
    out.push_back(booksScene("merchant_client_note", 420, 2, [](di::ProviderContainer& c) {
        return booksSceneSheet(new CollectNoteSheet(c, ClientKey{QStringLiteral("user-karim"), std::nullopt}, nullptr));
    }));
    out.push_back(booksScene("merchant_client_new_label", 420, 2, [](di::ProviderContainer& c) { return booksSceneSheet(new CollectNewLabelSheet(c, nullptr)); }));
    out.push_back(booksScene("merchant_brief_card", 260, 0, [](di::ProviderContainer& c) {
        auto* w = new QWidget;
        auto* col = new QVBoxLayout(w);
        col->setContentsMargins(16, 16, 16, 16);
        col->addWidget(makeMerchantBriefCard(c));
        // The stretch takes up the spare height, so the card stays at the top.
        col->addStretch();
        return w;
    }));
}
