/*
 * Provides the page that covers the whole window for vault screens, plus the shared styling of
 * their labels, fields and buttons. open() builds the content into a page laid over the window,
 * and every way of leaving ends in finish(), which hides the page and delivers its result once.
 * The styling helpers hand followChatLook a function that reads the current colours when it runs,
 * so a widget can be restyled after a change of look.
 */
#include "app/features/vault/presentation/add/vault_drafts.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/app_symbols.h"

void vaultBump(di::ProviderContainer& container) { container.read(vaultChangedProvider)->bump(); }

// --- the full-window page ---

VaultFullPage::VaultFullPage(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(false);
    // Without a focus policy the page could not take the keyboard focus that open() gives it, and
    // Escape would not arrive.
    setFocusPolicy(Qt::StrongFocus);
    // The page is a plain child outside any layout of the window, so it must watch the window's
    // resizes to keep covering it.
    window->installEventFilter(this);
    setGeometry(window->rect());
}

// Returns null without a context. The builder gets the page before it is shown, so the content can
// keep a pointer for closing it; a null content leaves the page blank.
VaultFullPage* VaultFullPage::open(QWidget* context, const Builder& build) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window) return nullptr;
    auto* page = new VaultFullPage(window);
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    if (QWidget* content = build(page)) lay->addWidget(content);
    page->show();
    page->raise();
    page->setFocus();
    return page;
}

void VaultFullPage::close(const QVariant& value) { finish(value); }
void VaultFullPage::dismiss() { finish(std::nullopt); }

// The guard applies only here. close() and dismiss() called directly leave at once, even when
// going back is not allowed.
void VaultFullPage::back() {
    if (backAllowed_ && !backAllowed_()) return;
    dismiss();
}

void VaultFullPage::finish(std::optional<QVariant> value) {
    // The first outcome wins: a second click or Escape after closing changes nothing.
    if (finished_) return;
    finished_ = true;
    hide();
    // Deletion is deferred, so result_ is still valid on the next line and for whoever is resumed
    // by it.
    deleteLater();
    result_.set(std::move(value));
}

// Passes the event on after adjusting the geometry, so the window still handles its own resize.
bool VaultFullPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void VaultFullPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        back();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VaultFullPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ChatAppColors::background());
}

namespace vault_ui {
QWidget* label(const QString& text, qreal size, int weight, const QColor& color, bool wrap) {
    auto* l = new QLabel(text);
    l->setWordWrap(wrap);
    QFont f = l->font();
    // The size is turned into points by a factor of 0.75, so 13 becomes 9.75 pt.
    f.setPointSizeF(size * 0.75);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    // A colour of the chat look keeps its role when the look changes.
    const ChatAppColors::Role role = ChatAppColors::roleOf(color);
    // With a role the colour is asked for again at each run; a colour without one stays as given.
    followChatLook(l, [l, role, color] {
        l->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg((role ? role() : color).name(QColor::HexArgb)));
    });
    return l;
}

// The colours are fixed into the text when this is called, so callers must call it again after a
// change of look, as styleField does.
QString fieldCss() {
    return QStringLiteral("QLineEdit,QPlainTextEdit{background:%1;border:1px solid %2;border-radius:12px;padding:8px;}")
        .arg(ChatAppColors::surfaceMuted().name(QColor::HexArgb), ChatAppColors::border().name(QColor::HexArgb));
}

void styleButton(QWidget* button, bool primary) {
    followChatLook(button, [button, primary] { button->setStyleSheet(buttonCss(primary)); });
}

void styleLinkButton(QWidget* button) {
    followChatLook(button, [button] {
        button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:%1;border:none;padding:8px;font-weight:600;}"
                                             "QPushButton:disabled{color:%2;}")
                                  .arg(goldInk(ChatAppColors::palette()).name(), ChatAppColors::textMuted().name(QColor::HexArgb)));
    });
}

void styleField(QWidget* field) {
    followChatLook(field, [field] {
        field->setStyleSheet(fieldCss());
        // The style sheet sets no text colour; that comes from the palette, which can also colour
        // the placeholder separately.
        QPalette p = field->palette();
        // Qt keeps separate colours for active and inactive windows; setting only one would make
        // the text change when the window loses focus.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::Text, ChatAppColors::textPrimary());
            p.setColor(g, QPalette::PlaceholderText, ChatAppColors::textSecondary());
        }
        p.setColor(QPalette::Disabled, QPalette::Text, ChatAppColors::textMuted());
        field->setPalette(p);
    });
}

QString buttonCss(bool primary) {
    // Qt reads eight hex digits as alpha first, so the disabled look is the same gold at 40
    // percent (66) and the same ink at 60 percent (99).
    if (primary)
        return QStringLiteral("QPushButton{background:#AF8B3A;color:#1B1206;border:none;border-radius:14px;padding:12px;font-weight:700;}"
                              "QPushButton:disabled{background:#66AF8B3A;color:#991B1206;}");
    return QStringLiteral("QPushButton{background:transparent;color:%1;border:1px solid %2;border-radius:14px;padding:10px;}"
                          "QPushButton:disabled{color:%3;}")
        .arg(ChatAppColors::textPrimary().name(QColor::HexArgb), ChatAppColors::border().name(QColor::HexArgb),
             ChatAppColors::textMuted().name(QColor::HexArgb));
}

QPushButton* closeButton() {
    auto* b = new QPushButton;
    symbols::setGlyph(b, u"close", 20);
    b->setObjectName(QStringLiteral("vaultPageClose"));
    b->setFlat(true);
    followChatLook(b, [b] { b->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;padding:6px;}").arg(ChatAppColors::textPrimary().name())); });
    return b;
}

QWidget* handle() {
    auto* h = new QWidget;
    h->setFixedSize(40, 4);
    followChatLook(h, [h] { h->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;").arg(ChatAppColors::border().name(QColor::HexArgb))); });
    // The bar has a fixed size, so a wrapper with a stretch on either side centres it at any
    // width; the layout also makes the wrapper its owner.
    auto* wrap = new QWidget;
    auto* lay = new QHBoxLayout(wrap);
    lay->setContentsMargins(0, 8, 0, 8);
    lay->addStretch(1);
    lay->addWidget(h);
    lay->addStretch(1);
    return wrap;
}
}  // namespace vault_ui

void vaultOpenItemRoute(QWidget* context, const QString& itemId, std::optional<VaultItem> item) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) return;
    // Does nothing without a router. An item already at hand travels with the route; otherwise
    // only its id does, in the path.
    if (auto router = c->read(goRouterProvider)) {
        if (item)
            router->push(AppRoutes::chatVaultItemPath(itemId), *item);
        else
            router->push(AppRoutes::chatVaultItemPath(itemId));
    }
}
