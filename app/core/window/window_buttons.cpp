/*
 * Builds the two buttons that link the windows and the sheet for adding an icon.
 * AddWindowIconButton starts hidden and asks the host through isWindowIconAdded; a click opens the
 * sheet, whose confirm button calls addWindowIcon, and the outcome travels back through the
 * sheet's close value to showAddWindowIconSheet and then to setAdded. The buttons start coroutines
 * without awaiting them, so a widget can be destroyed while one is suspended; they hold a QPointer
 * and test it after co_await before touching the widget.
 */
#include "app/core/window/window_buttons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/window/window_brand_mark.h"
#include "app/core/window/web_link_opener.h"
#include "app/core/window/window_channel.h"

namespace {

constexpr QRgb kWindowButtonsGold = 0xFFD4B074;

// A screen with a plus in its corner: the add-to-home-screen icon.
QIcon windowButtonsAddIcon(const QColor& color, int size) {
    // The pixmap has twice the pixels and a ratio of 2, so drawing stays in size by size units and
    // looks sharp on dense screens. The shape is laid out on a 24 unit grid: size 18 scales it by
    // 0.75.
    QPixmap pm(size * 2, size * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 24.0;
    p.scale(s, s);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5, 2, 12, 20), 2.5, 2.5);
    p.drawLine(QPointF(9, 19), QPointF(13, 19));
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(18, 8), 5, 5);
    p.setPen(QPen(QColor::fromRgba(0xFF15131A), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 5.5), QPointF(18, 10.5));
    p.drawLine(QPointF(15.5, 8), QPointF(20.5, 8));
    return QIcon(pm);
}

// main has no texts of its own: here, in the description and in addWindowIconLabel it falls to
// default and gets the Zenvar wording.
QString windowButtonsSheetName(AppWindow window) {
    switch (AppWindow::Value(window)) {
    case AppWindow::chat: return tr2(QStringLiteral("شات CorvelPay"), QStringLiteral("CorvelPay Chat"));
    case AppWindow::dravel: return QStringLiteral("Dravel");
    default: return QStringLiteral("Zenvar");
    }
}

QString windowButtonsSheetDescription(AppWindow window) {
    switch (AppWindow::Value(window)) {
    case AppWindow::chat:
        return tr2(QStringLiteral("أيقونة تفتح محادثاتك مباشرة، مثل أيّ تطبيق في هاتفك."),
                   QStringLiteral("An icon that opens your chats directly, like any app on your phone."));
    case AppWindow::dravel:
        return tr2(QStringLiteral("تفتح السوق وفيديوهاتك وأرباحك مباشرة، بنفس حسابك."),
                   QStringLiteral("Opens the market, your videos and earnings directly, with the same account."));
    default:
        return tr2(QStringLiteral("أيقونة تفتح Zenvar مباشرة، مثل أيّ تطبيق في هاتفك."),
                   QStringLiteral("An icon that opens Zenvar directly, like any app on your phone."));
    }
}

// The 96 by 96 dark tile with the window's mark.
class AddWindowIconPreview : public QWidget {
public:
    AddWindowIconPreview(AppWindow window, QWidget* parent) : QWidget(parent), window_(window) {
        setObjectName(QStringLiteral("addWindowIconPreview"));
        setFixedSize(96, 96);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor border = QColor::fromRgba(kWindowButtonsGold);
        border.setAlphaF(0.3);
        p.setPen(QPen(border, 1));
        p.setBrush(QColor::fromRgba(0xFF15131A));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
        // Both boxes share the tile's centre at 48 (20 + 28 and 13 + 35). The Zenvar mark gets 70
        // instead of 56 because it paints a rounded tile of its own, with a margin around the
        // letter.
        const QRectF mark(20, 20, 56, 56);
        if (window_ == AppWindow::chat) {
            // The chat-bubble outline icon in gold.
            p.setPen(QPen(QColor::fromRgba(kWindowButtonsGold), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            QPainterPath bubble;
            bubble.addRoundedRect(QRectF(24, 28, 48, 34), 10, 10);
            // The tail starts at y 61, above the bubble's bottom edge at 62, so the shapes overlap
            // and united() yields a single outline without a line across the joint.
            QPainterPath tail;
            tail.moveTo(34, 61);
            tail.lineTo(30, 72);
            tail.lineTo(46, 61);
            p.drawPath(bubble.united(tail));
        } else if (window_ == AppWindow::dravel) {
            paintSparklesMark(p, mark, 1.0);
        } else {
            paintZenvarMark(p, QRectF(13, 13, 70, 70));
        }
    }

private:
    AppWindow window_;
};

}  // namespace

OpenCorvelButton::OpenCorvelButton(AppWindow current, std::optional<QColor> background, QWidget* parent)
    : QAbstractButton(parent), background_(std::move(background)) {
    setObjectName(QStringLiteral("openCorvelWindow"));
    setToolTip(tr2(QStringLiteral("افتح CorvelPay"), QStringLiteral("Open CorvelPay")));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { open(QPointer<OpenCorvelButton>(this)); });
    // The main window has nothing to open.
    if (current == AppWindow::main) setVisible(false);
}

