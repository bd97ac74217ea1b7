#include "core/finder/Vdf.h"

#include <optional>

#include "core/system/UpperCase.h"

namespace korv {

namespace {

// Deeper blocks end the reading: real files nest a few levels, and the
// bound keeps the tree's own teardown from running out of stack.
constexpr std::size_t deepestBlock = 64;

struct Token {
    enum class Kind { text, open, close, end, fault };
    Kind kind;
    std::string text;
};

class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    Token next()
    {
        skipSpaceAndComments();
        if (at_ == text_.size())
            return {Token::Kind::end, {}};
        const char first = text_[at_];
        if (first == '{' || first == '}') {
            ++at_;
            return {first == '{' ? Token::Kind::open : Token::Kind::close, {}};
        }
        if (first == '"')
            return quoted();
        return bare();
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

    void skipSpaceAndComments()
    {
        while (at_ < text_.size()) {
            if (isSpace(text_[at_])) {
                ++at_;
            } else if (text_.substr(at_, 2) == "//") {
                const std::size_t lineEnd = text_.find('\n', at_);
                at_ = lineEnd == std::string_view::npos ? text_.size() : lineEnd + 1;
            } else {
                return;
            }
        }
    }

    static std::optional<char> escaped(char c)
    {
        switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case '\\':
            return '\\';
        case '"':
            return '"';
        default:
            return std::nullopt;
        }
    }

    // A text in double quotes; an unknown escape keeps its backslash.
    Token quoted()
    {
        std::string text;
        for (++at_; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return {Token::Kind::text, std::move(text)};
            }
            if (c == '\\' && at_ + 1 < text_.size()) {
                if (auto plain = escaped(text_[at_ + 1])) {
                    text += *plain;
                    ++at_;
                    continue;
                }
            }
            text += c;
        }
        return {Token::Kind::fault, {}};
    }

    // A word without quotes runs to the next space, quote or brace.
    Token bare()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && !isSpace(text_[at_]) && text_[at_] != '"' && text_[at_] != '{' &&
               text_[at_] != '}')
            ++at_;
        return {Token::Kind::text, std::string(text_.substr(start, at_ - start))};
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The entries read so far: the top level and the blocks still open.
class Reading {
public:
    std::vector<VdfEntry>& current() { return open_.empty() ? top_ : open_.back().children; }
    std::size_t depth() const { return open_.size(); }
    void openBlock(std::string key) { open_.push_back({.key = std::move(key), .block = true}); }

    void closeBlock()
    {
        VdfEntry block = std::move(open_.back());
        open_.pop_back();
        current().push_back(std::move(block));
    }

    std::vector<VdfEntry> finish()
    {
        while (!open_.empty())
            closeBlock();
        return std::move(top_);
    }

private:
    std::vector<VdfEntry> top_;
    std::vector<VdfEntry> open_;
};

// Takes one key with its value or the opening of its block; false at the
// end of the text or at a fault.
bool readEntry(Tokens& tokens, Reading& reading)
{
    Token key = tokens.next();
    if (key.kind == Token::Kind::close && reading.depth() > 0) {
        reading.closeBlock();
        return true;
    }
    if (key.kind != Token::Kind::text)
        return false;
    Token value = tokens.next();
    if (value.kind == Token::Kind::text) {
        reading.current().push_back({.key = std::move(key.text), .value = std::move(value.text)});
        return true;
    }
    if (value.kind == Token::Kind::open && reading.depth() < deepestBlock) {
        reading.openBlock(std::move(key.text));
        return true;
    }
    return false;
}

}  // namespace

std::vector<VdfEntry> parseVdf(std::string_view text)
{
    Tokens tokens(text);
    Reading reading;
    while (readEntry(tokens, reading)) {}
    return reading.finish();
}

const VdfEntry* findVdfEntry(const std::vector<VdfEntry>& entries, std::string_view key)
{
    const std::string wanted = upperCased(key);
    for (const VdfEntry& entry : entries)
        if (upperCased(entry.key) == wanted)
            return &entry;
    return nullptr;
}

}  // namespace korv
