/*
 * Shows merchants their own showroom as a buyer sees it, with tools for managing it and for
 * passing on its link. The body is bound to merchantShowroomProvider, and each state goes through
 * apply, which swaps one widget at the top of the scrolling column: progress, a failure message
 * with retry, or the page built by content. Retry and the refresh shortcut just invalidate the
 * provider, and the new value comes back through the same binding. apply also keeps the loaded
 * data in showroom_, from which copyLink and shareLink build their text.
 */
#include "app/features/merchant/home/presentation/showroom_preview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/home/data/home_providers.h"
#include "app/features/merchant/home/domain/home_rules.h"
#include "app/features/merchant/home/presentation/product_editor_sheet.h"
#include "app/features/merchant/home/presentation/products_screen.h"
#include "app/features/merchant/ops/presentation/settings_screen.h"
#include "app/features/merchant/presentation/showroom/showroom_texts.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/features/workspaces/presentation/workspace_targets.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/platform_providers.h"
#include "app/platform/share_service.h"

namespace merchant_home {

// Rethrows the stored exception to sort it by type. A MerchantDataException with the code
// "not_found" means there is no store yet; other errors, and a null pointer, get the general
// failure text.
QString showroomPreviewFailureText(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const MerchantDataException& e) {
        if (e.code() == u"not_found") return noStoreYetText();
    } catch (...) {
    }
    return books::genericFailureText();
}

namespace {

// The value is isolated as left-to-right so that digits and the decimal point keep their order in
// an Arabic page.
QWidget* showroomFact(const QString& value, const QString& label) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(domain_look::text(bidi::ltr(value), 16, 800, 1, domain_look::textMain()));
    col->addWidget(domain_look::text(label, 11, 400, 1, domain_look::textMuted()));
    return w;
}

}  // namespace

