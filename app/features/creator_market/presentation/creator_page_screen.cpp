/*
 * Shows one creator's public page: avatar, name, statistics line, a button to ask for a custom
 * video and the grid of listed clips. The constructor builds the header and an empty scroll column
 * once, then binds the creator's provider; the callback clears and refills that column when the
 * state changes and keeps the title and share button in step with it. An id that is no allowed
 * path segment stops before the binding.
 */
#include "app/features/creator_market/presentation/creator_page_screen.h"

#include <QLabel>

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/network/path_segment.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "app/features/creator_market/presentation/creator_requests.h"
#include "app/features/creator_market/presentation/creator_ui.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"

namespace creator_page {

// An expert with 12 sales gets the rating, "Sold 12 videos" and "Expert opinion", joined by dots;
// for others the last part is left out.
QString statsLine(const CreatorPage& p) {
    QStringList parts{clipRatingLine(p.ratingAverage, p.ratingCount),
                      tr2(QStringLiteral(u"باع ") + clipDigits(QString::number(p.soldCount)) + QStringLiteral(u" فيديو"),
                          QStringLiteral("Sold ") + QString::number(p.soldCount) + QStringLiteral(" videos"))};
    if (p.isExpert) parts << tr2(QStringLiteral(u"رأي خبير"), QStringLiteral("Expert opinion"));
    return parts.join(QStringLiteral(" · "));
}

}  // namespace creator_page

namespace {
using namespace creator_ui;
}

CreatorPageScreen::CreatorPageScreen(di::ProviderContainer& c, QString publicId, QWidget* parent)
    : QWidget(parent), c_(&c), id_(std::move(publicId)) {
    setObjectName(QStringLiteral("creatorPageScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    share_ = new QToolButton;
    share_->setObjectName(QStringLiteral("creatorPageShare"));
    share_->setToolTip(tr2(QStringLiteral(u"شارك"), QStringLiteral("Share")));
    symbols::setGlyph(share_, u"share", 22);
    share_->setAutoRaise(true);
    // Hidden until a page has loaded, because shareUrl_ is filled in by the callback below. The
    // click handler reads it at click time.
    share_->hide();
    connect(share_, &QToolButton::clicked, this, [this] {
        auto t = shareText(QPointer<QWidget>(this), c_, shareUrl_);
        Q_UNUSED(t);
    });
    QWidget* header = wallet_ui::pageHeader(QStringLiteral("Dravel"), [this] { wallet_ui::popOr(*c_, QStringLiteral("dravel")); }, share_);
    title_ = header->findChild<AppText*>();
    root->addWidget(header);
    QVBoxLayout* col = nullptr;
    root->addWidget(wallet_ui::scrollPage(&col), 1);
    col->setContentsMargins(0, 8, 0, 40);
    body_ = col;
    // No retry is offered, since the same id would fail this check again. Returning before the
    // binding keeps such an id out of the provider.
    if (!isAllowedPathSegment(id_)) {
        body_->addWidget(message(loadFailure()));
        return;
    }
    di::bindTo<di::AsyncValue<CreatorPage>, QString>(bindings_, c, creatorPageProvider(id_), [this](const di::AsyncValue<CreatorPage>& v) {
        clear(body_);
        // Data left over from before a failed reload does not count as loaded: the title falls
        // back and the share button hides while the error shows.
        const bool loaded = v.hasData() && !v.hasError();
        // findChild gives null when the header holds no AppText, hence the check.
        if (title_) title_->setText(loaded ? v.data()->name : QStringLiteral("Dravel"));
        share_->setVisible(loaded);
        if (v.hasError()) {
            body_->addWidget(message(loadFailure(), u"error_outline", [this] { c_->invalidate(creatorPageProvider(id_)); }));
            return;
        }
        if (!v.hasData()) {
            body_->addWidget(wallet_ui::centredProgress());
            return;
        }
        const CreatorPage& p = *v.data();
        shareUrl_ = p.shareUrl;
        body_->addWidget(avatar(*c_, p.avatarUrl, 80), 0, Qt::AlignHCenter);
        AppText* name = text(p.name, 18, 900);
        name->setAlignment(Qt::AlignCenter);
        body_->addWidget(name);
        QLabel* stats = signText(creator_page::statsLine(p), 12.5, kMuted, Qt::AlignHCenter);
        stats->setObjectName(QStringLiteral("creatorPageStats"));
        body_->addWidget(stats);
        // p refers to the provider's value and may be gone by the time of the click, so the
        // handler keeps a copy of the id.
        const QString target = p.publicId;
        auto* ask = new QWidget;
        auto* al = new QVBoxLayout(ask);
        al->setContentsMargins(16, 0, 16, 0);
        al->addWidget(goldButton(tr2(QStringLiteral(u"اطلب فيديو خاصًّا"), QStringLiteral("Ask for a custom video")),
                                 QStringLiteral("creatorAskCustom"), [this, target] {
                                     CreatorRequestSheetArgs args;
                                     args.targetCreatorPublicId = target;
                                     auto t = openCreateRequestSheet(this, c_, args);
                                     Q_UNUSED(t);
                                 }));
        body_->addWidget(ask);
        // The profile and the request button above stay in place for a creator without listed
        // videos.
        if (p.items.empty()) {
            body_->addWidget(message(tr2(QStringLiteral(u"لا فيديوهات معروضة."), QStringLiteral("No listed videos."))));
            return;
        }
        di::ProviderContainer* cp = c_;
        auto* grid = new ClipGridView(c_->read(imageCacheProvider), ClipGridView::Form::grid, [cp](const QString& id) { openClip(*cp, id); });
        std::vector<ClipTileItem> tiles;
        // Tiles carry no caption and no flag here, unlike those in the user's own tab, which add
        // status and sales.
        for (const auto& card : p.items) tiles.push_back({card, {}, false});
        grid->setItems(std::move(tiles));
        body_->addWidget(grid);
        body_->addStretch(1);
    });
}
