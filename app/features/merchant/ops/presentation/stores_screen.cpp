/*
 * Builds the merchant's page of stores: a scaffold with a list pane as its body and a floating
 * button that opens the sheet for a new store. The pane hands loaded stores to StoresModel, and
 * StoreTileDelegate reads the records straight from that model to paint them as tiles. A chosen
 * tile travels as storeChosen to storesPane, which opens the customer's view of that store in a
 * bottom sheet. A creation that went through invalidates merchantStoresProvider, the provider the
 * pane is given, so a new store arrives by a reload and not by an insertion into the model.
 */
#include "app/features/merchant/ops/presentation/stores_screen.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/ops/data/merchant_store_ops_repository.h"
#include "app/features/merchant/ops/presentation/ops_fields.h"
#include "app/features/merchant/ops/presentation/ops_list_pane.h"
#include "app/features/merchant/ops/presentation/ops_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace store_tile {

// With the description "Corner shop", 3 products and active false, the English result is "Corner
// shop · 3 products · Not listed". The painted tile and the accessible text both take it from
// here, so they cannot drift apart.
QString subtitle(const MerchantStore& store) {
    QStringList pieces;
    if (store.description) pieces << *store.description;
    pieces << QString::number(store.products) + tr2(QStringLiteral(" منتجًا"), QStringLiteral(" products"));
    if (!store.active) pieces << tr2(QStringLiteral("غير معروض"), QStringLiteral("Not listed"));
    return pieces.join(QStringLiteral(" · "));
}

// size() counts UTF-16 units, so a character outside the basic plane counts as two. The caller
// must trim first, or outer spaces would count towards both limits.
bool nameFits(const QString& trimmedName) { return trimmedName.size() >= 2 && trimmedName.size() <= 120; }

QString createFailure(const std::exception_ptr& error) {
    const std::optional<QString> code = ops_ui::merchantCode(error);
    // Comparing an empty optional with a string gives false, so an error without a code falls
    // through to the general text below.
    if (code == QStringLiteral("FORBIDDEN") || code == QStringLiteral("MERCHANT_SUSPENDED"))
        return tr2(QStringLiteral("حسابك موقوف، فلا يمكنك هذا الإجراء الآن."), QStringLiteral("Your account is suspended, so this action is not available."));
    return ops_ui::refusalOr(error, ops_text::saveFailed());
}

QString publicFailure(const std::exception_ptr& error) {
    // The comparison is case-sensitive: this code is in lower case, unlike the two in
    // createFailure.
    if (ops_ui::merchantCode(error) == QStringLiteral("not_found"))
        return tr2(QStringLiteral("هذا المتجر لا يظهر للعملاء الآن — إمّا أنّه مُطفأ أو أنّ حسابك موقوف."),
                   QStringLiteral("This store is not visible to customers right now — it is switched off, or your account is suspended."));
    return ops_text::loadFailed();
}

}  // namespace store_tile

// Replaces the whole list inside a model reset, which makes attached views drop their indexes and
// ask again. References obtained from store() must not be kept across this call, because the old
// vector goes away.
void StoresModel::setStores(std::vector<MerchantStore> stores) {
    beginResetModel();
    stores_ = std::move(stores);
    endResetModel();
}

// A valid parent asks for the children of a row; a flat list has none and must answer 0.
int StoresModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(stores_.size()); }

QVariant StoresModel::data(const QModelIndex& index, int role) const {
    // This bounds check covers data() only. store() indexes the vector unchecked, so its callers
    // must pass a row of the current list.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return store(index.row()).name;
    // The tile is painted and has no labels of its own, so a screen reader gets name and subtitle
    // as one text.
    if (role == Qt::AccessibleTextRole) return store(index.row()).name + QLatin1Char(' ') + store_tile::subtitle(store(index.row()));
    return {};
}

StoreTileDelegate::StoreTileDelegate(StoresModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

// The gap belongs to the row: 72 + 8 = 80 px are reserved, and paint() takes the 8 px off the
// bottom again. Both use the same constants, so a changed gap needs no second edit.
QSize StoreTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kHeight + kGap);
}

void StoreTileDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const MerchantStore& s = model_->store(index.row());
    const Qt::LayoutDirection dir = option.direction;
    const QRect card = option.rect.adjusted(0, 0, 0, -kGap);
    const Qt::Alignment start = ops_ui::startAlign(dir);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(domain_look::panelBorder(), 1));
    p->setBrush(domain_look::panelFill());
    // Moving the outline half a pixel inwards puts the 1 px pen on pixel centres; on whole
    // coordinates antialiasing would smear it over two rows of pixels.
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    const QRect inner = card.adjusted(14, 12, -14, -12);
    // Positions are written for left-to-right, and visualRect mirrors them inside inner when the
    // direction is right-to-left.
    const QRect icon = QStyle::visualRect(dir, inner, QRect(inner.left(), inner.center().y() - 12, 24, 24));
    symbols::paint(*p, u"storefront", QRectF(icon), s.active ? QColor::fromRgba(domain_look::kGold) : ops_look::muted());
    // The 36 px are the 24 px icon plus a 12 px gap. The width shrinks by the same amount, which
    // keeps the far edge on that of inner.
    const QRect text = QStyle::visualRect(dir, inner, QRect(inner.left() + 36, inner.top(), inner.width() - 36, inner.height()));
    QFont f;
    f.setPixelSize(15);
    f.setWeight(QFont::Bold);
    p->setFont(f);
    p->setPen(domain_look::textMain());
    const QRect titleBox(text.left(), text.top() + 2, text.width(), 22);
    // The metrics come from the painter's current font, so setFont() has to precede the eliding;
    // otherwise the text would be cut to the width of another font.
    p->drawText(titleBox, Qt::AlignVCenter | start, p->fontMetrics().elidedText(s.name, Qt::ElideRight, text.width()));
    f.setPixelSize(12);
    f.setWeight(QFont::Normal);
    p->setFont(f);
    p->setPen(domain_look::textSecondary());
    // QRect::bottom() is top + height - 1. The title ends at 2 + 22 - 1 = 23 below text.top(), so
    // the subtitle starts at 27 and takes 20 px, up to 46, inside the 48 px that the card's
    // padding leaves.
    const QRect subBox(text.left(), titleBox.bottom() + 4, text.width(), 20);
    p->drawText(subBox, Qt::AlignVCenter | start, p->fontMetrics().elidedText(store_tile::subtitle(s), Qt::ElideRight, text.width()));
    p->restore();
}

StoresView::StoresView(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("merchantStoresList"));
    setAccessibleName(tr2(QStringLiteral("الفروع"), QStringLiteral("Stores")));
    model_ = new StoresModel(this);
    setModel(model_);
    setItemDelegate(new StoreTileDelegate(model_, this));
    // Lets the view measure one row and reuse the result, which holds because sizeHint() ignores
    // the index. Rows of differing height would need this off.
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);  // rows follow the width when the window narrows
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Takes 96 px off the bottom of the viewport, where no tile is drawn, on a page that also
    // carries a floating button.
    setViewportMargins(0, 0, 0, 96);
    // The signal carries a reference into the model's vector. A receiver that needs the store
    // later must copy what it uses, as storesPane does with the id.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) { Q_EMIT storeChosen(model_->store(i.row())); });
    connect(this, &QListView::activated, this, [this](const QModelIndex& i) { Q_EMIT storeChosen(model_->store(i.row())); });
}

namespace {

// Opens a sheet whose content can close it. The content gets a callback that holds the overlay
// through a QPointer, so a call that comes after the overlay is destroyed does nothing.
void storesOpenSheet(QWidget* context, std::function<QWidget*(std::function<void()>)> make) {
    AppSheetBuilder builder = [make](ModalOverlay* sheet) {
        QPointer<ModalOverlay> overlay = sheet;
        return make([overlay] {
            if (overlay) overlay->close(QVariant(true));
        });
    };
    const QColor darkest = QColor::fromRgba(AppColors::palette().background);
    auto t = showAppBottomSheet(context, builder, darkest);
    Q_UNUSED(t);
}

// The form for one new store. create() checks the input and marks the button busy; send() makes
// the request, then either closes the sheet or frees the button and shows the reason. A failure
// leaves the typed text in place for another try.
class NewStoreSheet : public QWidget {
public:
    NewStoreSheet(di::ProviderContainer& c, std::function<void()> close) : c_(&c), close_(std::move(close)) {
        setObjectName(QStringLiteral("newStoreSheet"));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        QVBoxLayout* col = nullptr;
        // sheetColumn hands back the inner column through its second argument, so fields can be
        // added only after this call.
        outer->addWidget(ops_ui::sheetColumn(tr2(QStringLiteral("متجرٌ جديد"), QStringLiteral("New store")), &col));
        col->addWidget(ops_ui::text(tr2(QStringLiteral("المتجر هو الصفحة التي يصل إليها العميل حين يمسح رمز محلّك."),
                                        QStringLiteral("A store is the page a customer lands on when they scan your counter code.")),
                                    12, 400, domain_look::textMuted(), 3));
        name_ = ops_ui::addLineField(col, tr2(QStringLiteral("اسم المتجر"), QStringLiteral("Store name")), QStringLiteral("storeName"));
        description_ = ops_ui::addTextField(col, tr2(QStringLiteral("وصفه"), QStringLiteral("Description")), QStringLiteral("storeDesc"), 2);
        error_ = ops_ui::errorLine(QStringLiteral("storeError"));
        col->addWidget(error_);
        submit_ = new OpsBusyButton(tr2(QStringLiteral("أنشئ المتجر"), QStringLiteral("Create the store")));
        submit_->setObjectName(QStringLiteral("createStore"));
        connect(submit_, &QPushButton::clicked, this, [this] { create(); });
        col->addWidget(submit_);
    }

private:
    void create() {
        // The busy flag is the lock against a second request: it is set before send() starts and
        // cleared only on a failure.
        if (submit_->busy()) return;
        const QString name = name_->text().trimmed();
        // The trimmed name is both tested and sent, so " Al " passes as "Al" while " A " fails.
        // The button is not busy yet, and returning here leaves the form usable.
        if (!store_tile::nameFits(name)) {
            ops_ui::setError(error_, tr2(QStringLiteral("اكتب اسمًا من حرفين إلى مئةٍ وعشرين."),
                                         QStringLiteral("Enter a name between two and a hundred and twenty characters.")));
            return;
        }
        submit_->setBusy(true);
        ops_ui::setError(error_, QString());
        const QString d = description_->toPlainText().trimmed();
        // A description of blanks alone goes out as no value instead of an empty string. Dropping
        // the QCoro task does not cancel it: the coroutine starts at the call and carries on by
        // itself after its first suspension.
        auto t = send(this, c_, name, d.isEmpty() ? std::nullopt : std::optional<QString>(d));
        Q_UNUSED(t);
    }

