/*
 * Maps the scene name of a sheet or dialog to the scene name of the page behind it, and checks
 * that mapping against a list of known scenes. Both public functions read one constant hash, which
 * is built on the first call and then shared for the rest of the run. The lookup answers for a
 * single name, while the check walks the whole hash and reports in text, changing nothing. Names
 * are tied together only by their spelling, so renaming a scene means changing its rows here too.
 */
#include "tools/screens/scene_grounds.h"

#include <QHash>

#include <utility>
#include <vector>

namespace {
// sheet or dialog scene -> the scene of the page it opens from
const QHash<QString, QString>& grounds() {
    // The lambda runs once, when control first reaches this line, and C++ makes other threads wait
    // until that initialisation is finished. After that the hash is const, so callers can read it
    // without copying it.
    static const QHash<QString, QString> rows = [] {
        // The left name is the key and must be unique; the right one may repeat, as "ledger_page"
        // does for two sheets. The pairs hold bare pointers to string literals, which outlive this
        // temporary vector.
        const std::vector<std::pair<const char*, const char*>> table = {
            {"trade_detail_funding_source_sheet", "trade_detail_awaiting_funding_buyer"},
            {"chat_document_review_sheet", "chat_thread_bubbles"},
            {"ledger_sheet_new_page", "ledger_overview"},
            {"ledger_sheet_add_line", "ledger_page"},
            {"ledger_sheet_text", "ledger_page"},
            {"wallet_pin_sheet_create", "wallet_send_confirm"},
            {"wallet_pin_sheet_enter", "wallet_send_confirm"},
            {"wallet_transaction_sheet", "wallet_transactions"},
            {"wallet_deal_wallet_send_sheet", "wallet_deal_wallet"},
            {"wallet_receive_sheet", "wallet_home"},
            {"contract_sign_sheet", "contract_page_pending_party_b"},
            {"contract_invite_sheet", "contract_page_draft_creator"},
            {"custody_report_dialog", "custody_item"},
            {"vault_add_sheet", "vault_home"},
            {"vault_save_sheet", "vault_home"},
            {"vault_mark_sheet", "vault_item_image"},
            {"vault_new_folder", "vault_home"},
            {"vault_picture_sheet", "vault_item_image"},
            {"vault_lock_sheet", "vault_folder_list"},
            {"vault_share_sheet", "vault_item_pdf"},
            {"reels_promote_sheet", "reels_studio_promotions"},
            {"reels_pro_sheet", "reels_studio_clips"},
            {"reels_link_product_sheet", "reels_upload_ready"},
            {"reels_link_product_invite_merchant", "reels_upload_ready"},
            {"reels_link_product_invite_first", "reels_upload_ready"},
            {"reels_clip_style_sheet", "reels_upload_ready"},
            {"reels_clip_style_remake", "reels_upload_ready"},
            {"reels_sound_sheet", "reels_feed_for_you"},
            {"reels_comments_loaded", "reels_feed_for_you"},
            {"reels_comments_replying", "reels_feed_for_you"},
            {"reels_comments_loading", "reels_feed_for_you"},
            {"reels_comments_empty", "reels_feed_for_you"},
            {"reels_comments_error", "reels_feed_for_you"},
            {"reels_comments_unavailable", "reels_feed_for_you"},
            {"reels_comments_actions", "reels_feed_for_you"},
            {"reels_series_sheet", "reels_studio_merchant_series"},
            {"reels_replies_sheet", "reels_feed_for_you"},
            {"reels_identity_sheet", "reels_account_my_moments"},
            {"reels_settings_sheet", "reels_feed_for_you"},
            {"reels_report_sheet", "reels_feed_for_you"},
            {"reels_edit_sheet", "reels_studio_clips"},
            {"reels_insights_sheet", "reels_studio_clips"},
            {"reels_insights_failed", "reels_studio_clips"},
            {"reels_interests_sheet", "reels_feed_for_you"},
            {"reels_blocks_sheet", "reels_feed_for_you"},
            {"reels_settings_entry", "reels_feed_for_you"},
            {"trust_record_sheet", "public_profile"},
            {"account_edit_sheet", "account_page"},
            {"account_email_sheet", "account_page"},
            {"account_email_sheet_code", "account_page"},
            {"account_photo_sheet", "account_page"},
            {"workspace_switcher_sheet", "workspace_frame"},
            {"domain_payment_sheet", "my_domains"},
            {"store_setup_sheet", "merchant_home_no_store"},
            {"merchant_offering_sheet", "merchant_showroom"},
            {"merchant_offering_sheet_owner", "merchant_showroom_owner"},
            {"merchant_offering_sheet_sold_out", "merchant_showroom"},
            {"merchant_basket_sheet", "merchant_showroom"},
            {"company_invite_code", "company_members"},
            {"company_new_deal", "company_deals"},
            {"company_topup", "company_treasury"},
            {"company_settle", "company_deals"},
            {"company_api_key", "company_home"},
            {"company_payroll_new_batch", "company_payroll"},
            {"company_payroll_invite", "company_payroll"},
            {"company_payroll_employee", "company_payroll"},
            {"payroll_receipt", "company_payroll_batch"},
            {"inspections_offers_sheet", "inspections_my_inspections"},
            {"inspections_report_sheet", "inspections_my_inspections"},
            {"inspections_detail_sheet", "inspections_my_inspections"},
            {"shipping_attach_sheet", "shipping_my_shipments"},
            {"experts_report_form", "experts_requests"},
            {"experts_report_no_filming", "experts_requests"},
            {"experts_report_with_photo", "experts_requests"},
            {"arbitrator_rating_sheet", "arbitrator_case_summary"},
            {"contact_picker_no_contacts", "wallet_send_money"},
            {"contact_picker_list", "wallet_send_money"},
            // overlays of their own
            {"ledger_pockets", "chat_thread_bubbles"},
            {"ledger_pockets_recorded", "chat_thread_bubbles"},
        };
        QHash<QString, QString> out;
        // insert() replaces the value of a key already present, so if a sheet were listed twice
        // the later row would win silently. fromLatin1 turns each byte into one character, so
        // names must stay within Latin-1 to match.
        for (const auto& [sheet, page] : table) out.insert(QString::fromLatin1(sheet), QString::fromLatin1(page));
        return out;
    }();
    return rows;
}
}  // namespace

