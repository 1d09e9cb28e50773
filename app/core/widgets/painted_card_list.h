#pragma once

// A long list of cards as one model and one painted delegate: each card is a head (a title with
// a trailing text or pill at the end), wrapped lines, and buttons (flat ones flowing in a row,
// filled or outlined ones the card's width), hit-tested by the view. Row heights are measured
// once per width, and rows are laid out in batches, so a long list shows its first screen at once.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QListView>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/widgets/vector_list_model.h"

class ImageCache;

struct CardLine {
    QString text;
    QColor color = QColor(0xEE, 0xEE, 0xF2);
    int pixelSize = 13;
    int weight = 400;           // a QFont::Weight value
    int maxLines = 0;           // 0: as many as the text needs
    bool leftToRight = false;   // codes and amounts keep their order in Arabic
    qreal letterSpacing = 0;
    bool monospace = false;     // tokens and codes
    QString key{};              // when set, a screen reader and Tab reach the line by this name
};

struct CardButton {
    enum class Look { flat, filled, outlined };
    QString key;     // names the button in tests and in `buttonPressed`
    QString label;
    QString icon;    // from the icon set, optional
    Look look = Look::flat;
    QColor color = QColor(0xD4, 0xB0, 0x74);  // the text (flat, outlined) or the fill (filled)
    bool enabled = true;
    QString tip{};   // what a screen reader says of an icon-only button (no label)
};

// A small square picture at the card's reading start, beside the head and the lines: the
// address's picture cropped to fill, or a dark placeholder with an icon while it loads, when it
// fails or when there is no address.
struct CardPicture {
    QString url;
    QString placeholderIcon = QStringLiteral("inventory_2");
    int side = 56;
    qreal opacity = 1;
};

struct PaintedCard {
    QString key;  // the row's name, e.g. "worker_<id>"
    QColor border = QColor(0x3A, 0x41, 0x50);
    QColor fill = Qt::transparent;
    CardLine title;
    QString titleKey;  // when set, the title is pressed like a button of that key
    std::optional<CardLine> trailing;  // beside the title, at the reading end
    bool trailingPill = false;         // the trailing text on a tinted pill
    std::vector<CardLine> lines;
    std::vector<CardButton> buttons;
    std::optional<CardPicture> picture;
};

class PaintedCardList : public QListView {
    Q_OBJECT
public:
    using Handlers = QHash<QString, std::function<void()>>;
    explicit PaintedCardList(QWidget* parent = nullptr);
    // The cards and what each button key runs when pressed (besides `buttonPressed`).
    void setCards(std::vector<PaintedCard> cards, Handlers handlers = {});
    const std::vector<PaintedCard>& cards() const;
    // The row of a card key, -1 when absent.
    int rowOf(const QString& cardKey) const;
    // Where a button sits, in viewport coordinates (empty when there is none).
    QRect buttonRect(const QString& buttonKey) const;
    // Presses a button by its key as a click does; false when there is none, or it is disabled or busy.
    bool press(const QString& buttonKey);
    // A busy button shows "…" and takes no press until it is cleared.
    void setBusy(const QString& buttonKey, bool busy);
    bool isBusy(const QString& buttonKey) const { return busy_.contains(buttonKey); }
    // The card's height at a row width; the delegate's and the hit-tests' one measure.
    int cardHeight(int row, int width) const;
    // Inside a scrolling page: the list takes the height of all its cards and lets the page
    // scroll; it still paints only the cards in view.
    void setFitsContent(bool fits);
    // The room between the list's sides and its cards (16 by default; 0 where the page has margins).
    void setCardInset(int side);
    int cardInset() const { return inset_; }
    // Where card pictures come from (each address asked once; none: placeholders only).
    void setPictures(std::shared_ptr<ImageCache> images);
    // A card's loaded picture; asks for it once when it is not there yet.
    std::optional<QImage> pictureOf(int row) const;

Q_SIGNALS:
    void buttonPressed(QString cardKey, QString buttonKey);
    // Enter or a double click on a card.
    void cardActivated(QString cardKey);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class PaintedCardDelegate;
    using Model = VectorListModel<PaintedCard>;
    void fitHeight();
    std::optional<std::pair<int, QString>> buttonAt(const QPoint& viewportPoint) const;  // (row, button key)
    Model* model_;
    QSet<QString> busy_;
    Handlers handlers_;
    mutable std::vector<int> heights_;  // by row, for `heightsWidth_`; 0 when not measured yet
    mutable int heightsWidth_ = -1;
    bool fits_ = false;
    quint64 generation_ = 0;  // what the delegate's kept pictures were drawn from, unique in the run
    int inset_ = 16;
    std::shared_ptr<ImageCache> images_;
    mutable QSet<QString> askedPictures_;  // a failed address stays on the placeholder
};