    // Static and taking its arguments by value, because the sheet may be destroyed while the
    // request runs and references to create()'s locals would dangle. After the co_await the sheet
    // may be reached only through self, and only once that is tested.
    static QCoro::Task<> send(QPointer<NewStoreSheet> self, di::ProviderContainer* c, QString name, std::optional<QString> description) {
        // The shared pointer in the coroutine frame keeps the repository alive across the wait.
        std::shared_ptr<MerchantStoreOpsRepository> repo = c->read(merchantStoreOpsRepositoryProvider);
        const di::LiveContainer live(c);
        // Keeps the exception beyond the catch block, so that success and an unreadable reply can
        // share one path below.
        std::exception_ptr failure;
        try {
            auto t = repo->createStore(name, description);
            co_await std::move(t);
        } catch (...) {
            failure = std::current_exception();
        }
        // An unreadable 2xx made the store all the same: the list shows it, no second one is invited.
        if (!failure || ops_ui::merchantCode(failure) == QStringLiteral("malformed")) {
            // Runs before self is tested: the store exists even when the merchant has closed the
            // sheet meanwhile, and the list must reload in both cases.
            live.invalidate(merchantStoresProvider);
            // Calling an empty std::function throws, hence the second test.
            if (self && self->close_) self->close_();
            co_return;
        }
        if (!self) co_return;
        self->submit_->setBusy(false);
        ops_ui::setError(self->error_, store_tile::createFailure(failure));
    }

    di::ProviderContainer* c_;
    std::function<void()> close_;
    QLineEdit* name_;
    QPlainTextEdit* description_;
    AppText* error_;
    OpsBusyButton* submit_;
};

// Shows one store as its customers see it. Each value from the provider rebuilds the content as a
// whole, so no state of an earlier value lingers in the widgets.
class PublicStoreSheet : public QWidget {
public:
    PublicStoreSheet(di::ProviderContainer& c, const QString& storeId) {
        setObjectName(QStringLiteral("publicStoreSheet"));
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(16, 16, 16, 16);
        // Comes last in the constructor because apply() needs layout_ to exist.
        di::bindTo<di::AsyncValue<PublicStore>>(bindings_, c, publicStoreProvider(storeId), [this](const auto& v) { apply(v); });
    }

private:
    void apply(const di::AsyncValue<PublicStore>& v) {
        QWidget* next = new QWidget;
        auto* col = new QVBoxLayout(next);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(8);
        // An error counts only once no load is running. During a retry the sheet shows the earlier
        // data if there is some, and the loading box if not.
        if (v.hasError() && !v.isLoading()) {
            AppText* e = ops_ui::text(store_tile::publicFailure(v.error()), 14, 600, ops_look::warning(), 4);
            e->setObjectName(QStringLiteral("publicStoreError"));
            col->addWidget(e);
        } else if (!v.hasData()) {
            QWidget* box = ops_ui::loading();
            box->setFixedHeight(90);
            col->addWidget(box);
        } else {
            const PublicStore& s = *v.data();
            col->addWidget(ops_ui::text(tr2(QStringLiteral("هكذا يراه العميل"), QStringLiteral("This is what a customer sees")), 12, 400,
                                        domain_look::textMuted(), 1));
            col->addWidget(ops_ui::text(s.name, 18, 800, domain_look::textMain(), 2));
            if (s.merchantName) col->addWidget(ops_ui::text(*s.merchantName, 13, 600, domain_look::textSecondary(), 1));
            if (s.description) col->addWidget(ops_ui::text(*s.description, 13, 400, domain_look::textSecondary(), 6));
            // A product without a title is listed under its templateId, so its price never stands
            // without a name beside it.
            for (const PublicStoreProduct& p : s.products)
                col->addWidget(new DomainStatRow(p.title.value_or(p.templateId), moneyFromMinor(p.priceMinor)));
            if (s.products.empty()) {
                AppText* none = ops_ui::text(tr2(QStringLiteral("المتجر مفتوحٌ وليس فيه منتج. من يمسح رمزك لن يجد ما يشتريه."),
                                                 QStringLiteral("The store is open with nothing in it. Anyone scanning your code will find nothing to buy.")),
                                             13, 600, ops_look::warning(), 4);
                none->setObjectName(QStringLiteral("storeNoProducts"));
                col->addWidget(none);
            }
        }
        // next is filled completely before it takes the place of current_, which is null the first
        // time.
        workspace_ui::replaceIn(layout_, current_, next);
    }

