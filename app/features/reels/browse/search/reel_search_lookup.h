#pragma once

// The people and showroom half of the reel search: its own 350 ms debounce beside the clip
// search's, both requests together, a failure of either counted as nothing found, and an
// answer kept only while the field still reads the query it was asked for.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "app/features/profile/reputation/data/showroom_directory.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/domain/reel_timers.h"

class ReelSearchLookup {
public:
    static constexpr int kDebounceMs = 350;

    // `fieldText` reads the field as it is now; `changed` is told after every change.
    ReelSearchLookup(std::shared_ptr<ZenvarRepository> people, std::shared_ptr<ShowroomDirectoryRepository> showrooms,
                     std::shared_ptr<ReelTimers> timers, std::function<QString()> fieldText, std::function<void()> changed);
    ~ReelSearchLookup();

    void onEdited(const QString& text);
    // The keyboard's search action: looks up at once; a pending debounce still fires.
    void onSubmitted(const QString& text);

    const QString& lookedUpQuery() const { return lookedUpQuery_; }
    bool looking() const { return looking_; }
    const std::vector<ReelPerson>& people() const { return people_; }
    const std::vector<ShowroomHit>& shops() const { return shops_; }

private:
    void run(const QString& query);
    static QCoro::Task<> lookUp(std::weak_ptr<bool> alive, ReelSearchLookup* self, QString query);

    std::shared_ptr<ZenvarRepository> peopleRepository_;
    std::shared_ptr<ShowroomDirectoryRepository> showroomRepository_;
    std::shared_ptr<ReelTimers> timers_;
    std::function<QString()> fieldText_;
    std::function<void()> changed_;
    std::unique_ptr<ReelTimer> debounce_;
    QString lookedUpQuery_;
    bool looking_ = false;
    std::vector<ReelPerson> people_;
    std::vector<ShowroomHit> shops_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