// Leaves room for the hover ring: the 36 mark, 3 more on both sides and half of the 2 pixel pen on
// both sides make 36 + 6 + 2 = 44, so a smaller size would clip the ring.
QSize OpenCorvelButton::sizeHint() const { return QSize(44, 44); }

void OpenCorvelButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (background_) {
        p.setBrush(*background_);
        p.drawEllipse(QRectF(rect()));
    }
    const QRectF mark((width() - 36) / 2.0, (height() - 36) / 2.0, 36, 36);
    paintCorvelLauncherMark(p, mark);
    // Under the pointer a gold ring answers, and a press darkens the mark.
    if (isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(mark, 9, 9);
    }
    // A press from the keyboard sets isDown() without the pointer being over the button, hence
    // both tests.
    if (hovered_ || isDown()) {
        QColor ring = QColor::fromRgba(kWindowButtonsGold);
        ring.setAlphaF(0.8);
        p.setPen(QPen(ring, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(mark.adjusted(-3, -3, 3, 3), 11, 11);
    }
}

void OpenCorvelButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void OpenCorvelButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Without a provider scope above the button the link goes straight to openWindow, which answers at
// once; otherwise the container's opener is awaited. With the default opener the answer is false,
// so the snack appears. If the button has gone by then, the failure goes unreported, because the
// snack needs the button as its context.
QCoro::Task<> OpenCorvelButton::open(QPointer<OpenCorvelButton> self) {
    di::ProviderContainer* container = di::ProviderScope::of(self);
    bool opened = false;
    if (!container) {
        opened = openWindow(AppWindow::main);
    } else {
        // The local shared_ptr keeps the opener alive while openWebLink is suspended, even if the
        // container drops it.
        auto opener = container->read(webLinkOpenerProvider);
        opened = co_await opener->openWebLink(QUrl(QString::fromLatin1(kMakerWebSite)));
    }
    if (!opened && self)
        showAppSnack(self, tr2(QStringLiteral(u"لم يُعثر على متصفّح على هذا الجهاز لفتح corvelpay.com."),
                               QStringLiteral("No web browser was found on this computer to open corvelpay.com.")));
}

QString addWindowIconLabel(AppWindow window) {
    switch (AppWindow::Value(window)) {
    case AppWindow::chat: return tr2(QStringLiteral("أضف أيقونة الشات إلى هاتفك"), QStringLiteral("Add the chat icon to your phone"));
    case AppWindow::dravel: return tr2(QStringLiteral("أضف أيقونة Dravel إلى هاتفك"), QStringLiteral("Add the Dravel icon to your phone"));
    default: return tr2(QStringLiteral("أضف أيقونة Zenvar إلى هاتفك"), QStringLiteral("Add the Zenvar icon to your phone"));
    }
}

// Both forms fill button_, and the lines after the branch apply to either. With an empty key and
// the chat window, this widget and the inner button are both named addWindowIcon_chat; pass a key
// where a lookup by name must tell them apart.
AddWindowIconButton::AddWindowIconButton(AppWindow window, Form form, Colors colors, const QString& key, QWidget* parent)
    : QWidget(parent), window_(window) {
    setObjectName(key.isEmpty() ? QStringLiteral("addWindowIcon_") + window.name() : key);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, form == Form::labelled ? 4 : 0, 0, 0);
    const QColor fg = colors.foreground.value_or(QColor::fromRgba(kWindowButtonsGold));
    const QString label = addWindowIconLabel(window);
    if (form == Form::labelled) {
        auto* b = new QPushButton(label, this);
        b->setIcon(windowButtonsAddIcon(fg, 18));
        b->setIconSize(QSize(18, 18));
        QFont f = b->font();
        f.setPixelSize(13);
        f.setBold(true);
        b->setFont(f);
        const QColor bg = colors.background.value_or(Qt::transparent);
        // HexArgb keeps the alpha channel in the style sheet. A transparent background becomes
        // #00000000; the default name() would give #000000, an opaque black.
        b->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:%2;border:none;border-radius:14px;padding:5px 12px;}")
                             .arg(fg.name(QColor::HexArgb), bg.name(QColor::HexArgb)));
        button_ = b;
    } else {
        auto* b = new QToolButton(this);
        b->setIcon(windowButtonsAddIcon(fg, 22));
        b->setIconSize(QSize(22, 22));
        // The compact form shows no text, so the label goes into the tooltip.
        b->setToolTip(label);
        b->setAutoRaise(true);
        if (colors.background)
            b->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:18px;}").arg(colors.background->name(QColor::HexArgb)));
        button_ = b;
    }
    button_->setObjectName(QStringLiteral("addWindowIcon_") + window.name());
    button_->setAccessibleName(label);
    button_->setCursor(Qt::PointingHandCursor);
    l->addWidget(button_);
    connect(button_, &QAbstractButton::clicked, this, [this] { open(); });
    // Hide first, then ask: an answer that arrives without suspending calls setAdded inside
    // askAdded, and hiding afterwards would undo it. Hidden also matches added_, which starts as
    // true.
    setVisible(false);
    askAdded(QPointer<AddWindowIconButton>(this), window);
}

