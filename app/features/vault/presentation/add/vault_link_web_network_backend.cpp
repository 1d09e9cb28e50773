#include "app/features/vault/presentation/add/vault_link_web.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>

#include <stdexcept>

#include "app/core/loader/on_demand_library.h"

namespace {
bool vaultNotePrivateAddress(const QHostAddress& a) {
    if (a.isLoopback() || a.isLinkLocal() || a.isNull() || a.isMulticast() || a.isBroadcast()) return true;
    if (a == QHostAddress::AnyIPv4 || a == QHostAddress::AnyIPv6) return true;
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);  // also IPv4-mapped IPv6
    if (ok) {
        const auto in = [v4](quint32 net, int bits) { return (v4 >> (32 - bits)) == (net >> (32 - bits)); };
        return in(0x0A000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x7F000000, 8) || in(0x00000000, 8) ||
               in(0xA9FE0000, 16) || in(0x64400000, 10);
    }
    return a.isUniqueLocalUnicast() || a.isSiteLocal();
}

QCoro::Task<bool> linkAllowed(QUrl url, VaultLinkRules rules);

QNetworkAccessManager* vaultNoteWeb() {
    static QNetworkAccessManager* web = [] {
        auto* m = new QNetworkAccessManager(qApp);
        m->setCookieJar(nullptr);
        m->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return m;
    }();
    return web;
}

// One GET through the page client, redirects followed by hand so every hop is checked.
QCoro::Task<QByteArray> vaultNoteGet(QUrl url, VaultLinkRules rules, bool ranged, qint64 cap) {
    for (int hop = 0; hop <= rules.maxRedirects; ++hop) {
        auto allowed = linkAllowed(url, rules);
        if (!co_await std::move(allowed)) throw std::runtime_error("refused_host");
        QNetworkRequest req(url);
        req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/5.0 (Linux; Android) CorvelPay"));
        req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        req.setTransferTimeout(8000);
        if (ranged) req.setRawHeader("Range", "bytes=0-400000");
        QNetworkReply* reply = vaultNoteWeb()->get(req);
        auto body = std::make_shared<QByteArray>();
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, cap] {
            body->append(reply->read(cap + 1 - body->size()));
            if (body->size() > cap) reply->abort();
        });
        auto answered = std::make_shared<bool>(false);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [answered] { *answered = true; });
        QTimer::singleShot(6000, reply, [reply, answered] {
            if (!*answered) reply->abort();  // no connection within the connect time
        });
        co_await qCoro(reply).waitForFinished();
        body->append(reply->readAll().left(qMax<qint64>(0, cap + 1 - body->size())));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        const auto error = reply->error();
        reply->deleteLater();
        if (status >= 300 && status < 400 && location.isValid()) {
            url = url.resolved(location);
            continue;
        }
        if (body->size() > cap) co_return body->left(int(cap));
        if (error != QNetworkReply::NoError || status < 200 || status >= 300) throw std::runtime_error("page_failed");
        co_return QByteArray(*body);
    }
    throw std::runtime_error("too_many_redirects");
}
QCoro::Task<bool> linkAllowed(QUrl url, VaultLinkRules rules) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) co_return false;
    const QString host = url.host();
    if (host.isEmpty()) co_return false;
    if (rules.allowPrivateHosts) co_return true;
    QHostAddress literal;
    if (literal.setAddress(host)) co_return !vaultNotePrivateAddress(literal);
    if (host.toLower() == QLatin1String("localhost") || host.toLower().endsWith(QLatin1String(".localhost"))) co_return false;
    auto lookup = std::make_shared<QHostInfo>();
    auto done = std::make_shared<bool>(false);
    QHostInfo::lookupHost(host, qApp, [lookup, done](const QHostInfo& info) {
        *lookup = info;
        *done = true;
    });
    while (!*done) {
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(20);
        co_await qCoro(&wait, &QTimer::timeout);
    }
    if (lookup->error() != QHostInfo::NoError || lookup->addresses().isEmpty()) co_return false;
    for (const QHostAddress& a : lookup->addresses())
        if (vaultNotePrivateAddress(a)) co_return false;
    co_return true;
}

class QtVaultLinkWeb : public VaultLinkWeb {
public:
    QCoro::Task<bool> allowed(QUrl url, VaultLinkRules rules) override { return linkAllowed(std::move(url), rules); }
    QCoro::Task<QByteArray> get(QUrl url, VaultLinkRules rules, bool ranged, qint64 cap) override {
        return vaultNoteGet(std::move(url), rules, ranged, cap);
    }
};

}  // namespace

APP_ON_DEMAND_EXPORT VaultLinkWeb* appNetworkVaultLinkWeb() { return new QtVaultLinkWeb; }
