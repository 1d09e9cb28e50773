#pragma once

// The sheet where the member picks one of the server's animated styles for a product and
// has a clip made from it, or an own clip remade in it. ClipStyleState is what it decides;
// ClipStyleSheet shows it.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/features/merchant/data/merchant_store_repository.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QHBoxLayout;
namespace di {
class ProviderContainer;
}

class ClipStyleState {
public:
    qint64 variantSeed() const { return variantSeed_; }
    bool loading() const { return loading_; }
    bool loadFailed() const { return loadFailed_; }
    bool making() const { return making_; }
    const std::optional<ClipStylePreviews>& previews() const { return previews_; }
    const std::optional<QString>& style() const { return style_; }
    const std::optional<qint64>& variant() const { return variant_; }

    // A new fetch: for another version the seed moves on first.
    void startLoad(bool anotherVersion);
    // Keeps the selected style when the new previews still offer it, else the recommended
    // one, else the first; none without previews.
    void loaded(ClipStylePreviews previews);
    void failed();
    void select(const ClipStylePreview& preview);
    void setMaking(bool making) { making_ = making; }
    bool showsRetry() const { return !loading_ && (loadFailed_ || !previews_ || previews_->previews.empty()); }
    bool canMake() const { return style_.has_value() && !loading_ && !making_; }
    bool canAskAnother() const { return !loading_ && !making_; }

private:
    qint64 variantSeed_ = 0;
    std::optional<ClipStylePreviews> previews_;
    bool loading_ = true;
    bool loadFailed_ = false;
    bool making_ = false;
    std::optional<QString> style_;
    std::optional<qint64> variant_;
};

namespace clip_style {
// A preview image decoded under a size cap; null when it is too big or unreadable.
QImage previewImage(const QByteArray& bytes);
// The style's name in the active language.
QString nameOf(const ClipStylePreview& preview);
}  // namespace clip_style

class ClipStyleSheet : public QWidget {
    Q_OBJECT
public:
    // `done` gets the made or remade clip's id; the sheet's owner closes it then.
    ClipStyleSheet(std::shared_ptr<MerchantStoreRepository> store, QString productId, std::optional<QString> remakeReelId,
                   std::function<void(QString)> done, QWidget* parent = nullptr);
    const ClipStyleState& state() const { return state_; }
    void load(bool anotherVersion);
    QCoro::Task<> make();

private:
    static QCoro::Task<> runLoad(QPointer<ClipStyleSheet> self, std::shared_ptr<MerchantStoreRepository> store, QString productId, qint64 seed);
    void rebuild();

    std::shared_ptr<MerchantStoreRepository> store_;
    QString productId_;
    std::optional<QString> remakeReelId_;
    std::function<void(QString)> done_;
    ClipStyleState state_;
    quint64 load_ = 0;
    QStackedWidget* box_ = nullptr;
    QWidget* tiles_ = nullptr;
    QHBoxLayout* tileRow_ = nullptr;
    QPushButton* another_ = nullptr;
    QPushButton* make_ = nullptr;
};

// Opens the sheet in the app's bottom sheet; the clip's id, or nothing when it was closed.
QCoro::Task<std::optional<QString>> showClipStyleSheet(QWidget* context, di::ProviderContainer& container, QString productId,
                                                       std::optional<QString> remakeReelId = std::nullopt);