// The match is exact and case-sensitive, and takes one step only: "vault_add_sheet" gives
// "vault_home". A name that is not a key, such as "vault_home" itself, gives a null QString, so
// callers can test isEmpty() to see that there is no ground.
QString sceneGround(const QString& scene) { return grounds().value(scene); }

// Returns an empty list when both names of every row are in `scenes`. With an empty `scenes`, each
// row yields two lines.
QStringList unknownSceneGrounds(const QStringList& scenes) {
    QStringList out;
    // begin() and end() come from separate calls, which works because grounds() returns a
    // reference to the same hash each time; returning a copy would pair iterators of different
    // containers.
    for (auto it = grounds().begin(); it != grounds().end(); ++it) {
        if (!scenes.contains(it.key())) out << QStringLiteral("no scene ") + it.key();
        // Checked independently of the key, so one row can be reported twice. The key is appended
        // because pages are shared: if "ledger_page" is unknown, one line ends in "for
        // ledger_sheet_add_line" and another in "for ledger_sheet_text".
        if (!scenes.contains(it.value())) out << QStringLiteral("no page scene ") + it.value() + QStringLiteral(" for ") + it.key();
    }
    // QHash iterates in no fixed order, which can differ between runs, so sorting keeps the report
    // comparable. It also puts the "no page scene" lines ahead of the "no scene" ones.
    out.sort();
    return out;
}
