/*
 * Declares the two Zenvar sheets and the coroutines that show them. Each sheet runs its requests
 * in static coroutines that get a QPointer to the sheet and their own share of the repository, so
 * a request can outlive the sheet that started it. The inline accessors expose the state a sheet
 * holds, such as loading, failure and the chosen codes, without changing it.
 */
#pragma once

// The interests and area sheet (offered once by itself when the feed opens), the sheet of
// blocked authors, and the confirmation that blocks a reel's author.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/presentation/sheets/reel_place_picker.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QVBoxLayout;
class ModalOverlay;
class ImageCache;

QString reelCategoryLabel(const QString& code);

// The sheet's content; `onSaved` runs after a successful save (the lanes reload).
class ReelInterestsSheet : public QWidget {
    Q_OBJECT
public:
    ReelInterestsSheet(std::shared_ptr<ZenvarRepository> repository, ModalOverlay* overlay, std::function<void()> onSaved,
                       QWidget* parent = nullptr);
    void load();
    // Returns a task the caller can await, unlike load(), which returns void and gives no way to
    // wait for its end.
    QCoro::Task<> save();

    bool loading() const { return loading_; }
    bool loadFailed() const { return loadFailed_; }
    bool saving() const { return saving_; }
    const QStringList& chosen() const { return chosen_; }
    void toggle(const QString& code);
    void choosePlace(std::optional<QString> code);
    QAbstractButton* saveButton() const { return save_; }
    QAbstractButton* retryButton() const { return retry_; }

private:
    void rebuild();
    // Static, with by-value parameters that live in the coroutine's frame: a member coroutine
    // would keep a raw `this` across each suspension. `self` turns null when the sheet is
    // destroyed, so it has to be tested after every co_await.
    static QCoro::Task<> loadInterests(QPointer<ReelInterestsSheet> self, std::shared_ptr<ZenvarRepository> repository);
    static QCoro::Task<> loadPlaces(QPointer<ReelInterestsSheet> self, std::shared_ptr<ZenvarRepository> repository);
    static QCoro::Task<> runSave(QPointer<ReelInterestsSheet> self, std::shared_ptr<ZenvarRepository> repository);

    std::shared_ptr<ZenvarRepository> repository_;
    // Does not own the overlay; the pointer clears itself if the overlay is destroyed first.
    QPointer<ModalOverlay> overlay_;
    std::function<void()> onSaved_;
    QStringList categories_ = reelCategoryCodes();
    QStringList chosen_;
    // Starts true, so a sheet whose load has not finished is not mistaken for one with no
    // interests chosen.
    bool loading_ = true;
    bool loadFailed_ = false;
    bool saving_ = false;
    std::vector<ReelPlace> places_;
    // No value means no place is set, the same meaning ReelPlacePicker gives to its "Not set"
    // item.
    std::optional<QString> place_;
    std::optional<QString> savedPlace_;
    QWidget* chips_ = nullptr;
    QLabel* status_ = nullptr;
    ReelPlacePicker* placePicker_ = nullptr;
    QLabel* placeLabel_ = nullptr;
    QAbstractButton* later_ = nullptr;
    QAbstractButton* save_ = nullptr;
    QAbstractButton* retry_ = nullptr;
};

class ReelBlocksSheet : public QWidget {
    Q_OBJECT
public:
    // `images` (optional) brings the blocked members' pictures.
    ReelBlocksSheet(std::shared_ptr<ZenvarRepository> repository, std::shared_ptr<ImageCache> images = nullptr, QWidget* parent = nullptr);
    void load();
    const std::optional<std::vector<ReelBlockedKnight>>& blocked() const { return blocked_; }
    bool failed() const { return failed_; }

private:
    void rebuild();
    static QCoro::Task<> fetch(QPointer<ReelBlocksSheet> self, std::shared_ptr<ZenvarRepository> repository);
    static QCoro::Task<> runUnblock(QPointer<ReelBlocksSheet> self, std::shared_ptr<ZenvarRepository> repository, QString userId);

    std::shared_ptr<ZenvarRepository> repository_;
    std::shared_ptr<ImageCache> images_;
    // No value and an empty vector differ: the first means there is no list yet, the second a list
    // with nobody in it.
    std::optional<std::vector<ReelBlockedKnight>> blocked_;
    bool failed_ = false;
    QVBoxLayout* list_ = nullptr;
    // The `class` keyword in the declaration also declares the global QScrollArea, which has no
    // forward declaration above.
    class QScrollArea* scroll_ = nullptr;
    QVBoxLayout* rows_ = nullptr;

protected:
    bool event(QEvent* e) override;
};

// `context` is a QPointer because the widget may be destroyed while the coroutine is suspended.
QCoro::Task<> showReelInterestsSheet(QPointer<QWidget> context, std::shared_ptr<ZenvarRepository> repository,
                                     std::function<void()> onSaved);
// Asks once: when the repository says so, marks the question asked, then opens the sheet.
QCoro::Task<> maybeAskReelInterests(QPointer<QWidget> context, std::shared_ptr<ZenvarRepository> repository,
                                    std::function<void()> onSaved);
QCoro::Task<> showReelBlocksSheet(QPointer<QWidget> context, std::shared_ptr<ZenvarRepository> repository,
                                  std::shared_ptr<ImageCache> images = nullptr);
QCoro::Task<bool> confirmBlockReelAuthor(QPointer<QWidget> context, std::shared_ptr<ZenvarRepository> repository, QString reelId);
