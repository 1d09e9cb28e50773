#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>

// Posts errors that nothing else handled to the backend, once per distinct error and
// screen in a run, without personal data: a fingerprint, the type name, the first frame
// of our own code, the screen path with ids masked, the version and the platform.
// On only in "staging" and "prod".
class ClientErrorReporter {
public:
    enum class Kind { Platform, Framework };

    static QCoro::Task<> init(QString apiBaseUrl, bool enabled);
    static bool isEnabled();

    // Never fails, never waits for the post.
    static void report(const std::exception& error, const QString& stack, Kind kind);
    static void report(std::exception_ptr error, const QString& stack, Kind kind);
    static void reportClass(const QString& errorClass, const QString& stack, Kind kind);

    // The router's current location; kept as its screen key.
    static void setScreen(const QString& locationPath);
    static QString currentScreen();

    static QString screenKey(const QString& path);
    static QString fingerprint(const QString& errorClass, const QString& frame);
    static QString appFrame(const QString& stack);
    static QString kindName(Kind kind);
    // The readable type name of an exception.
    static QString typeNameOf(const std::exception& error);

    // Tests only: back to the state before init.
    static void resetForTests();
};
