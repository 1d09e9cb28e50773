/*
 * Shows up to six image and PDF papers, one side at a time, on a black full-screen page.
 * showVaultCard() filters the items, opens the page and awaits its result, while the widget loads
 * the papers one after another; a single PDF can add several sides. load() appends to sides_,
 * step() moves index_ within it, and relabel() and paintEvent() read both. Code that changes this
 * state must call relabel() and update() itself, as nothing else refreshes the caption or the
 * picture.
 */
#include "app/features/vault/presentation/item/vault_card_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/item/vault_pdf_pages.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/app_symbols.h"

std::vector<VaultItem> vaultCardItems(const std::vector<VaultItem>& items) {
    std::vector<VaultItem> out;
    for (const VaultItem& i : items) {
        // The limit counts matches, not input: five notes followed by seven images give the first
        // six images.
        if (out.size() == 6) break;
        if (i.isImage() || i.isPdf()) out.push_back(i);
    }
    return out;
}

QString vaultSideCaption(int index, int count) {
    const bool ar = vaultArabic();
    // The index counts from zero and the caption from one, so index 0 of 2 reads "Side 1 of 2" in
    // English.
    const QString a = vaultDigits(index + 1, ar), b = vaultDigits(count, ar);
    return tr2(QStringLiteral(u"الوجه ") + a + QStringLiteral(u" من ") + b, QStringLiteral("Side ") + a + QStringLiteral(" of ") + b);
}

