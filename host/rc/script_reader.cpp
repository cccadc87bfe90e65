/*
 * Gathers a script's tokens and the macros of the script and its headers into one Script. Each
 * file goes through the same stages: physical lines are joined, comments are blanked across the
 * joined lines, and each trimmed line is then handled as a directive or, in the script alone,
 * split into tokens. An #include reads its header on the spot, so definitions are stored in
 * reading order, and a shared set of identities keeps a file from being read twice. Finding and
 * loading headers is left to the caller's resolver.
 */
#include "rc/script_reader.h"

#include <cctype>
#include <set>
#include <sstream>

namespace rc {
namespace {

struct Line {
    int number;
    std::string text;
};

std::string_view Trim(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    std::size_t end = text.size();
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(start, end - start);
}

// Counts the identifier at the start, where a digit may not come first: "ID_2(x)" gives 4 and "2A"
// gives 0.
std::size_t NameLength(std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() &&
           (std::isalpha(static_cast<unsigned char>(text[n])) || text[n] == '_' ||
            (n > 0 && std::isdigit(static_cast<unsigned char>(text[n])))))
        ++n;
    return n;
}

// The file's lines with a trailing backslash joining a line to the next, numbered by the first
// line of each.
std::vector<Line> JoinedLines(const std::string &content)
{
    std::vector<Line> lines;
    std::istringstream in(content);
    std::string physical;
    bool continued = false;
    for (int number = 1; std::getline(in, physical); ++number) {
        // Goes before the backslash test, or a file with CRLF line ends would never join its
        // lines.
        if (!physical.empty() && physical.back() == '\r')
            physical.pop_back();
        bool continues = !physical.empty() && physical.back() == '\\';
        if (continues)
            physical.pop_back();
        if (continued)
            lines.back().text += physical;
        else
            lines.push_back({number, physical});
        continued = continues;
    }
    return lines;
}

// Blanks out // and /* */ comments, leaving strings alone; a block comment may span lines.
void StripComments(std::vector<Line> &lines, const std::string &file)
{
    bool inComment = false;
    int commentLine = 0;
    for (Line &line : lines) {
        const std::string &in = line.text;
        std::string out;
        // Unlike inComment, this starts afresh on each line, so an unclosed string cannot hide
        // comments on later lines.
        bool inString = false;
        for (std::size_t i = 0; i < in.size(); ++i) {
            char next = i + 1 < in.size() ? in[i + 1] : '\0';
            if (inComment) {
                if (in[i] == '*' && next == '/') {
                    inComment = false;
                    out += ' ';
                    ++i;
                }
            } else if (inString) {
                out += in[i];
                // Copies the escaped character along with its backslash, so \" does not end the
                // string.
                if (in[i] == '\\' && next != '\0')
                    out += in[++i];
                else if (in[i] == '"')
                    inString = false;
            } else if (in[i] == '/' && next == '/') {
                break;
            } else if (in[i] == '/' && next == '*') {
                inComment = true;
                commentLine = line.number;
                ++i;
            } else {
                inString = in[i] == '"';
                out += in[i];
            }
        }
        line.text = std::move(out);
    }
    if (inComment)
        throw ScriptError({file, commentLine}, "unterminated comment");
}

class Reader {
  public:
    explicit Reader(const IncludeResolver &resolve) : resolve_(resolve) {}

    Script Run(const SourceFile &script)
    {
        script_.end = {script.path, 1};
        ReadFile(script, true);
        return std::move(script_);
    }

  private:
    void ReadFile(const SourceFile &file, bool isScript)
    {
        // Recorded before the lines are read, so a header that includes itself, directly or in a
        // circle, is skipped.
        seen_.insert(file.identity);
        script_.files.push_back(file.path);
        std::vector<Line> lines = JoinedLines(file.content);
        StripComments(lines, file.path);
        for (const Line &line : lines) {
            Location where{file.path, line.number};
            std::string_view text = Trim(line.text);
            if (text.starts_with('#')) {
                Directive(Trim(text.substr(1)), where, isScript);
            } else if (isScript && !text.empty()) {
                std::vector<Token> tokens = Tokenize(text, where);
                script_.tokens.insert(script_.tokens.end(), tokens.begin(), tokens.end());
            }
            if (isScript)
                script_.end = where;
        }
    }

    void Directive(std::string_view text, const Location &where, bool isScript)
    {
        std::size_t n = NameLength(text);
        std::string_view word = text.substr(0, n);
        std::string_view rest = Trim(text.substr(n));
        // Conditionals in a header are passed over like other unknown words, so definitions in
        // both branches are read and the later one counts.
        if (word == "define")
            DefineLine(rest, where, isScript);
        else if (word == "include")
            Include(rest, where, isScript);
        else if (isScript)
            throw ScriptError(where, "unknown directive '#" + std::string(word) + "'");
    }

    // A header may also define macros with parameters; the script has no use for them.
    void DefineLine(std::string_view text, const Location &where, bool isScript)
    {
        std::size_t n = NameLength(text);
        // Only a parenthesis right after the name makes parameters: F(x) has them, while F (1)
        // defines F as "(1)".
        bool hasParameters = n < text.size() && text[n] == '(';
        if (n == 0 || hasParameters) {
            if (isScript)
                throw ScriptError(where, n == 0 ? "#define needs a name"
                                                : "macros with parameters are not supported");
            return;
        }
        script_.defines[std::string(text.substr(0, n))] = {std::string(Trim(text.substr(n))),
                                                           where};
    }

    // Headers may include system headers in angle brackets, which hold nothing for the script.
    void Include(std::string_view text, const Location &where, bool isScript)
    {
        // For "a.h" the closing quote is at 4, the last of 5 characters, and the name is the 3
        // between; text after the quote is refused.
        std::size_t close = text.find('"', 1);
        if (!text.starts_with('"') || close == std::string_view::npos || close + 1 != text.size()) {
            if (isScript || !text.starts_with('<'))
                throw ScriptError(where, "#include needs a file name in double quotes");
            return;
        }
        std::string name(text.substr(1, close - 1));
        std::optional<SourceFile> header = resolve_(name, where);
        if (!header)
            throw ScriptError(where, "cannot read include \"" + name + "\": file not found");
        // The identity is known only once the header is resolved, so the test comes after the
        // lookup.
        if (!seen_.contains(header->identity))
            ReadFile(*header, false);
    }

    const IncludeResolver &resolve_;
    Script script_;
    std::set<std::string> seen_; // identities of the files read
};

} // namespace

Script ReadScriptText(const SourceFile &script, const IncludeResolver &resolve)
{
    return Reader(resolve).Run(script);
}

} // namespace rc
