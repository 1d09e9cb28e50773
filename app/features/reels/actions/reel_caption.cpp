/*
 * Shows a reel's caption as one shortened line or as an opened panel, and fetches its translation
 * on request. The closed line is painted by the widget itself, while the open form is a scroll
 * area of text blocks above a row with the translate button and a painted "less". Opening, closing
 * and translating change a few flags and then call rebuild, which refills the panel, places its
 * parts and emits changed. The translation runs as a coroutine on its own copies and touches the
 * caption again only if it still exists.
 */
#include "app/features/reels/actions/reel_overlay.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

#include "app/core/widgets/user_content.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/state_pill.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/reels/actions/reel_cta.h"
#include "app/features/reels/actions/reel_overlay_style.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/presentation/controllers/reel_view_controller.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/platform/haptics.h"
#include "app/platform/platform_providers.h"

using namespace reel_style;

// ---- caption -----------------------------------------------------------------------------

namespace {

// Turns blank text into none, so "   " counts as missing and later code need not trim again.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

QString uiLanguage() { return RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar"); }

// The expanded caption's texts, painted as plain text; a tap collapses it.
class ReelCaptionPanel : public QWidget {
public:
    struct Block {
        QString text;
        QFont font;
        QColor color;
        int gapBefore;
    };
    std::vector<Block> blocks;
    std::function<void()> onTap;

    // Adds up the same block heights and gaps that paintEvent steps through, so the two must
    // change together. Blocks of 40 and 30 pixels with gaps of 0 and 4 need 74.
    int contentHeight(int width) const {
        int h = 0;
        for (const auto& b : blocks) h += b.gapBefore + blockHeight(b, width);
        return h;
    }
    static int blockHeight(const Block& b, int width) {
        // The width is at least 1 so that wrapping has room to work with before layout, and the
        // very tall box keeps the height from limiting the text.
        return QFontMetrics(b.font).boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, b.text).height();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        int y = 0;
        for (const auto& b : blocks) {
            y += b.gapBefore;
            const int h = blockHeight(b, width());
            p.setFont(b.font);
            p.setPen(QColor(0, 0, 0, 110));
            // Absolute: the painter would mirror a plain side once more in right-to-left.
            const int align = int(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::TextWordWrap;
            // The dark copy goes first, one pixel down and right, so the coloured text lands on
            // top of its shadow.
            p.drawText(QRect(1, y + 1, width(), h), align, b.text);
            p.setPen(b.color);
            p.drawText(QRect(0, y, width(), h), align, b.text);
            y += h;
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && onTap) onTap();
    }
};

}  // namespace

ReelCaption::ReelCaption(std::shared_ptr<ReelTranslateRepository> translator, std::optional<QString> title,
                         std::optional<QString> description, QStringList tags, qreal fontSize, QWidget* parent)
    : QWidget(parent),
      translator_(std::move(translator)),
      title_(trimmedOrNone(title)),
      description_(trimmedOrNone(description)),
      tags_(std::move(tags)),
      fontSize_(fontSize) {
    setObjectName(QStringLiteral("reel_caption"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The panel and the translate button are created together, so a non-null panel_ also means that
// translate_ can be used.
void ReelCaption::ensurePanel() {
    // Most captions are never opened: the panel and its toggle wait for the first tap.
    if (panel_) return;
    panel_ = new QScrollArea(this);
    panel_->setObjectName(QStringLiteral("reel_caption_open"));
    panel_->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, but its height follows the minimum set in rebuild
    // and resizeEvent; that minimum is what makes a long caption scroll.
    panel_->setWidgetResizable(true);
    panel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Together with the viewport's fill being off, this lets whatever lies behind the caption show
    // through around the text.
    panel_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    panel_->viewport()->setAutoFillBackground(false);
    auto* content = new ReelCaptionPanel;
    // the creator's own title, text and tags; the translate toggle is not inside it
    markUserContent(content);
    // The content is a descendant of this caption, so the captured pointer is valid whenever a tap
    // arrives.
    content->onTap = [this] { setExpanded(false); };
    panel_->setWidget(content);
    panel_->hide();
    translate_ = new ReelTextButton(this);
    translate_->setObjectName(QStringLiteral("reel_translate"));
    connect(translate_, &QAbstractButton::clicked, this, &ReelCaption::toggleTranslate);
    translate_->hide();
}

// Uses the same trimming as the constructor. Tags don't count, so a reel with tags alone has no
// caption content.
bool ReelCaption::hasContent(const std::optional<QString>& title, const std::optional<QString>& description) {
    return trimmedOrNone(title) || trimmedOrNone(description);
}

// Keeps the first six tags and adds the "#" itself: "a" and "b" give "#a  #b". No tags give an
// empty string, which callers take as no tag line.
QString ReelCaption::tagsLine(const QStringList& tags) {
    QStringList out;
    for (int i = 0; i < tags.size() && i < 6; ++i) out << QLatin1Char('#') + tags[i];
    return out.join(QStringLiteral("  "));
}

QFont ReelCaption::mainFont(bool bold) const { return overlayFont(fontSize_, bold ? QFont::Bold : QFont::Medium); }
// The sizes follow the main one: with 15, the secondary font is 14 and the description 13.5.
QFont ReelCaption::secondaryFont() const { return overlayFont(fontSize_ - 1, QFont::Bold); }
QFont ReelCaption::descriptionFont() const { return overlayFont(fontSize_ - 1.5, QFont::Normal); }

// Falls back to the original when this part has no translation, so a translated title can stand
// above an untranslated description.
QString ReelCaption::shownTitle() const {
    if (showingTranslation_ && translatedTitle_) return *translatedTitle_;
    return title_.value_or(QString());
}

QString ReelCaption::shownDescription() const {
    if (showingTranslation_ && translatedDescription_) return *translatedDescription_;
    return description_.value_or(QString());
}

QString ReelCaption::collapsedLine() const {
    const QString t = shownTitle();
    return t.isEmpty() ? shownDescription() : t;
}

// Title and description are joined and judged as one text, so there is one answer and one button
// for both.
bool ReelCaption::offersTranslation() const {
    // The texts as written are judged, never the translation.
    return reelTextLang(title_.value_or(QString()) + QLatin1Char(' ') + description_.value_or(QString())) != uiLanguage();
}

// True when the closed line hides something: a second text, tags, or the end of a line that is too
// wide. A title of 320 pixels in a width of 300 can be opened, while one of 290 with nothing else
// can't.
bool ReelCaption::expandable() const {
    if (!shownTitle().isEmpty() && !shownDescription().isEmpty()) return true;
    if (!tagsLine(tags_).isEmpty()) return true;
    // Measured with the font the line is drawn in, at the width it is drawn at.
    const QFontMetricsF m(mainFont(!shownTitle().isEmpty()));
    return m.horizontalAdvance(collapsedLine()) > width();
}

int ReelCaption::maxPanelHeight() const {
    const QWidget* top = window();
    const int screenHeight = top ? top->height() : (screen() ? screen()->availableGeometry().height() : 800);
    // A third of the window's height but at least 40: a window of 760 allows 253, and one of 90
    // gives 40 instead of 30.
    return std::max(40, screenHeight / 3);
}

int ReelCaption::panelHeight(int width) const {
    if (!panel_) return 0;
    auto* content = static_cast<ReelCaptionPanel*>(panel_->widget());
    // Shorter text gets just the height it needs; longer text is cut at the limit and scrolls.
    return std::min(content->contentHeight(width), maxPanelHeight());
}

int ReelCaption::heightForWidth(int width) const {
    if (!expanded_) return int(std::ceil(QFontMetricsF(mainFont()).height() * 1.35));
    // The last row is counted even when the translate button is hidden, because "less" is painted
    // there. The button exists by now, since rebuild creates the panel before it asks for a new
    // layout.
    return panelHeight(width) + 4 + translate_->sizeHint().height();
}

QSize ReelCaption::sizeHint() const { return {200, heightForWidth(std::max(width(), 200))}; }

void ReelCaption::setExpanded(bool expanded) {
    // Setting the same state again does nothing, so changed is not emitted for it.
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    rebuild();
}

// Must follow every change to the open or translation flags. A caption that was never opened takes
// the short way out and creates no panel.
void ReelCaption::rebuild() {
    if (!expanded_ && !panel_) {
        updateGeometry();
        update();
        Q_EMIT changed();
        return;
    }
    ensurePanel();
    auto* content = static_cast<ReelCaptionPanel*>(panel_->widget());
    content->blocks.clear();
    if (expanded_) {
        const QString t = shownTitle(), d = shownDescription(), tags = tagsLine(tags_);
        if (!t.isEmpty()) content->blocks.push_back({t, mainFont(), kCaptionWhite, 0});
        // The gap separates the description from the title; without a title it starts at the very
        // top.
        if (!d.isEmpty()) content->blocks.push_back({d, descriptionFont(), QColor(255, 255, 255, 230), t.isEmpty() ? 0 : 4});
        if (!tags.isEmpty()) content->blocks.push_back({tags, overlayFont(12.5, QFont::Bold), kGold, 4});
        if (translating_) translate_->setText(tr2(QStringLiteral("يترجم…"), QStringLiteral("Translating…")));
        else if (showingTranslation_) translate_->setText(tr2(QStringLiteral("عرض الأصل"), QStringLiteral("Show original")));
        else translate_->setText(tr2(QStringLiteral("ترجم"), QStringLiteral("Translate")));
        // Disabled while a request runs; toggleTranslate has its own test as well, because it can
        // also be called directly.
        translate_->setEnabled(!translating_);
        translate_->setFont(secondaryFont());
        translate_->setVisible(offersTranslation());
    } else {
        translate_->hide();
    }
    panel_->setVisible(expanded_);
    content->setMinimumHeight(content->contentHeight(std::max(1, width())));
    updateGeometry();
    // Called by hand because opening or a new text may leave the widget's size unchanged, and Qt
    // would then send no resize event. The null is fine as the handler doesn't read its argument.
    resizeEvent(nullptr);
    update();
    // Comes last, so listeners see the new texts and geometry.
    Q_EMIT changed();
}

void ReelCaption::resizeEvent(QResizeEvent*) {
    if (!expanded_ || !panel_) return;
    const int ph = panelHeight(width());
    panel_->setGeometry(0, 0, width(), ph);
    // A new width wraps the text differently, so the height to scroll through is measured again.
    static_cast<ReelCaptionPanel*>(panel_->widget())->setMinimumHeight(static_cast<ReelCaptionPanel*>(panel_->widget())->contentHeight(width()));
    const QSize b = translate_->sizeHint();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In right-to-left the button sits at the right edge: 80 pixels wide in a width of 300, it
    // starts at 220. The 4 pixels below the panel must match heightForWidth and paintEvent.
    translate_->setGeometry(rtl ? width() - b.width() : 0, ph + 4, b.width(), b.height());
}

void ReelCaption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (expanded_) {
        // "less" after the toggle (or alone) on the panel's last row.
        const int y = panelHeight(width()) + 4;
        const QString less = tr2(QStringLiteral("أقلّ"), QStringLiteral("less"));
        p.setFont(secondaryFont());
        // Leaves room for the visible button plus 14 pixels, so a button of 60 moves "less" in by
        // 74 from the starting side.
        const int start = translate_->isVisible() ? translate_->sizeHint().width() + 14 : 0;
        const QRect r = rtl ? QRect(0, y, width() - start, translate_->sizeHint().height())
                            : QRect(start, y, width() - start, translate_->sizeHint().height());
        p.setPen(kCaptionDim);
        p.drawText(r, int((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter), less);
        return;
    }
    const bool hasTitle = !shownTitle().isEmpty();
    const QFont f = mainFont(hasTitle);
    const bool more = expandable();
    QString moreText;
    int moreWidth = 0;
    if (more) {
        moreText = tr2(QStringLiteral("المزيد"), QStringLiteral("more"));
        // The label's room, including a 6 pixel gap, is taken off before the line is shortened.
        // With a width of 300 and a label of 34, the line gets 260.
        moreWidth = QFontMetrics(secondaryFont()).horizontalAdvance(moreText) + 6;
    }
    const QString line = QFontMetrics(f).elidedText(collapsedLine(), Qt::ElideRight, std::max(0, width() - moreWidth));
    const int lineWidth = QFontMetrics(f).horizontalAdvance(line);
    // The box is exactly as wide as the shortened line and is put at the right edge for
    // right-to-left, so the label can be placed next to the text's real end.
    const QRect lineRect = rtl ? QRect(width() - lineWidth, 0, lineWidth, height()) : QRect(0, 0, lineWidth, height());
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(lineRect.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, line);
    p.setPen(kCaptionWhite);
    p.drawText(lineRect, Qt::AlignVCenter | Qt::AlignLeft, line);
    if (more) {
        p.setFont(secondaryFont());
        p.setPen(kCaptionDim);
        // QRect::right() is one less than left plus width, so adding 7 leaves a gap of 6: a line
        // of 100 ends at 99 and the label starts at 106.
        const QRect mr = rtl ? QRect(lineRect.left() - moreWidth, 0, moreWidth - 6, height()) : QRect(lineRect.right() + 7, 0, moreWidth, height());
        p.drawText(mr, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute), moreText);
    }
}

// A tap on a line that already shows everything does nothing.
void ReelCaption::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (expanded_) setExpanded(false);
    else if (expandable()) setExpanded(true);
}

// Goes back to the original if the translation is showing, and shows a kept translation again
// without a new request. After a request where both parts failed nothing is kept, so the next tap
// asks again.
void ReelCaption::toggleTranslate() {
    if (translating_) return;
    if (showingTranslation_) {
        showingTranslation_ = false;
        rebuild();
        return;
    }
    if (translatedTitle_ || translatedDescription_) {
        showingTranslation_ = true;
        rebuild();
        return;
    }
    // Set before the call, because the coroutine starts at once and clears the flag when it
    // finishes; setting it afterwards could leave the button stuck on "Translating…".
    translating_ = true;
    rebuild();
    runTranslate(ReelAlive<ReelCaption>{alive_, this}, translator_, title_, description_, uiLanguage());
}

// Takes the repository and texts by value, so they stay alive in the coroutine while it waits,
// even if the caption is deleted.
QCoro::Task<> ReelCaption::runTranslate(ReelAlive<ReelCaption> self, std::shared_ptr<ReelTranslateRepository> translator,
                                        std::optional<QString> title, std::optional<QString> description, QString to) {
    // Both parts go out at once (tasks start when made) and the caption waits for both.
    const auto ask = [translator, to](std::optional<QString> text) -> QCoro::Task<std::optional<QString>> {
        if (!text) co_return std::nullopt;
        try {
            auto t = translator->translate(*text, to);
            co_return co_await std::move(t);
        } catch (...) {
            // Each part handles its own failure, so one failed request doesn't lose the other's
            // result.
            co_return std::nullopt;
        }
    };
    auto titleTask = ask(title);
    auto descriptionTask = ask(description);
    const std::optional<QString> t = co_await std::move(titleTask);
    const std::optional<QString> d = co_await std::move(descriptionTask);
    // The caption may have gone during the waits, so this test must come before the first use of
    // its members.
    if (!self) co_return;
    self->translating_ = false;
    self->translatedTitle_ = t;
    self->translatedDescription_ = d;
    self->showingTranslation_ = t || d;
    self->rebuild();
    if (!t && !d) showAppSnack(self, tr2(QStringLiteral("تعذّرت الترجمة الآن، حاول بعد قليل"), QStringLiteral("Couldn't translate right now, try again shortly")));
}
