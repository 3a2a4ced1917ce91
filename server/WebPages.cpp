/*
 * Wraps fixed Japanese texts in one shared HTML frame. The requested name only selects a text; it
 * never enters the output or a file path.
 */
#include "server/WebPages.h"

namespace WebPages {

namespace {

// Both arguments are inserted without escaping, so they must be ready-made HTML. The title appears
// twice, in the head and as the heading.
std::string html(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width\"><title>" +
           title + "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>\n";
}

}  // namespace

std::optional<std::string> page(const std::string& name) {
    if (name == "rule.php")
        return html(
            "利用規約",
            "<p>本ゲームは無料で遊べます。ゲーム内の記録はサーバーに保存され、ランキングに表示されます。"
            "</p><p>他の利用者を不快にさせるニックネームは変更をお願いすることがあります。</p>");
    if (name == "policy.php")
        return html("プライバシーポリシー",
                    "<p>サーバーに保存するのはニックネーム、端末の識別子、ゲームの記録だけです。"
                    "第三者には提供しません。</p>");
    if (name == "support.php")
        return html("サポート", "<p>お問い合わせの際はオプション画面のユーザーIDをお知らせください。</p>");
    return std::nullopt;
}

}  // namespace WebPages