void AddWindowIconButton::setAdded(bool added) {
    added_ = added;
    setVisible(!added_);
}

// isWindowIconAdded answers true when the host fails or replies with something other than a bool,
// so the button then stays hidden.
QCoro::Task<> AddWindowIconButton::askAdded(QPointer<AddWindowIconButton> self, AppWindow window) {
    const bool added = co_await isWindowIconAdded(window);
    if (self) self->setAdded(added);
}

// The member is read before the co_await, while the click's widget still exists; after it, self
// decides. A false result, from a dismissed sheet or a failed attempt, leaves added_ alone and the
// button in place for another try.
QCoro::Task<> AddWindowIconButton::open() {
    QPointer<AddWindowIconButton> self(this);
    const bool added = co_await showAddWindowIconSheet(this, window_);
    if (self && added) self->setAdded(true);
}

AddWindowIconSheet::AddWindowIconSheet(AppWindow window, ModalOverlay* sheet, QWidget* parent)
    : QWidget(parent), window_(window), sheet_(sheet) {
    setObjectName(QStringLiteral("addWindowIconSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 20, 24, 24);
    col->setSpacing(10);
    col->addWidget(new AddWindowIconPreview(window, this), 0, Qt::AlignHCenter);
    AppTextStyle nameStyle;
    nameStyle.size = 12;
    nameStyle.weight = 700;
    nameStyle.color = QColor::fromRgba(0xFFA8B0C0);
    auto* name = new AppText(windowButtonsSheetName(window), nameStyle, this);
    name->setAlignment(Qt::AlignHCenter);
    col->addWidget(name);
    AppTextStyle titleStyle;
    titleStyle.size = 18;
    titleStyle.weight = 900;
    auto* title = new AppText(addWindowIconLabel(window), titleStyle, this);
    title->setObjectName(QStringLiteral("addWindowIconTitle"));
    title->setAlignment(Qt::AlignHCenter);
    col->addWidget(title);
    AppTextStyle bodyStyle;
    bodyStyle.size = 13.5;
    bodyStyle.lineHeight = 1.5;
    bodyStyle.color = QColor::fromRgba(0xFFA8B0C0);
    auto* body = new AppText(windowButtonsSheetDescription(window), bodyStyle, this);
    body->setAlignment(Qt::AlignHCenter);
    col->addWidget(body);
    col->addSpacing(8);
    confirm_ = new GoldCtaButton(tr2(QStringLiteral("أضف"), QStringLiteral("Add")), {}, false, this);
    confirm_->setObjectName(QStringLiteral("addWindowIconConfirm"));
    confirm_->setAction([this] {
        if (busy_) return;
        busy_ = true;
        confirm_->setLoading(true);
        confirm_->setAction({});
        add(QPointer<AddWindowIconSheet>(this), window_);
    });
    col->addWidget(confirm_);
}

// Success and failure both show a snack and then close the sheet with the result, so busy_ is
// never reset and another try starts from a new sheet. The snack comes first because it uses self
// as its context; close is last, and nothing here touches self after it.
QCoro::Task<> AddWindowIconSheet::add(QPointer<AddWindowIconSheet> self, AppWindow window) {
    const bool added = co_await addWindowIcon(window);
    if (!self) co_return;
    showAppSnack(self, added ? tr2(QStringLiteral("أُضيفت. تجدها في شاشتك الرئيسية أو مع تطبيقاتك."),
                                   QStringLiteral("Added. You'll find it on your home screen or with your apps."))
                             : tr2(QStringLiteral("تعذّرت الإضافة، حاول مرّة أخرى."), QStringLiteral("Couldn't add it, try again.")));
    if (self->sheet_) self->sheet_->close(added);
}

QCoro::Task<bool> showAddWindowIconSheet(QWidget* context, AppWindow window) {
    auto task = showAppBottomSheet(context, [window](ModalOverlay* sheet) -> QWidget* { return new AddWindowIconSheet(window, sheet); });
    const std::optional<QVariant> value = co_await std::move(task);
    // No value means the sheet closed without a result and counts as false, the same as
    // close(false), so the caller cannot tell a dismissal from a failed attempt.
    co_return value && value->toBool();
}
