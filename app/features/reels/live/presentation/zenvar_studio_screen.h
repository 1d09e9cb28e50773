#pragma once

// The creator's workplace: their clips, the drafts on this device, their series and their
// promotions, with the work that belongs to one clip (text over it, its series, promoting
// it, its product) and the way to a new upload or the Pro plan.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/reels/live/data/studio_repository.h"

class QStackedWidget;
class QTabBar;
class QMenu;
class QVBoxLayout;
class StudioRowList;

namespace studio_rules {
struct MenuEntry {
    QString value;
    QString text;
    QString key;
};
QStringList menuValues(const MyUserReel& reel);
std::vector<MenuEntry> menuEntries(const MyUserReel& reel);
QString clipSubtitle(const MyUserReel& reel);
QString whenLabel(const QDateTime& local);
// The overlay dialog's answer as the edit to send: blank text removes the overlay.
CreatorEdit overlayEdit(const QString& text, const QString& position);
// A series title answer: trimmed, nothing under 2 characters.
std::optional<QString> seriesTitle(const QString& typed);
}  // namespace studio_rules

class ZenvarStudioScreen : public QWidget {
    Q_OBJECT
public:
    ZenvarStudioScreen(di::ProviderContainer& container, bool merchantMode, QWidget* parent = nullptr);

    void selectTab(int index);
    int actionButtonCount() const;
    StudioRowList* clipList() const { return clipList_; }
    StudioRowList* draftList() const { return draftList_; }
    StudioRowList* seriesList() const { return seriesList_; }
    QCoro::Task<> choose(QString reelId, QString value);
    QCoro::Task<> editOverlay(QString reelId);
    QCoro::Task<> editSeries(QString reelId);
    QCoro::Task<> newSeries();
    QCoro::Task<> renameSeries(QString seriesId);
    QCoro::Task<> deleteSeries(QString seriesId);
    QCoro::Task<> openDraft(QString draftId);
    QCoro::Task<> deleteDraft(QString draftId);
    QCoro::Task<> upload(bool photos);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showClips(const di::AsyncValue<std::vector<MyUserReel>>& value);
    void showDrafts(const di::AsyncValue<std::vector<StudioDraft>>& value);
    void showSeries(const di::AsyncValue<std::vector<KnightSeries>>& value);
    QMenu* clipMenu(const MyUserReel& reel, QWidget* owner);
    QMenu* seriesMenu(const QString& seriesId, QWidget* owner);
    void rowButton(const QString& id, const QString& button, QPoint anchor);
    static QCoro::Task<> runChoice(QPointer<ZenvarStudioScreen> self, di::ProviderContainer* c, MyUserReel reel, QString value);
    static QCoro::Task<> runOverlay(QPointer<ZenvarStudioScreen> self, di::ProviderContainer* c, MyUserReel reel);
    static QCoro::Task<> runSeriesPick(QPointer<ZenvarStudioScreen> self, di::ProviderContainer* c, QString reelId);
    static QCoro::Task<> runSeriesWrite(QPointer<ZenvarStudioScreen> self, di::ProviderContainer* c, int kind, QString seriesId);
    static QCoro::Task<> runUpload(QPointer<ZenvarStudioScreen> self, di::ProviderContainer* c, std::optional<StudioDraft> draft, bool photos);
    void say(const QString& text);

    di::ProviderContainer& container_;
    bool merchantMode_;
    int actionButtons_ = 0;
    std::vector<MyUserReel> clips_;
    std::vector<StudioDraft> drafts_;
    std::vector<KnightSeries> series_;
    QTabBar* tabs_ = nullptr;
    QPushButton* back_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    StudioRowList* clipList_ = nullptr;
    StudioRowList* draftList_ = nullptr;
    StudioRowList* seriesList_ = nullptr;
    di::Bindings bindings_{this};
};
