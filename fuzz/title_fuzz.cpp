// A title as a user may give it, any bytes. What listings, errors and the screen show of it is
// UTF-8 that hides nothing and cannot steer a terminal; that printed form, typed back after
// `wpdesk open` on a shell's command line or at wpdesk's own prompt, names the title again; and a
// listing's JSON is valid JSON, which reads back to the title.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/printable_text.h"
#include "base/utf8.h"
#include "commands/commands.h"
#include "json_writer.h"
#include "shell/setup_string.h"
#include "shell_words.h"

namespace {

void Require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "title_fuzz: %s\n", what);
    std::abort();
}

// What must never reach a terminal as it is, listed here apart from the code under test: the C0
// and C1 controls and DEL, and the invisible characters that hide text or turn it around.
constexpr std::pair<char32_t, char32_t> kNeverShown[] = {
    {0x00, 0x1F},     {0x7F, 0x9F},     {0x200B, 0x200F}, {0x2028, 0x2029},
    {0x202A, 0x202E}, {0x2066, 0x2069}, {0xFEFF, 0xFEFF},
};

// UTF-8 with no character that steers a terminal or hides text.
bool ShowsAsItIs(std::string_view shown)
{
    if (text::Utf8Problem(shown))
        return false;
    for (std::size_t at = 0; at < shown.size();) {
        text::CodePoint c = text::DecodeUtf8(shown.substr(at));
        for (auto [first, last] : kNeverShown)
            if (c.value >= first && c.value <= last)
                return false;
        at += c.length;
    }
    return true;
}

// The object that `open` names with the words that follow it.
std::optional<std::string> OpenedTitle(std::span<const std::string> words)
{
    static const desktop::CommandSyntax &open =
        desktop::FindCommand(desktop::DesktopCommands(), "open")->syntax;
    std::string error;
    auto parsed = desktop::ParseCommand(open, words, error);
    if (!parsed || parsed->arguments.size() != 1)
        return std::nullopt;
    return parsed->arguments[0];
}

// The title as a listing writes it in JSON, read by a strict parser.
std::optional<std::string> TitleThroughJson(const std::string &title)
{
    std::ostringstream out;
    desktop::JsonWriter(out).BeginObject().Key("title").String(title).EndObject();
    std::string json = out.str();
    Require(json.ends_with('\n') && ShowsAsItIs(std::string_view(json).substr(0, json.size() - 1)),
            "the JSON holds what a terminal does not show as it is");
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || parsed.size() != 1 ||
        !parsed["title"].is_string())
        return std::nullopt;
    return parsed["title"].get<std::string>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string title(reinterpret_cast<const char *>(data), size);
    const std::string shown = text::Quoted(title);
    Require(ShowsAsItIs(shown) && ShowsAsItIs(text::Printable(title)),
            "the printed title holds what a terminal does not show as it is");
    std::string error;
    Require(text::Unquoted(shown, error) == title, "the printed title reads back to another");
    auto fromJson = TitleThroughJson(title);
    Require(fromJson.has_value(), "the JSON is not valid");

    if (!shell::TitleProblem(title).empty())
        return 0; // wpdesk takes no such title; it is still shown safely
    Require(*fromJson == title, "the JSON reads back to another title");
    Require(OpenedTitle(std::vector{shown}) == title,
            "the printed title as an argument names another");
    // At the prompt, words are read as sh reads them: the printed form typed bare, in single
    // quotes and in double quotes.
    const std::string lines[] = {
        "open " + desktop::EscapedWord(shown, 0),
        "open '" + desktop::EscapedWord(shown, '\'') + "'",
        "open \"" + desktop::EscapedWord(shown, '"') + "\"",
    };
    for (const std::string &line : lines) {
        auto words = desktop::SplitWords(line, error);
        Require(words && words->size() == 2 && words->front() == "open",
                "the typed line is not two words");
        Require(OpenedTitle(std::span(*words).subspan(1)) == title,
                "the printed title typed at the prompt names another");
    }
    return 0;
}
