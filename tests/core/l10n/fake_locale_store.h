#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <functional>
#include <stdexcept>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/locale_preferences_store.h"

namespace l10n_test {

// A language store in memory, with a slow read and failures on demand.
class FakeLocaleStore : public LocalePreferencesStore {
public:
    std::optional<QString> stored;
    int readDelayMs = 0;
    bool failRead = false;
    bool failWrite = false;
    QStringList writes;

    QCoro::Task<std::optional<QString>> readLanguageCode() override {
        // The value as it was when the read began, as a real store would give it.
        const std::optional<QString> value = stored;
        if (readDelayMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(readDelayMs));
        if (failRead) throw std::runtime_error("read failed");
        co_return value;
    }
    QCoro::Task<> writeLanguageCode(QString code) override {
        writes << code;
        if (failWrite) throw std::runtime_error("write failed");
        stored = code;
        co_return;
    }
};

inline bool spinUntil(const std::function<bool()>& done, int ms = 2000) { return QTest::qWaitFor(done, ms); }

// Every test starts from the process defaults: Arabic texts, left-to-right application.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        RuntimeLocalizations::use(QStringLiteral("ar"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

}  // namespace l10n_test
