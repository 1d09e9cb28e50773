/*
 * Checks the workspace model without a controller: accent parsing, the reading of a JSON reply
 * into workspaces, and the state's lookup of the active one. The reader tests draw the line
 * between what is skipped and what fails: incomplete or non-object entries are dropped one by one,
 * a missing workspace array reads as no workspaces, but a text field of the wrong type throws for
 * the whole reply.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/features/workspaces/domain/domain_workspace.h"

namespace {

json::Value wsJson(const char* text) {
    auto r = json::parse(QByteArray(text));
    // A text that does not parse into an object or array is recorded as a failure with its
    // content, yet the value is still returned and the test goes on.
    EXPECT_TRUE(r.value.isObject() || r.value.isArray()) << text;
    return r.value;
}

TEST(WorkspaceAccent, Table) {
    struct Case {
        const char* text;
        QRgb colour;
    };
    // The results fit a rule of removing one '#', wherever it stands, and then asking for exactly
    // six hex digits. So C9#A227 becomes C9A227 with full alpha, ##C9A227 keeps a '#' and falls
    // back to 0xFFAF8B3A, and +12345 has six characters but a sign is no digit.
    const Case cases[] = {
        {"#C9A227", 0xFFC9A227}, {"C9A227", 0xFFC9A227}, {"C9#A227", 0xFFC9A227}, {"#c9a227", 0xFFC9A227},
        {"#FFF", 0xFFAF8B3A},    {"#12345", 0xFFAF8B3A}, {"#12345G", 0xFFAF8B3A}, {"", 0xFFAF8B3A},
        {"##C9A227", 0xFFAF8B3A}, {"#C9A2270", 0xFFAF8B3A}, {"+12345", 0xFFAF8B3A},
    };
    for (const Case& c : cases) {
        DomainWorkspace w;
        w.accentColor = QString::fromLatin1(c.text);
        EXPECT_EQ(w.accent().rgba(), c.colour) << c.text;
    }
}

TEST(WorkspaceReader, FieldsDefaultsAndDroppedEntries) {
    const auto list = readWorkspacesReply(wsJson(R"({"data":{"workspaces":[
        {"domainType":"MERCHANT","titleAr":"متجري","titleEn":"My store","subtitleAr":"س","accentColor":"#C9A227",
         "nav":[{"targetKey":"merchant.ledger","labelAr":"الدفتر","labelEn":"Ledger","icon":"receipt"},
                {"targetKey":"wallet","labelAr":"","labelEn":"Wallet"}, 7,
                {"targetKey":"trades","labelAr":"الصفقات","labelEn":"Deals"}],
         "quickActions":"none","topBar":[{"targetKey":"chat","labelAr":"ر","labelEn":"Chat","icon":null}]},
        {"domainType":"COMPANY","titleAr":"شركة","titleEn":""},
        "junk",
        {"domainType":"EXPERT","titleAr":"خبير","titleEn":"Expert","nav":[]}
    ]}})"));
    // Of the four entries, COMPANY goes for its empty titleEn and "junk" for not being an object,
    // which leaves MERCHANT and EXPERT in their order.
    ASSERT_EQ(list.size(), 2u);
    const DomainWorkspace& m = list[0];
    EXPECT_EQ(m.icon, QStringLiteral("workspace"));
    EXPECT_EQ(m.subtitleAr, std::optional<QString>(QStringLiteral("س")));
    EXPECT_FALSE(m.subtitleEn.has_value());
    // Four nav entries become two: the wallet one has an empty labelAr and 7 is no object, so
    // trades moves up to index 1.
    ASSERT_EQ(m.nav.size(), 2u);
    EXPECT_EQ(m.nav[1].targetKey, QStringLiteral("trades"));
    // An item without an icon keeps an empty name, whereas a workspace without one gets
    // "workspace".
    EXPECT_EQ(m.nav[1].icon, QString());
    EXPECT_EQ(m.homeTargetKey(), std::optional<QString>(QStringLiteral("merchant.ledger")));
    // A list field holding something other than an array reads as empty and does not cost the
    // workspace its place.
    EXPECT_TRUE(m.quickActions.empty());
    ASSERT_EQ(m.topBar.size(), 1u);
    EXPECT_EQ(list[1].domainType, QStringLiteral("EXPERT"));
    EXPECT_FALSE(list[1].homeTargetKey().has_value());
}

TEST(WorkspaceReader, ShapesWithoutAWorkspaceArrayReadAsNone) {
    for (const char* body : {R"({})", R"({"data":null})", R"({"data":[]})", R"({"data":{}})", R"({"data":{"workspaces":{}}})"})
        EXPECT_TRUE(readWorkspacesReply(wsJson(body)).empty()) << body;
    EXPECT_TRUE(readWorkspacesReply(json::Value()).empty());
}

// Unlike the bare 7 skipped in the nav list above, a number where a text belongs throws even when
// it sits inside one nav item, so no partial list comes back.
TEST(WorkspaceReader, AMistypedTextFailsTheWholeReading) {
    for (const char* body : {R"({"data":{"workspaces":[{"domainType":5,"titleAr":"a","titleEn":"b"}]}})",
                             R"({"data":{"workspaces":[{"domainType":"X","titleAr":"a","titleEn":{"x":1}}]}})",
                             R"({"data":{"workspaces":[{"domainType":"X","titleAr":"a","titleEn":"b","nav":[{"targetKey":3}]}]}})"})
        EXPECT_THROW(readWorkspacesReply(wsJson(body)), WorkspaceFormatError) << body;
}

TEST(WorkspaceState, ActiveAndCopyWith) {
    DomainWorkspace a;
    a.domainType = QStringLiteral("MERCHANT");
    WorkspaceState s;
    s.workspaces = {a};
    // The state holds a list but no type yet, and active() answers with a null pointer rather than
    // the first workspace.
    EXPECT_EQ(s.active(), nullptr);
    s = s.copyWith(QStringLiteral("merchant"));
    EXPECT_EQ(s.active(), nullptr) << "compared exactly, case included";
    s = s.copyWith(QStringLiteral("MERCHANT"));
    ASSERT_NE(s.active(), nullptr);
    s = s.copyWith(std::nullopt);
    EXPECT_NE(s.active(), nullptr) << "none keeps the old type";
    // Since an absent type means "leave it", clearing needs the second argument; the list is
    // untouched by it, as the last check shows.
    s = s.copyWith(std::nullopt, true);
    EXPECT_EQ(s.active(), nullptr);
    EXPECT_TRUE(s.hasWorkspaces());
}

}  // namespace
