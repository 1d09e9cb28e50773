/*
 * Builds the full address of a request, compares origins and gives failures their text.
 * HttpFailure puts its text together once, in the constructor, so that what() only hands out a
 * stored string and cannot throw.
 */
#include "app/core/network/http_types.h"

void removeSessionHeaders(HttpHeaders& headers) {
    for (const char* name : kSessionHeaderNames) headers.remove(name);
}

bool isSameOrigin(const QUrl& a, const QUrl& b) {
    const auto port = [](const QUrl& u) { return u.port(u.scheme() == QLatin1String("https") ? 443 : 80); };
    // An empty scheme or host matches nothing, so two relative addresses do not count as the same
    // origin.
    return !a.scheme().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           !a.host().isEmpty() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

QUrl HttpRequest::uri(const QString& baseUrl) const {
    QUrl url;
    const QUrl given(path, QUrl::StrictMode);
    if (given.isValid() && !given.scheme().isEmpty()) {
        url = given;
    } else {
        QString base = baseUrl;
        while (base.endsWith(QLatin1Char('/'))) base.chop(1);
        QString p = path;
        if (!p.isEmpty() && !p.startsWith(QLatin1Char('/'))) p.prepend(QLatin1Char('/'));
        url = QUrl(base + p, QUrl::TolerantMode);
    }
    if (!query.empty()) {
        // A query already in the path is kept and the pairs follow it: "/a?x=1" with the pair y,
        // "2&3" gives "x=1&y=2%263". Encoding each part first keeps an "&" inside a value from
        // starting a new pair.
        QByteArray q = url.query(QUrl::FullyEncoded).toUtf8();
        for (const auto& [k, v] : query) {
            if (!q.isEmpty()) q += '&';
            q += QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
        }
        url.setQuery(QString::fromLatin1(q), QUrl::StrictMode);
    }
    return url;
}

HttpFailure::HttpFailure(Kind kind, HttpRequest request, std::optional<HttpResponse> response, QString message)
    : kind_(kind), request_(std::move(request)), response_(std::move(response)), message_(std::move(message)) {
    // Method and path only: the query and the headers may carry secrets.
    QString text = QStringLiteral("HttpFailure(%1").arg(QString::fromLatin1(kindName(kind_)));
    if (response_) text += QStringLiteral(", %1").arg(response_->status);
    text += QStringLiteral(", %1 %2)").arg(QString::fromLatin1(request_.method), request_.path.section(QLatin1Char('?'), 0, 0));
    what_ = text.toStdString();
}

const char* HttpFailure::kindName(Kind kind) {
    switch (kind) {
    case Kind::ConnectTimeout: return "connectTimeout";
    case Kind::SendTimeout: return "sendTimeout";
    case Kind::ReceiveTimeout: return "receiveTimeout";
    case Kind::BadResponse: return "badResponse";
    case Kind::Cancelled: return "cancelled";
    case Kind::ConnectionError: return "connectionError";
    case Kind::Unknown: return "unknown";
    }
    return "unknown";
}

void HttpFailure::removeSessionHeaders() {
    ::removeSessionHeaders(request_.headers);
    // The reply holds its own copy of the request, so cleaning request_ alone would leave the
    // session headers in there.
    if (response_) ::removeSessionHeaders(response_->request.headers);
}

const json::Value& HttpFailure::body() const {
    // Static, because the method returns a reference that must stay valid when there is no reply
    // to point into.
    static const json::Value none;
    return response_ ? response_->body : none;
}
