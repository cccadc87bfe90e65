// JSON for scripts (RFC 8259), written as it goes, so that a long listing is never held whole:
// the writer puts the commas and escapes the strings. JSON text is UTF-8; a byte of a string
// that is no part of UTF-8 is written as U+FFFD, the replacement character.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

namespace desktop {

class JsonWriter {
  public:
    explicit JsonWriter(std::ostream &out) : out_(out) {}

    JsonWriter &BeginObject();
    JsonWriter &EndObject();
    JsonWriter &BeginArray();
    JsonWriter &EndArray();
    // The member name of the value that follows.
    JsonWriter &Key(std::string_view key);
    JsonWriter &String(std::string_view text);
    JsonWriter &Number(long long number);
    JsonWriter &Bool(bool value);
    JsonWriter &Null();

  private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);
    void Quote(std::string_view text);

    std::ostream &out_;
    std::vector<bool> empty_; // for each open object or array: nothing in it yet
    bool afterKey_ = false;
};

} // namespace desktop
