#include "app/features/reels/upload/clip_product_link.h"

#include "app/core/l10n/runtime_localizations.h"

QString linkProductDetourRoute(LinkProductDetour detour) {
    return detour == LinkProductDetour::addMerchant ? QStringLiteral("/domains/catalog") : QStringLiteral("/workspaces/merchant/products");
}

QCoro::Task<LinkProductsData> loadLinkProducts(std::shared_ptr<MerchantStoreRepository> store) {
    LinkProductsData out;
    auto profileTask = store->fetchStoreProfile();
    const std::optional<StoreProfile> profile = co_await std::move(profileTask);
    if (!profile) co_return out;
    out.merchant = true;
    auto productsTask = store->fetchProducts();
    std::vector<MerchantProduct> all = co_await std::move(productsTask);
    for (MerchantProduct& p : all)
        if (p.isActive) out.products.push_back(std::move(p));
    co_return out;
}

namespace clip_link {
QString dealLabel() { return tr2(QStringLiteral("اشترِ الآن"), QStringLiteral("Buy now")); }
QString linkedText() {
    return tr2(QStringLiteral("صار المنتج وزرّ «ابدأ صفقة» داخل المقطع"), QStringLiteral("The product and «Start a deal» are now in the clip"));
}
QString removedText() { return tr2(QStringLiteral("أُزيل المنتج من المقطع"), QStringLiteral("The product was removed from the clip")); }
QString failedText() { return tr2(QStringLiteral("تعذّر ذلك الآن. حاول مرّة أخرى."), QStringLiteral("That did not work right now. Try again.")); }
QString remadeText() {
    return tr2(QStringLiteral("صُنع المقطع من جديد. يظهر الشكل الجديد بعد دقائق."),
               QStringLiteral("The clip was remade. The new look shows within minutes."));
}
QString loadFailedText() {
    return tr2(QStringLiteral("تعذّر جلب بيانات المتجر. حاول مرة أخرى."), QStringLiteral("Could not load your store data. Try again."));
}
}  // namespace clip_link

QCoro::Task<std::optional<LinkProductChoice>> showLinkProductSheet(std::shared_ptr<ClipProductLinkUi> ui,
                                                                   std::optional<QString> linkedProductId) {
    for (int shownTimes = 0; shownTimes < 2 && ui->shown(); ++shownTimes) {
        auto sheet = ui->openLinkSheet(linkedProductId);
        const LinkProductSheetAnswer answer = co_await std::move(sheet);
        if (const auto* choice = std::get_if<LinkProductChoice>(&answer)) co_return *choice;
        const auto* detour = std::get_if<LinkProductDetour>(&answer);
        if (!detour) co_return std::nullopt;
        // A member who adds the domain or a product comes back to a sheet that shows it.
        auto away = ui->detour(linkProductDetourRoute(*detour));
        co_await std::move(away);
    }
    co_return std::nullopt;
}

QCoro::Task<> linkMyClipProduct(std::shared_ptr<ClipProductLinkUi> ui, std::shared_ptr<MerchantStoreRepository> store,
                                ClipProductRef clip, bool remove) {
    try {
        std::optional<MerchantProduct> product;
        if (!remove) {
            auto sheet = showLinkProductSheet(ui, clip.linkedProductId);
            const std::optional<LinkProductChoice> choice = co_await std::move(sheet);
            if (!choice) co_return;
            if (choice->remove) remove = true;
            else if (choice->product) product = choice->product;
            else co_return;
        }
        if (product) {
            auto write = store->setUserReelDeal(QStringLiteral("DEAL_TEMPLATE"), clip.reelId, product->id, clip_link::dealLabel());
            co_await std::move(write);
        } else {
            auto write = store->setUserReelDeal(QStringLiteral("NONE"), clip.reelId, std::nullopt, std::nullopt);
            co_await std::move(write);
        }
        ui->clipChanged(clip.reelId);
        if (ui->shown()) ui->message(product ? clip_link::linkedText() : clip_link::removedText());
    } catch (...) {
        if (ui->shown()) ui->message(clip_link::failedText());
    }
}

QCoro::Task<> remakeMyClip(std::shared_ptr<ClipProductLinkUi> ui, ClipProductRef clip) {
    if (!clip.linkedProductId || clip.linkedProductId->isEmpty()) co_return;
    std::optional<QString> made;
    try {
        auto sheet = ui->openStyleSheet(*clip.linkedProductId, clip.reelId);
        made = co_await std::move(sheet);
    } catch (...) {
        co_return;  // the style sheet reports its own failures
    }
    if (!made) co_return;
    ui->clipChanged(clip.reelId);
    if (ui->shown()) ui->message(clip_link::remadeText());
}
