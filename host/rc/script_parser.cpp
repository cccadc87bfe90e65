/*
 * Turns a script's tokens into a modules::ResourceSet by recursive descent. Run picks a statement
 * by its first word, and the statement methods then take their fields in a fixed order from one
 * shared stream. Integers and texts go through the evaluator, which is given the script's #define
 * values. A step that does not find what it needs throws, so the first mistake ends the parse and
 * no partial set is returned.
 */
#include "rc/script_parser.h"

#include <limits>
#include <map>

namespace rc {
namespace {

class Parser
{
  public:
    // The stream refers to the script's token vector instead of copying it, so the script must
    // outlive the parser.
    explicit Parser(const Script &script) : in_(script.tokens, script.end), values_(script.defines)
    {
    }

    modules::ResourceSet Run()
    {
        while (!in_.AtEnd()) {
            const Token &t = in_.Next();
            if (IsWord(t, "STRINGTABLE"))
                StringTable();
            else if (IsWord(t, "DIALOG"))
                Dialog();
            else
                throw ScriptError(t.where, "expected STRINGTABLE or DIALOG, found " + Describe(t));
        }
        return std::move(resources_);
    }

  private:
    static bool IsWord(const Token &t, std::string_view word)
    {
        return t.kind == TokenKind::Name && t.text == word;
    }

    // STRINGTABLE { id, "text" ... }
    void StringTable()
    {
        in_.Expect("{", "after STRINGTABLE");
        while (!CloseBlock()) {
            Location where = in_.Where();
            USHORT id = Integer<USHORT>("string id");
            Comma("text");
            std::string text = Text("text");
            // The result of emplace below is not looked at, so a repeated id has to be caught
            // first.
            Unique(stringsAt_, id, where, "string");
            resources_.strings.emplace(id, std::move(text));
        }
    }

    // DIALOG id [TYPE n] [STATUS n] [FOCUS n] { FRAME item  CONTROL item ... }
    void Dialog()
    {
        Location where = in_.Where();
        USHORT id = Integer<USHORT>("dialog id");
        modules::DialogTemplate dialog;
        // The options come in any order, and a repeated one overwrites the earlier value; the
        // first other token ends the loop.
        for (bool more = true; more;) {
            if (in_.Accept("TYPE"))
                dialog.type = Integer<USHORT>("template type");
            else if (in_.Accept("STATUS"))
                dialog.status = Integer<USHORT>("template status");
            else if (in_.Accept("FOCUS"))
                dialog.focusItem = Integer<USHORT>("focus item");
            else
                more = false;
        }
        in_.Expect("{", "to begin the dialog's items");
        if (in_.NextIs("}"))
            throw ScriptError(in_.Where(), "the dialog has no FRAME");
        while (!CloseBlock()) {
            const Token &t = in_.Next();
            // An empty item list means that no FRAME has been read yet, so these two tests make
            // the FRAME the first item and the only frame.
            if (IsWord(t, "FRAME") && !dialog.items.empty())
                throw ScriptError(t.where, "a dialog has one FRAME");
            if (IsWord(t, "CONTROL") && dialog.items.empty())
                throw ScriptError(t.where, "the dialog's FRAME must come before its controls");
            if (!IsWord(t, "FRAME") && !IsWord(t, "CONTROL"))
                throw ScriptError(t.where, "expected FRAME, CONTROL or '}', found " + Describe(t));
            dialog.items.push_back(Item());
        }
        Unique(dialogsAt_, id, where, "dialog");
        resources_.dialogs.emplace(id, std::move(dialog));
    }

    // "text", id, x, y, cx, cy, class, style [STATUS n] [DATA byte, ...]
    modules::DialogItem Item()
    {
        modules::DialogItem item;
        item.text = Text("text");
        Comma("id");
        item.id = Integer<USHORT>("id");
        Comma("x");
        item.x = Integer<SHORT>("x");
        Comma("y");
        item.y = Integer<SHORT>("y");
        Comma("cx");
        item.cx = Integer<SHORT>("cx");
        Comma("cy");
        item.cy = Integer<SHORT>("cy");
        Comma("window class");
        item.windowClass = Text("window class");
        Comma("style");
        item.style = Integer<ULONG>("style");
        if (in_.Accept("STATUS"))
            item.status = Integer<USHORT>("status");
        if (in_.Accept("DATA")) {
            // A comma promises another byte: DATA 1, 2 stores two, and the list ends at the first
            // byte with no comma after it.
            do
                item.controlData.push_back(Integer<BYTE>("control data byte"));
            while (in_.Accept(","));
        }
        return item;
    }

    // True at the closing brace of a block, which it takes; the script must not end in a block.
    bool CloseBlock()
    {
        // Tested first, or the caller would go on to read another entry and fail there with a less
        // fitting message.
        if (in_.AtEnd())
            throw ScriptError(in_.Where(), "missing '}' at the end of the script");
        return in_.Accept("}");
    }

    // Names the field after the comma: an entry of just 5 in a string table is reported as
    // "missing text".
    void Comma(const std::string &nextField)
    {
        if (!in_.Accept(","))
            throw ScriptError(in_.Where(), "missing " + nextField);
    }

    template <typename T> T Integer(const std::string &field)
    {
        Location where = in_.Where();
        if (!Evaluator::StartsInteger(in_))
            throw ScriptError(where, "missing " + field);
        std::int64_t value = values_.Integer(in_);
        // The value is compared in 64 bits before it is narrowed, so 70000 for a USHORT is an
        // error and not 4464, and -1 is refused as well. Both limits of T must fit in a signed
        // 64-bit integer.
        constexpr std::int64_t min = std::numeric_limits<T>::min();
        constexpr std::int64_t max = std::numeric_limits<T>::max();
        if (value < min || value > max)
            throw ScriptError(where, field + " " + std::to_string(value) + " out of range (" +
                                         std::to_string(min) + " to " + std::to_string(max) + ")");
        return static_cast<T>(value);
    }

    std::string Text(const std::string &field)
    {
        if (!Evaluator::StartsText(in_))
            throw ScriptError(in_.Where(), "missing " + field);
        return values_.Text(in_);
    }

    static void Unique(std::map<USHORT, Location> &seen, USHORT id, const Location &where,
                       const std::string &kind)
    {
        // emplace leaves an existing entry alone, so on a duplicate the iterator gives the first
        // place for the message.
        auto [it, added] = seen.emplace(id, where);
        if (!added)
            throw ScriptError(where, "duplicate " + kind + " id " + std::to_string(id) +
                                         " (first at " + it->second.file + ":" +
                                         std::to_string(it->second.line) + ")");
    }

    TokenStream in_;
    Evaluator values_;
    modules::ResourceSet resources_;
    std::map<USHORT, Location> stringsAt_, dialogsAt_;
};

} // namespace

modules::ResourceSet ParseScript(const Script &script)
{
    return Parser(script).Run();
}

} // namespace rc
