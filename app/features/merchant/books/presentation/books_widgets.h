#pragma once

// The small display blocks of the book's pages: a card with an icon and a title, label-value
// lines, list tiles, the state message and a section that follows one future provider.

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace books_look {
inline constexpr QRgb kGreen = 0xFF69F0AE;
inline constexpr QRgb kOrange = 0xFFFFAB40;
inline constexpr QRgb kGold = 0xFFAF8B3A;
QColor green();
QColor orange();
QColor gold();
}  // namespace books_look

// A rounded card; `highlighted` adds the orange border at 40 %.
class BooksCard : public QWidget {
    Q_OBJECT
public:
    // With a title: the gold icon and the title in heavy type head the card.
    BooksCard(const QString& title, const QString& icon, bool highlighted = false, QWidget* parent = nullptr);
    QVBoxLayout* body() const { return body_; }
    void setBorder(std::optional<QColor> border);
    // A card with a tap action is clickable (and reachable by the keyboard).
    void setOnTap(std::function<void()> tap);
    bool tappable() const { return static_cast<bool>(tap_); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QVBoxLayout* body_;
    std::optional<QColor> border_;
    std::function<void()> tap_;
};

namespace books_ui {
// A muted label taking the free width, the value bold at the end (left to right inside).
QWidget* statLine(const QString& label, const QString& value, std::optional<QColor> valueColor = std::nullopt);
// Title (and subtitle) at the start, the value at the end; orange when highlighted.
QWidget* lineTile(const QString& title, const QString& value, const std::optional<QString>& subtitle, bool highlighted);
// A centred muted message with an optional "Retry" under it.
QWidget* message(const QString& text, std::function<void()> retry = {}, const QString& objectName = QString());
QWidget* progress(const QString& objectName = QString());
// A small blank gap.
QWidget* gap(int height);
// A label for a text that holds the book's signs (arrows, triangles, stars): the signs are
// drawn from the icon set, the arrow along the reading direction.
QLabel* pictoLabel(const QString& text, int px, int weight, const QColor& color, Qt::LayoutDirection direction);
// A wrapping line of small facts: "label value".
QWidget* tinyFacts(const std::vector<std::pair<QString, QString>>& facts);
}  // namespace books_ui

// Shows what `build` makes of one future provider's value and follows it. While a retry
// reloads, the failure shown before stays until the new result arrives.
template <class T>
class BooksAsyncSection : public QWidget {
public:
    using Build = std::function<QWidget*(const di::AsyncValue<T>&)>;
    // `provider`: a future provider or a member of a future provider family.
    template <class P>
    BooksAsyncSection(di::ProviderContainer& c, const P& provider, Build build, QWidget* parent = nullptr)
        : QWidget(parent), build_(std::move(build)) {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        di::bindTo<di::AsyncValue<T>>(bindings_, c, provider, [this](const di::AsyncValue<T>& v) { apply(v); });
    }

private:
    void apply(const di::AsyncValue<T>& v) {
        if (v.isLoading() && !v.hasData() && showingError_) return;
        showingError_ = v.hasError() && !v.isLoading();
        if (current_) delete current_.data();
        QWidget* next = build_(v);
        current_ = next;
        if (next) {
            layout_->addWidget(next);
            workspace_ui::showWithParent(next);
        }
        setVisible(next != nullptr);
    }

    Build build_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> current_;
    bool showingError_ = false;
    di::Bindings bindings_{this};
};