VaultCardScreen::VaultCardScreen(di::ProviderContainer& container, std::vector<VaultItem> items, VaultFullPage* page, QWidget* parent)
    : QWidget(parent), container_(container), items_(std::move(items)) {
    setObjectName(QStringLiteral("vaultCardScreen"));
    setFocusPolicy(Qt::StrongFocus);
    auto* col = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* close = new QPushButton;
    close->setObjectName(QStringLiteral("vaultCardClose"));
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("color:white;"));
    symbols::setGlyph(close, u"close", 22);
    top->addWidget(close);
    top->addStretch(1);
    col->addLayout(top);
    col->addStretch(1);
    auto* bottom = new QHBoxLayout;
    prev_ = new QPushButton(QStringLiteral(u"‹"));
    next_ = new QPushButton(QStringLiteral(u"›"));
    for (QPushButton* b : {prev_, next_}) {
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("color:white;font-size:28px;"));
    }
    caption_ = new QLabel;
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setStyleSheet(QStringLiteral("color:white;"));
    bottom->addWidget(prev_);
    bottom->addWidget(caption_, 1);
    bottom->addWidget(next_);
    col->addLayout(bottom);
    // The page can be null, as the header's default allows, or go away before a click; in both
    // cases the close button does nothing.
    QPointer<VaultFullPage> pg(page);
    connect(close, &QPushButton::clicked, this, [pg] {
        if (pg) pg->close(QVariant());
    });
    connect(prev_, &QPushButton::clicked, this, [this] { step(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { step(1); });
    // Keeps the display awake while the card is shown; the desktop host serves no brightness call.
    container_.read(platform::screenWakeLockProvider)->acquire(QStringLiteral("vault card"));
    // Hides the arrows and the caption while there are no sides. load() comes last because it runs
    // at once up to its first wait and uses the widgets made above.
    relabel();
    load();
}

// Pairs with the acquire in the constructor. The container is held by reference and read here, so
// it must outlive this widget.
VaultCardScreen::~VaultCardScreen() { container_.read(platform::screenWakeLockProvider)->release(); }

// The coroutine can outlast the widget, so self is checked after each wait before a member is
// touched.
QCoro::Task<void> VaultCardScreen::load() {
    QPointer<VaultCardScreen> self(this);
    auto repo = container_.read(vaultRepositoryProvider);
    auto pdf = container_.read(vaultPdfRasteriserProvider);
    // This copy lives in the coroutine frame, so references into it stay valid across the waits
    // whatever happens to the widget.
    const std::vector<VaultItem> items = items_;
    for (const VaultItem& i : items) {
        // A paper that fails to load or decode is skipped and the loop goes on, so one bad file
        // does not hide the others.
        try {
            auto b = vaultItemBytes(repo, i.id, true);
            const QByteArray bytes = co_await std::move(b);
            if (!self) co_return;
            if (i.isPdf()) {
                auto pages = pdf->pages(bytes, 160, 4);
                const std::vector<QImage> images = co_await std::move(pages);
                if (!self) co_return;
                for (const QImage& img : images) sides_.push_back(QPixmap::fromImage(img));
            } else if (!bytes.isEmpty()) {
                QPixmap px;
                if (px.loadFromData(bytes)) sides_.push_back(px);
            }
        } catch (...) {
        }
        // Also needed after the catch: an error can arrive when the widget is already gone.
        if (!self) co_return;
        // Refreshing after each paper shows the first side early, while the count in the caption
        // grows as others arrive.
        relabel();
        update();
    }
    // Lets paintEvent() tell "nothing yet" from "nothing could be shown".
    loading_ = false;
    relabel();
    update();
}

void VaultCardScreen::step(int delta) {
    // With no sides the upper bound below would be -1, under the lower bound, which std::clamp
    // does not allow.
    if (sides_.empty()) return;
    // Stops at the ends instead of wrapping: with three sides, index 2 and a delta of 1 give 3,
    // clamped back to 2.
    index_ = std::clamp(index_ + delta, 0, int(sides_.size()) - 1);
    relabel();
    update();
}

void VaultCardScreen::relabel() {
    const bool many = sides_.size() >= 2;
    caption_->setVisible(many);
    prev_->setVisible(many);
    next_->setVisible(many);
    if (many)
        caption_->setText(vaultSideCaption(index_, int(sides_.size())) + QLatin1Char('\n') +
                          tr2(QStringLiteral(u"اسحب لترى الوجه الآخر"), QStringLiteral("Swipe for the other side")));
}

void VaultCardScreen::keyPressEvent(QKeyEvent* event) {
    // The arrows follow the reading direction: in a right-to-left layout Left goes to the next
    // side and Right to the previous one.
    if (event->key() == Qt::Key_Left) step(layoutDirection() == Qt::RightToLeft ? 1 : -1);
    else if (event->key() == Qt::Key_Right) step(layoutDirection() == Qt::RightToLeft ? -1 : 1);
    else QWidget::keyPressEvent(event);
}

void VaultCardScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (sides_.empty()) {
        if (!loading_) {
            symbols::paint(p, u"image", QRectF(rect().center().x() - 32, rect().center().y() - 32, 64, 64), Qt::white);
            return;
        }
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(18);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral(u"…"));
        return;
    }
    // The index is in range here: it starts at 0, step() clamps it, and sides_ only grows.
    const QPixmap& px = sides_[size_t(index_)];
    const QRect area = rect().adjusted(16, 56, -16, -72);
    // The picture fits inside the area with its proportions kept. A 400 by 600 widget leaves 368
    // by 472, so a 1000 by 500 side is drawn at 368 by 184; smaller pictures are enlarged.
    const QSize s = px.size().scaled(area.size(), Qt::KeepAspectRatio);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(area.center() - QPoint(s.width() / 2, s.height() / 2), s), px);
}

QCoro::Task<void> showVaultCard(QWidget* context, std::vector<VaultItem> items) {
    const std::vector<VaultItem> shown = vaultCardItems(items);
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    // No page opens when the list holds no image or PDF, or when no container is found for the
    // context.
    if (shown.empty() || !c) co_return;
    VaultFullPage* page = VaultFullPage::open(context, [c, shown](VaultFullPage* p) { return new VaultCardScreen(*c, shown, p); });
    co_await VaultFullPage::result(page);
}
