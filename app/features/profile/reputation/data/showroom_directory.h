#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"

struct ShowroomOffering {
    QString title;
    QString priceMinor;
    bool operator==(const ShowroomOffering&) const = default;
};

struct ShowroomHit {
    QString businessName;
    QString businessSlug;
    bool isVerified = false;
    std::optional<QString> accountNumber;
    std::vector<ShowroomOffering> offerings;

    // Throws ShowroomFormatError for an account number that is not text.
    static ShowroomHit fromJson(const json::Object& o);
    bool operator==(const ShowroomHit&) const = default;
};

class ShowroomFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ShowroomException : public std::exception {
public:
    explicit ShowroomException(QString code) : code_(std::move(code)), what_(toString().toStdString()) {}
    const QString& code() const { return code_; }
    QString toString() const { return QStringLiteral("ShowroomException(") + code_ + QLatin1Char(')'); }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

class ShowroomDirectoryRepository {
public:
    explicit ShowroomDirectoryRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    virtual ~ShowroomDirectoryRepository() = default;
    // Fewer than two characters after trimming: no request, no hits.
    virtual QCoro::Task<std::vector<ShowroomHit>> search(QString query);
    virtual QCoro::Task<std::vector<ShowroomHit>> following();

    static std::vector<ShowroomHit> hits(const json::Value& body, QStringView key);
    static QString code(const HttpFailure& failure);

private:
    std::shared_ptr<HttpClient> client_;
};

// "dev" has no server: two sample showrooms, one of them followed. The person's own store
// carries the person's one verification level (`ownVerified`), as its showroom does.
class SampleShowroomDirectory : public ShowroomDirectoryRepository {
public:
    explicit SampleShowroomDirectory(std::function<bool()> ownVerified = {})
        : ShowroomDirectoryRepository(nullptr), ownVerified_(std::move(ownVerified)) {}
    QCoro::Task<std::vector<ShowroomHit>> search(QString query) override;
    QCoro::Task<std::vector<ShowroomHit>> following() override;

private:
    std::vector<ShowroomHit> samples() const;
    std::function<bool()> ownVerified_;
};

extern const di::Provider<std::shared_ptr<ShowroomDirectoryRepository>> showroomDirectoryRepositoryProvider;

// Waits a pause after the last change before it hands the text on. The timer is given, so a
// test drives it with a clock of its own.
class ShowroomQueryDebounce {
public:
    using Schedule = std::function<std::function<void()>(int ms, std::function<void()> fire)>;  // returns a cancel
    ShowroomQueryDebounce(Schedule schedule, std::function<void(const QString&)> apply)
        : schedule_(std::move(schedule)), apply_(std::move(apply)) {}
    ~ShowroomQueryDebounce();
    void changed(const QString& text);
    // The keyboard's search action: at once.
    void submitted(const QString& text);

private:
    Schedule schedule_;
    std::function<void(const QString&)> apply_;
    std::function<void()> cancel_;
};

// The showrooms whose sellers the member follows, shared by the showrooms screen and every
// follow button on screen; dropped when none of them watches it.
extern const di::FutureProvider<std::vector<ShowroomHit>> followedShowroomsProvider;
