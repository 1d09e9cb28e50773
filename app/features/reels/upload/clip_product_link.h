#pragma once

// Putting a showroom product into one of the member's own clips, taking it out again, and
// having a clip made again in a new look. The steps live here without widgets; the screens
// around them (the studio, the reels account, the upload page) speak through
// ClipProductLinkUi. Every call goes to the merchant store repository.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "app/features/merchant/data/merchant_store_repository.h"

class QWidget;
namespace di {
class ProviderContainer;
}

struct LinkProductChoice {
    std::optional<MerchantProduct> product;
    bool remove = false;
};

// The two ways the link-a-product sheet sends the member elsewhere.
enum class LinkProductDetour { addMerchant, addProduct };
QString linkProductDetourRoute(LinkProductDetour detour);

// What the sheet shows: whether the member has a store, and its active products in the
// server's order.
struct LinkProductsData {
    bool merchant = false;
    std::vector<MerchantProduct> products;
};
QCoro::Task<LinkProductsData> loadLinkProducts(std::shared_ptr<MerchantStoreRepository> store);

// One of the member's clips, as far as the link needs it.
struct ClipProductRef {
    QString reelId;
    std::optional<QString> linkedProductId;
};

// What closing the link-a-product sheet gave: a choice, a detour, or nothing (dismissed).
using LinkProductSheetAnswer = std::variant<std::monostate, LinkProductChoice, LinkProductDetour>;

// How the flows reach the screen they started from.
class ClipProductLinkUi {
public:
    virtual ~ClipProductLinkUi() = default;
    virtual bool shown() const = 0;
    virtual QCoro::Task<LinkProductSheetAnswer> openLinkSheet(std::optional<QString> linkedProductId) = 0;
    // Pushes the in-app route and completes once the member came back from it.
    virtual QCoro::Task<> detour(QString route) = 0;
    // The id of the clip made or remade, nothing when the member closed the sheet.
    virtual QCoro::Task<std::optional<QString>> openStyleSheet(QString productId, std::optional<QString> remakeReelId) = 0;
    virtual void message(const QString& text) = 0;
    // The member's clip lists reload and an opened clip plays afresh.
    virtual void clipChanged(const QString& reelId) = 0;
};

// The sheet, reopened after each detour, at most twice in all.
QCoro::Task<std::optional<LinkProductChoice>> showLinkProductSheet(std::shared_ptr<ClipProductLinkUi> ui,
                                                                   std::optional<QString> linkedProductId);
// Never fails: a failure shows one message and changes nothing.
QCoro::Task<> linkMyClipProduct(std::shared_ptr<ClipProductLinkUi> ui, std::shared_ptr<MerchantStoreRepository> store,
                                ClipProductRef clip, bool remove = false);
// Nothing for a clip without a linked product.
QCoro::Task<> remakeMyClip(std::shared_ptr<ClipProductLinkUi> ui, ClipProductRef clip);

namespace clip_link {
// "Buy now" in the active language: the deal button's label on the clip.
QString dealLabel();
QString linkedText();
QString removedText();
QString failedText();
QString remadeText();
QString loadFailedText();
}  // namespace clip_link

// The flows' screen side over a widget and its container: bottom sheets, the router for
// detours, the snack bar and the providers the clip lists come from.
std::shared_ptr<ClipProductLinkUi> clipProductLinkUiFor(QWidget* context, di::ProviderContainer& container);

enum class ClipProductAction { link, unlink, remake };
// Runs one of the clip menu's product actions from `context`.
QCoro::Task<> runClipProductAction(QWidget* context, di::ProviderContainer& container, ClipProductRef clip,
                                   ClipProductAction action);
// The reels account's menu keys ("my_reel_action_link", "..._unlink", "..._remake"):
// starts the action and says true, or false for any other key.
bool startOwnClipProductAction(QWidget* context, di::ProviderContainer& container, ClipProductRef clip, const QString& key);
