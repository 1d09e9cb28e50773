/*
 * Supplies the fallback behind webLinkOpenerProvider: an opener that finishes at once with false,
 * so callers take their no-browser path.
 */
#include "app/core/window/web_link_opener.h"

namespace {

class NoWebLinkOpener : public WebLinkOpener {
public:
    QCoro::Task<bool> openWebLink(QUrl) override { co_return false; }
};

}  // namespace

const di::Provider<std::shared_ptr<WebLinkOpener>> webLinkOpenerProvider{
    "webLinkOpenerProvider", [](di::Ref&) -> std::shared_ptr<WebLinkOpener> { return std::make_shared<NoWebLinkOpener>(); }};