MerchantShowroomBody::MerchantShowroomBody(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(c) {
    setObjectName(QStringLiteral("merchantShowroomBody"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // scrollPage fills in column_, so this has to run before the margins are set and before the
    // binding can deliver a value to apply.
    outer->addWidget(workspace_ui::scrollPage(&column_, this));
    column_->setContentsMargins(16, 16, 16, 16);
    auto* reload = new QShortcut(QKeySequence::Refresh, this);
    connect(reload, &QShortcut::activated, this, [this] { container_.invalidate(merchantShowroomProvider); });
    di::bindTo<di::AsyncValue<PublicShowroom>>(bindings_, c, merchantShowroomProvider, [this](const di::AsyncValue<PublicShowroom>& v) { apply(v); });
}

void MerchantShowroomBody::apply(const di::AsyncValue<PublicShowroom>& v) {
    // During a reload the current page stays up instead of flashing a spinner. showroom_ is left
    // alone as well, so copy and share go on working with the values on display.
    if (v.isLoading() && shown_) return;
    QWidget* next = nullptr;
    // Cleared before the branches, so that after an error copyLink and shareLink find nothing and
    // return early, rather than using a showroom that is no longer shown.
    showroom_.reset();
    if (v.hasError()) {
        di::ProviderContainer* c = &container_;
        // The retry captures the container and not this body, so the callback depends on nothing
        // but the container's lifetime.
        next = new DomainMessage(showroomPreviewFailureText(v.error()), [c] { c->invalidate(merchantShowroomProvider); });
        next->setObjectName(QStringLiteral("merchantShowroomFailed"));
    } else if (v.hasData()) {
        showroom_ = *v.data();
        next = content(*v.data());
    } else {
        next = books_ui::progress(QStringLiteral("merchantShowroomLoading"));
    }
    if (shown_) {
        // Hidden at once so that old and new page are not seen together, and stripped of its name
        // so that a lookup by object name finds the new widget. deleteLater lets a handler inside
        // the old page that is still running finish first.
        shown_->hide();
        shown_->setObjectName(QString());
        shown_->deleteLater();
    }
    shown_ = next;
    column_->insertWidget(0, next);
    workspace_ui::showWithParent(next);
}

// Returns null when no workspace is active or none of its showroom entries can be opened; content
// then leaves the section out, heading included. The workspace is read once and not watched, so a
// change shows up the next time the page is built.
QWidget* MerchantShowroomBody::hub() {
    const std::optional<DomainWorkspace> active = container_.read(activeWorkspaceProvider);
    if (!active) return nullptr;
    const std::vector<DomainWorkspaceItem> items = openableEntries(container_, active->showroom);
    if (items.empty()) return nullptr;
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("merchantShowroomHub"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(domain_look::text(tr2(QStringLiteral("إدارة المعرض"), QStringLiteral("Manage showroom")), 15, 800, 1, domain_look::textMain()));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 8);
    di::ProviderContainer* c = &container_;
    for (const DomainWorkspaceItem& item : items) {
        // The language of the label follows the layout direction at the moment of building:
        // right-to-left takes the Arabic one.
        auto* chip = new IconLabelButton(WorkspaceTargets::icon(item.icon), layoutDirection() == Qt::RightToLeft ? item.labelAr : item.labelEn);
        chip->setObjectName(QStringLiteral("showroomHub_") + item.targetKey);
        // Copied because item refers into a local vector that is gone by the time the chip is
        // clicked.
        const QString key = item.targetKey;
        connect(chip, &QPushButton::clicked, this, [c, key, chip] { WorkspaceTargets::open(*c, chip, key); });
        flow->addWidget(chip);
    }
    col->addWidget(chips);
    return w;
}

// Builds the whole page anew from one snapshot. Apart from the container, what it creates hangs
// below the returned widget, so apply can drop the page by deleting that one object.
QWidget* MerchantShowroomBody::content(const PublicShowroom& s) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("merchantShowroomContent"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    col->addWidget(domain_look::text(tr2(QStringLiteral("هذا ما يراه المشتري في معرضك."), QStringLiteral("This is what a buyer sees in your showroom.")), 12, 400,
                                     2, domain_look::textMuted()));
    auto* card = new BooksCard(QString(), QString());
    QColor accent = QColor::fromRgba(domain_look::kGold);
    accent.setAlphaF(0.5);
    card->setBorder(accent);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new AppIconView(symbols::icon(u"storefront", QColor::fromRgba(domain_look::kGold)), 26, QColor::fromRgba(domain_look::kGold)));
    auto* names = new QVBoxLayout;
    names->addWidget(domain_look::text(bidi::isolate(s.businessName), 17, 800, 1, domain_look::textMain()));
    names->addWidget(domain_look::text(storeHeaderLine(books::trustLevelLabel(s.merchantLevel), s.isVerified), 12, 400, 2, domain_look::textMuted()));
    head->addLayout(names, 1);
    card->body()->addLayout(head);
    auto* facts = new QWidget;
    auto* flow = new FlowLayout(facts, 16);
    flow->addWidget(showroomFact(QString::number(s.completedTrades), tr2(QStringLiteral("صفقات مكتملة"), QStringLiteral("Completed deals"))));
    // One decimal is shown, so 4.27 reads "4.3". A showroom without a rating gets a dash, which
    // keeps it apart from a real rating of 0.0.
    flow->addWidget(showroomFact(s.avgRating ? QString::number(*s.avgRating, 'f', 1) : QStringLiteral("—"), tr2(QStringLiteral("التقييم"), QStringLiteral("Rating"))));
    flow->addWidget(showroomFact(QString::number(s.reviewCount), tr2(QStringLiteral("المراجعات"), QStringLiteral("Reviews"))));
    card->body()->addWidget(facts);
    col->addWidget(card);
    // Without a slug there is no address to show, so the link box and both buttons are left out.
    if (s.businessSlug) {
        const QString link = AppRoutes::showroomShareUrl(*s.businessSlug);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        AppText* box = domain_look::text(bidi::ltr(link), 12, 500, 1, domain_look::textSecondary());
        box->setObjectName(QStringLiteral("merchantShowroomLink"));
        // Keeps the address starting at the left edge even when the page itself runs from right to
        // left.
        box->setLayoutDirection(Qt::LeftToRight);
        row->addWidget(box, 1);
        auto* copy = new QToolButton;
        copy->setObjectName(QStringLiteral("merchantShowroomCopy"));
        copy->setToolTip(tr2(QStringLiteral("نسخ"), QStringLiteral("Copy")));
        symbols::setGlyph(copy, u"content_copy", 20);
        connect(copy, &QToolButton::clicked, this, [this] { copyLink(); });
        row->addWidget(copy);
        auto* share = new QToolButton;
        share->setObjectName(QStringLiteral("merchantShowroomShare"));
        share->setToolTip(tr2(QStringLiteral("مشاركة"), QStringLiteral("Share")));
        symbols::setGlyph(share, u"share", 20);
        connect(share, &QToolButton::clicked, this, [this] { shareLink(); });
        row->addWidget(share);
        col->addLayout(row);
    }
    if (QWidget* h = hub()) col->addWidget(h);
    col->addWidget(makeSellerLocationCard(container_));
    col->addWidget(domain_look::text(tr2(QStringLiteral("الصفقات الجاهزة"), QStringLiteral("Ready deals")), 15, 800, 1, domain_look::textMain()));
    if (s.templates.empty()) {
        QWidget* none = domain_look::text(tr2(QStringLiteral("لا منتجات معروضة بعد."), QStringLiteral("Nothing on show yet.")), 13, 400, 1, domain_look::textMuted());
        none->setObjectName(QStringLiteral("merchantShowroomNothing"));
        col->addWidget(none);
    } else {
        di::ProviderContainer* c = &container_;
        // The picture loader belongs to this page and goes away with it. A width of 0.72 times the
        // height makes a cell 180 wide 250 high, and the grid grows to its full height because the
        // surrounding page does the scrolling.
        auto* grid = new DealCardGrid(new ProductPictures(container_, w), 0.72, 8, true,
                                      [w, c](const MerchantProduct& p) { openProductDetail(w, *c, p); });
        // No visit counts are passed and their line is switched off, as this is the buyer's view.
        grid->cards()->setItems(s.templates, {}, false);
        col->addWidget(grid);
    }
    col->addStretch(1);
    return w;
}

void MerchantShowroomBody::copyLink() {
    // Checked again although the button exists only with a slug, because showroom_ is reset
    // separately from the widgets.
    if (!showroom_ || !showroom_->businessSlug) return;
    try {
        // The confirmation comes after setText inside the same try, so a clipboard call that
        // throws leaves no message claiming success.
        container_.read(platform::clipboardServiceProvider)->setText(AppRoutes::showroomShareUrl(*showroom_->businessSlug));
        showAppSnack(this, tr2(QStringLiteral("تم النسخ."), QStringLiteral("Copied.")));
    } catch (...) {
    }
}

// The service and the finished text are put into locals before the wait, and nothing of this
// widget is touched after it, so a reload or a closed page in the meantime does no harm here.
QCoro::Task<void> MerchantShowroomBody::shareLink() {
    if (!showroom_ || !showroom_->businessSlug) co_return;
    auto share = container_.read(platform::shareServiceProvider);
    const QString text = showroomShareText(showroom_->businessName, AppRoutes::showroomShareUrl(*showroom_->businessSlug));
    try {
        auto t = share->shareText(this, text);
        co_await std::move(t);
    } catch (...) {
        // The preview's share reports nothing on failure.
    }
}

// The body is created without a parent and reaches the scaffold through its options, so it has to
// be set in frame before the scaffold is constructed.
QWidget* makeMerchantShowroomScreen(di::ProviderContainer& c) {
    WorkspaceScaffoldOptions frame;
    frame.title = tr2(QStringLiteral("المعرض"), QStringLiteral("Showroom"));
    frame.body = new MerchantShowroomBody(c);
    frame.currentKey = QStringLiteral("merchant.showroom");
    auto* page = new WorkspaceScaffold(c, frame);
    page->setObjectName(QStringLiteral("merchantShowroomScreen"));
    return page;
}

}  // namespace merchant_home
