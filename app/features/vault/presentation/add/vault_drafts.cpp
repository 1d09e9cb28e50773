#include "app/features/vault/presentation/add/vault_drafts.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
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
#include "app/core/widgets/app_snack.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/icons/vault_folder_icons.h"
#include "app/platform/platform_providers.h"

QString vaultTryAgainText() {
    return tr2(QStringLiteral(u"تعذّر ذلك، حاول مرّة أخرى"), QStringLiteral(u"Could not do that — try again"));
}

void vaultBump(di::ProviderContainer& container) { container.read(vaultChangedProvider)->bump(); }

QString vaultFileName(const QString& title, const QString& contentType) {
    QString ext = QStringLiteral("bin");
    for (const auto& [mime, e] : vaultFileTypes()) {
        if (mime == contentType) {
            ext = e;
            break;
        }
    }
    QString clean = title;
    for (QChar& c : clean) {
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c)) c = QLatin1Char(' ');
    }
    clean = clean.trimmed();
    if (clean.isEmpty()) clean = QStringLiteral("file");
    return clean + QLatin1Char('.') + ext;
}

QString vaultBaseName(const QString& fileName) {
    QString name = fileName;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) name = name.left(dot);
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    name = name.replace(spaces, QStringLiteral(" ")).trimmed();
    if (name.size() > 120) name = name.left(120);
    return name;
}

int vaultRound(double v) { return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

std::optional<QByteArray> vaultThumb(const platform::ImageEncoder& encoder, const QByteArray& bytes) {
    try {
        const QSize s = encoder.imageSize(bytes);
        if (s.width() <= 0 || s.height() <= 0) return std::nullopt;
        const int longer = qMax(s.width(), s.height());
        const double scale = longer > 480 ? 480.0 / longer : 1.0;
        const QByteArray jpeg =
            encoder.encodeJpeg(bytes, QSize(vaultRound(s.width() * scale), vaultRound(s.height() * scale)), 80);
        if (jpeg.isEmpty() || jpeg.size() > 389120) return std::nullopt;
        return jpeg;
    } catch (...) {
        return std::nullopt;
    }
}

QIcon vaultTypeIcon(const QString& t) {
    QStyle* s = QApplication::style();
    switch (vaultTypeIconKind(t)) {
    case VaultTypeIconKind::picture: return s->standardIcon(QStyle::SP_FileDialogContentsView);
    case VaultTypeIconKind::pdf: return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    case VaultTypeIconKind::film: return s->standardIcon(QStyle::SP_MediaPlay);
    case VaultTypeIconKind::soundWave: return s->standardIcon(QStyle::SP_MediaVolume);
    case VaultTypeIconKind::table: return vaultGlyphIcon(QString::fromUcs4(U"\U0001F4CA"));
    case VaultTypeIconKind::slideshow: return vaultGlyphIcon(QString::fromUcs4(U"\U0001F4FD"));
    case VaultTypeIconKind::document:
    case VaultTypeIconKind::stickyNote: break;
    }
    return s->standardIcon(QStyle::SP_FileIcon);
}

bool vaultLooksPdf(const QByteArray& bytes) { return bytes.size() >= 5 && bytes.startsWith("%PDF-"); }

bool vaultLooksJpeg(const QByteArray& bytes) {
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

QCoro::Task<void> vaultOpenWithPhone(QWidget* context, di::ProviderContainer* container, QByteArray bytes,
                                     QString title, QString contentType) {
    QPointer<QWidget> alive(context);
    auto opener = container->read(platform::systemOpenerProvider);
    auto t = opener->openBytes(context, bytes, vaultFileName(title, contentType), contentType,
                               QStringLiteral("corvel_vault_open_"));
    const platform::OpenOutcome outcome = co_await std::move(t);
    if (outcome != platform::OpenOutcome::opened && outcome != platform::OpenOutcome::savedInstead &&
        outcome != platform::OpenOutcome::saveCancelled && alive)
        showAppSnack(alive, vaultTryAgainText());
}

QCoro::Task<void> vaultSaveCopy(QWidget* context, di::ProviderContainer* container, QByteArray bytes, QString title,
                                QString contentType) {
    QPointer<QWidget> alive(context);
    auto picker = container->read(platform::filePickerProvider);
    auto t = picker->saveFile(context, vaultFileName(title, contentType), bytes, contentType);
    const std::optional<QString> path = co_await std::move(t);
    if (path && alive) showAppSnack(alive, tr2(QStringLiteral(u"حُفظ الملفّ"), QStringLiteral("File saved")));
}

// --- the full-window page ---

VaultFullPage::VaultFullPage(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    window->installEventFilter(this);
    setGeometry(window->rect());
}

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

void VaultFullPage::back() {
    if (backAllowed_ && !backAllowed_()) return;
    dismiss();
}

void VaultFullPage::finish(std::optional<QVariant> value) {
    if (finished_) return;
    finished_ = true;
    hide();
    deleteLater();
    result_.set(std::move(value));
}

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
    f.setPointSizeF(size * 0.75);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(color.name(QColor::HexArgb)));
    return l;
}

QString fieldCss() {
    return QStringLiteral("QLineEdit,QPlainTextEdit{background:%1;color:%2;border:1px solid %3;border-radius:12px;padding:8px;}")
        .arg(ChatAppColors::surfaceMuted().name(QColor::HexArgb), ChatAppColors::textPrimary().name(QColor::HexArgb),
             ChatAppColors::border().name(QColor::HexArgb));
}

QString buttonCss(bool primary) {
    if (primary)
        return QStringLiteral("QPushButton{background:#AF8B3A;color:white;border:none;border-radius:14px;padding:12px;font-weight:700;}"
                              "QPushButton:disabled{background:#66AF8B3A;color:#CCFFFFFF;}");
    return QStringLiteral("QPushButton{background:transparent;color:%1;border:1px solid %2;border-radius:14px;padding:10px;}"
                          "QPushButton:disabled{color:%3;}")
        .arg(ChatAppColors::textPrimary().name(QColor::HexArgb), ChatAppColors::border().name(QColor::HexArgb),
             ChatAppColors::textMuted().name(QColor::HexArgb));
}

QWidget* handle() {
    auto* h = new QWidget;
    h->setFixedSize(40, 4);
    h->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;").arg(ChatAppColors::border().name(QColor::HexArgb)));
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
    if (auto router = c->read(goRouterProvider)) {
        if (item)
            router->push(AppRoutes::chatVaultItemPath(itemId), *item);
        else
            router->push(AppRoutes::chatVaultItemPath(itemId));
    }
}
