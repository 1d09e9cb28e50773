#include "app/features/reels/presentation/viewer/reel_viewer_parts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextDocument>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"

namespace {

const QColor kReelGold(0xD9, 0xB4, 0x5A);
const QColor kReelGround(0x0B, 0x0A, 0x10);

void reelPartsBottomShade(QPainter& p, const QRectF& area) {
    QLinearGradient g(area.topLeft(), area.bottomLeft());
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(0.45, QColor(0, 0, 0, 128));
    g.setColorAt(1, QColor(0, 0, 0, 237));
    p.fillRect(area, g);
}

}  // namespace

ReelViewerMessage::ReelViewerMessage(QString text, std::function<void()> retry, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), hasRetry_(bool(retry)) {
    setAutoFillBackground(false);
    setObjectName(QStringLiteral("reelViewerMessage"));
    if (hasRetry_) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("reelViewerRetry"));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(symbols::icon(u"refresh", kReelGold));
        button->setText(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QToolButton{color:#D9B45A;background:#1A1720;border:1px solid #D9B45A;"
                                             "border-radius:12px;padding:8px 16px;font-weight:600;}"));
        connect(button, &QToolButton::clicked, this, [retry = std::move(retry)] { retry(); });
        retry_ = button;
    }
}

void ReelViewerMessage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kReelGround);
    const QRectF inner = QRectF(rect()).adjusted(32, 32, -32, -32);
    QFont f = font();
    f.setPixelSize(13);
    // The text's arrows ("«⋯ → My interests»") are drawn from the icon set.
    QString html = text_.toHtmlEscaped();
    html.replace(QChar(0x2192), symbols::inlineIcon(u"arrow_forward")).replace(QChar(0x2190), symbols::inlineIcon(u"arrow_back"));
    QTextDocument doc;
    doc.setDefaultFont(f);
    doc.setDocumentMargin(0);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(layoutDirection());
    doc.setDefaultTextOption(option);
    doc.setHtml(QStringLiteral("<span style=\"color:#9A97A3\">%1</span>").arg(html));
    doc.setTextWidth(inner.width());
    const QRectF textBox(0, 0, inner.width(), doc.size().height() / 1.4);
    const qreal retryH = retry_ ? retry_->sizeHint().height() + 16 : 0;
    const qreal total = 64 + 16 + textBox.height() * 1.4 + retryH;
    qreal y = inner.center().y() - total / 2;
    const QPointF c(inner.center().x(), y + 32);
    p.setPen(QPen(QColor(217, 180, 90, 90), 1));
    p.setBrush(QColor(217, 180, 90, 26));
    p.drawEllipse(c, 32, 32);
    symbols::paint(p, hasRetry_ ? u"cloud_off" : u"video_library", QRectF(c.x() - 15, c.y() - 15, 30, 30), kReelGold);
    y += 64 + 16;
    p.save();
    p.translate(inner.left(), y);
    doc.drawContents(&p);
    p.restore();
    y += textBox.height() * 1.4 + 16;
    if (retry_) {
        const QSize s = retry_->sizeHint();
        retry_->setGeometry(int(inner.center().x() - s.width() / 2.0), int(y), s.width(), s.height());
    }
}

ReelViewerLoading::ReelViewerLoading(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reelViewerLoading"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ReelViewerLoading::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kReelGround);
    const qreal bars = 22 + 12 + 18 + 6 + 18 + 12 + 14;
    const qreal blockH = 32 + bars + 16 + 8;
    const QRectF block(0, height() - blockH, width(), blockH);
    reelPartsBottomShade(p, block);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal inset = 20;
    const qreal full = width() - 2 * inset;
    qreal y = block.top() + 32;
    const auto bar = [&](qreal w, qreal h, qreal radius) {
        const qreal x = rtl ? width() - inset - w : inset;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 38));
        p.drawRoundedRect(QRectF(x, y, w, h), radius, radius);
        y += h;
    };
    bar(92, 22, 11);
    y += 12;
    bar(full, 18, 10);
    y += 6;
    bar(std::min<qreal>(200, full), 18, 10);
    y += 12;
    bar(std::min<qreal>(160, full), 14, 10);
}

ReelViewerTopScrim::ReelViewerTopScrim(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(190);
}

void ReelViewerTopScrim::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0, 0, 0, 153));
    g.setColorAt(0.55, QColor(0, 0, 0, 77));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(rect(), g);
}

QAbstractButton* makeReelViewerCloseButton(QWidget* parent, std::function<void()> onClose) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("reelViewerClose"));
    b->setFixedSize(44, 44);
    b->setIcon(symbols::icon(u"close", Qt::white));
    b->setIconSize(QSize(26, 26));
    b->setToolTip(tr2(QStringLiteral("العودة"), QStringLiteral("Back")));
    b->setAccessibleName(b->toolTip());
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton{background:transparent;border:none;border-radius:22px;}"
                                    "QToolButton:hover{background:rgba(255,255,255,0.12);}"));
    QObject::connect(b, &QToolButton::clicked, b, [onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
    return b;
}
