/*
 * Reduces an unhandled error to a type name, one source frame and a masked screen path, and posts
 * each combination once in a run. The `report` overloads find the type name and hand over to
 * `reportClass`, which drops repeats and starts the post without waiting for it. They share one
 * process-wide state that has no lock, and send nothing until `init` has built the client.
 * Exceptions raised while reporting are swallowed, so a report does not cause a second error.
 */
#include "app/core/observability/client_error_reporter.h"

#include <QRegularExpression>
#include <QSet>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/core/network/dio_client.h"
#include "app/core/observability/client_platform.h"

namespace {

struct ReporterState {
    std::shared_ptr<HttpClient> client;
    QString version;
    // The path the router shows, keyed only when a report needs it: the key's patterns are
    // compiled at their first use, which every start's first route paid before its first frame.
    QString screenPath = QStringLiteral("/");
    QString screen = QStringLiteral("/");
    // True while `screen` matches `screenPath`: `setScreen` clears it, `shownScreen` sets it
    // again. The initial "/" is its own key, so it starts true.
    bool screenKeyed = true;
    // Keys of the form "fingerprint|screen", kept for the whole run.
    QSet<QString> sent;
};

ReporterState& state() {
    static ReporterState s;
    return s;
}

const QString& shownScreen(ReporterState& s) {
    if (!s.screenKeyed) {
        s.screen = ClientErrorReporter::screenKey(s.screenPath);
        s.screenKeyed = true;
    }
    return s.screen;
}

// Both parameters are taken by value because the coroutine outlives the call in `reportClass`; its
// frame must own the client and the report.
QCoro::Task<> post(std::shared_ptr<HttpClient> client, json::Value report) {
    try {
        co_await client->post(QStringLiteral("/api/v1/client-errors"), std::move(report));
    } catch (...) {
        // A lost report is not retried.
    }
}

}  // namespace

QCoro::Task<> ClientErrorReporter::init(QString apiBaseUrl, bool enabled) {
    if (!enabled) co_return;
    try {
        HttpOptions options = apiClientOptions(apiBaseUrl);
        options.connectTimeoutMs = options.receiveTimeoutMs = options.sendTimeoutMs = 5000;
        // This assignment switches reporting on. If building the client throws, the pointer stays
        // null and reports are dropped.
        state().client = buildPlainClient(std::move(options));
        state().version = QStringLiteral(APP_VERSION_NAME) + QLatin1Char('+') + QString::number(APP_BUILD_NUMBER);
    } catch (...) {
        state().version.clear();
    }
}

bool ClientErrorReporter::isEnabled() { return bool(state().client); }

void ClientErrorReporter::report(const std::exception& error, const QString& stack, Kind kind) {
    if (!isEnabled()) return;
    QString type;
    // When the name cannot be found, the report still goes out with an empty class.
    try {
        type = typeNameOf(error);
    } catch (...) {
    }
    reportClass(type, stack, kind);
}

void ClientErrorReporter::report(std::exception_ptr error, const QString& stack, Kind kind) {
    // The null test must come first: rethrowing a null exception_ptr is undefined behaviour.
    if (!isEnabled() || !error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        report(e, stack, kind);
    } catch (...) {
        reportClass(QStringLiteral("unknown"), stack, kind);
    }
}

void ClientErrorReporter::reportClass(const QString& errorClassIn, const QString& stack, Kind kind) {
    try {
        ReporterState& s = state();
        if (!s.client) return;
        // Cut before hashing, so the fingerprint belongs to the class as sent; names that differ
        // only after 80 characters count as one.
        const QString errorClass = errorClassIn.left(80);
        const QString frame = appFrame(stack);
        const QString fp = fingerprint(errorClass, frame);
        const QString screen = shownScreen(s);
        const QString key = fp + QLatin1Char('|') + screen;
        if (s.sent.contains(key)) return;
        // Marked before the post starts, so a repeat during the post is dropped too. The mark
        // stays when the post fails.
        s.sent.insert(key);
        json::Object report{
            {QStringLiteral("fingerprint"), fp},
            {QStringLiteral("kind"), kindName(kind)},
            {QStringLiteral("error_class"), errorClass},
            {QStringLiteral("frame"), frame},
            {QStringLiteral("screen"), screen},
            {QStringLiteral("app_version"), s.version},
            {QStringLiteral("platform"), clientPlatformName()},
        };
        post(s.client, std::move(report));
    } catch (...) {
    }
}

void ClientErrorReporter::setScreen(const QString& locationPath) {
    ReporterState& s = state();
    s.screenPath = locationPath;
    s.screenKeyed = false;
}
QString ClientErrorReporter::currentScreen() { return shownScreen(state()); }

QString ClientErrorReporter::kindName(Kind kind) {
    return kind == Kind::Platform ? QStringLiteral("PLATFORM") : QStringLiteral("FRAMEWORK");
}

QString ClientErrorReporter::typeNameOf(const std::exception& error) {
    // For a reference to a polymorphic type, typeid gives the type of the actual object: a
    // RefusedTransferAddress caught as std::exception is still named as such.
    const char* mangled = typeid(error).name();
    int status = 0;
    // `__cxa_demangle` allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
}

QString ClientErrorReporter::fingerprint(const QString& errorClass, const QString& frame) {
    const QString text = errorClass + QLatin1Char('|') + frame;
    // FNV-1a in 32 bits, taken over UTF-16 units instead of bytes. It relies on unsigned
    // multiplication wrapping around.
    quint32 hash = 0x811c9dc5u;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    // Padded to eight digits: a hash of 0x1f gives "0000001f".
    return QStringLiteral("%1").arg(hash, 8, 16, QLatin1Char('0'));
}

QString ClientErrorReporter::appFrame(const QString& stack) {
    if (stack.isEmpty()) return {};
    // A frame names one of our sources as "app/<path>.<ext>:<line>[:<column>]", after a
    // blank, "(", "/" or "@" (absolute build paths end in our package's folder).
    static const QRegularExpression frame(
        QStringLiteral(R"((?:^|[\s(/@])(app/[^\s)]+\.(?:cpp|h|hpp|cc|inl):\d+(?::\d+)?))"));
    const QStringList lines = stack.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // The first line that matches wins. "at /build/app/core/x.cpp:12:3" gives
        // "app/core/x.cpp:12:3", without the build folder.
        const QRegularExpressionMatch m = frame.match(line);
        if (m.hasMatch()) return m.captured(1).left(160);
    }
    return {};
}

QString ClientErrorReporter::screenKey(const QString& path) {
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9][0-9-]{7,}$"));
    static const QRegularExpression anyDigit(QStringLiteral("[0-9]"));
    const QString withoutQuery = path.section(QLatin1Char('?'), 0, 0);
    QStringList segments = withoutQuery.split(QLatin1Char('/'));
    for (QString& seg : segments) {
        // Empty segments stay in the list, so the join puts the leading slash back.
        if (seg.isEmpty()) continue;
        // "/deal/42" becomes "/deal/:id". The last test catches long tokens of other shapes, while
        // a short name with a digit in it, such as "step2", stays.
        const bool id = uuid.match(seg).hasMatch() || digits.match(seg).hasMatch() || phone.match(seg).hasMatch() ||
                        (seg.size() >= 16 && seg.contains(anyDigit));
        if (id) seg = QStringLiteral(":id");
    }
    return segments.join(QLatin1Char('/')).left(80);
}

void ClientErrorReporter::resetForTests() { state() = ReporterState(); }