    QVBoxLayout* layout_;
    QWidget* current_ = nullptr;
    // As the last member it is destroyed before layout_ and current_, which the bound callback
    // uses.
    di::Bindings bindings_{this};
};

QWidget* storesPane(di::ProviderContainer& c) {
    auto* view = new StoresView;
    OpsListPane<MerchantStore>::Options o;
    o.provider = &merchantStoresProvider;
    o.list = view;
    // view is captured as a plain pointer, so it must live for as long as the pane calls show.
    o.show = [view](const std::vector<MerchantStore>& stores) { view->stores()->setStores(stores); };
    o.emptyText = [] { return tr2(QStringLiteral("لم تُنشئ متجرًا بعد."), QStringLiteral("You have not created a store yet.")); };
    o.emptyIcon = QStringLiteral("storefront");
    auto* pane = new OpsListPane<MerchantStore>(c, std::move(o));
    pane->setObjectName(QStringLiteral("merchantStoresBody"));
    // The lambdas keep a pointer to the container, not a copy; it has to outlive the page and the
    // sheets opened from it.
    di::ProviderContainer* container = &c;
    QPointer<QWidget> self = pane;
    QObject::connect(view, &StoresView::storeChosen, pane, [self, container](const MerchantStore& s) {
        if (!self) return;
        // Only the id goes into the builder. s refers into the model, and a reload could replace
        // that record before the builder runs.
        const QString id = s.storeId;
        AppSheetBuilder builder = [container, id](ModalOverlay* sheet) {
            sheet->setMaxHeightFraction(0.85);
            auto* scroll = new QScrollArea;
            // Lets the content follow the width of the scroll area; without it the content would
            // keep its own size and long texts would not wrap to the sheet.
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(makePublicStoreSheet(*container, id));
            return static_cast<QWidget*>(scroll);
        };
        const QColor darkest = QColor::fromRgba(AppColors::palette().background);
        auto t = showAppBottomSheet(self, builder, darkest);
        Q_UNUSED(t);
    });
    return pane;
}

}  // namespace

// close runs once a creation counts as done, and may be empty. The sheet is made without a parent,
// so the caller has to place it in one.
QWidget* makeNewStoreSheet(di::ProviderContainer& c, std::function<void()> close) { return new NewStoreSheet(c, std::move(close)); }
QWidget* makePublicStoreSheet(di::ProviderContainer& c, const QString& storeId) { return new PublicStoreSheet(c, storeId); }

QWidget* makeMerchantStoresScreen(di::ProviderContainer& c) {
    auto* fab = new IconLabelButton(QStringLiteral("add_business"), tr2(QStringLiteral("متجرٌ جديد"), QStringLiteral("New store")));
    fab->setObjectName(QStringLiteral("newStore"));
    fab->setMinimumHeight(44);
    fab->setCursor(Qt::PointingHandCursor);
    QWidget* body = storesPane(c);
    di::ProviderContainer* container = &c;
    QPointer<QWidget> host = body;
    // With body as the context object the connection ends when the list is destroyed. The same
    // widget is the one the sheet is opened from.
    QObject::connect(fab, &QPushButton::clicked, body, [host, container] {
        if (host) storesOpenSheet(host, [container](std::function<void()> close) { return makeNewStoreSheet(*container, std::move(close)); });
    });
    WorkspaceScaffoldOptions frame;
    frame.title = tr2(QStringLiteral("متاجري"), QStringLiteral("My stores"));
    frame.body = body;
    frame.floatingActionButton = fab;
    frame.currentKey = QStringLiteral("merchant.stores");
    auto* page = new WorkspaceScaffold(c, frame);
    page->setObjectName(QStringLiteral("merchantStoresScreen"));
    return page;
}
