// hostrc: compiles a bundle's resource texts into the module the host opens.
//
// Source form:
//   'STR#' 32000 "what the list is for" {
//       "first text"     // item 1
//       "second text"    // item 2
//   }
// Kinds: 'STR#' (texts and menus) and 'STRp' (a menu's prompts). Texts are UTF-8 and may use the
// escapes \" \\ \n \t. Comments are // to the end of the line and /* ... */.
// Output: {"STR#": {"32000": ["first text", ...]}, "STRp": {...}}.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace {

// Thrown only by Reader::FailAt, with the message already prefixed by "line N: ". main catches
// this type alone and puts the source path in front.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A cursor over the whole source. Peek, Expect, Number, AtEnd and Position skip blanks and
// comments first, so a comment may stand between any two tokens, but not inside a kind's quotes or
// inside a text.
class Reader {
public:
    explicit Reader(std::string text) : text_(std::move(text)) {}

    bool AtEnd()
    {
        SkipSpace();
        return position_ >= text_.size();
    }

    char Peek()
    {
        SkipSpace();
        return position_ < text_.size() ? text_[position_] : '\0';
    }

    void Expect(char wanted)
    {
        if (Peek() != wanted)
            Fail(std::string("expected '") + wanted + "'");
        ++position_;
    }

    std::string Kind()
    {
        Expect('\'');
        // The name is taken verbatim between the quotes with no skipping, so 'STR# ' with a space
        // is an unknown kind.
        const std::size_t end = text_.find('\'', position_);
        if (end == std::string::npos)
            Fail("unterminated resource kind");
        std::string kind = text_.substr(position_, end - position_);
        position_ = end + 1;
        if (kind != "STR#" && kind != "STRp")
            Fail("unknown resource kind '" + kind + "'");
        return kind;
    }

    long Number()
    {
        SkipSpace();
        const std::size_t start = position_;
        if (position_ < text_.size() && text_[position_] == '-')
            ++position_;
        while (position_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[position_])))
            ++position_;
        const std::string digits = text_.substr(start, position_ - start);
        // Six characters, sign included, is the longest form in range ("-32768"), and the cap
        // keeps std::stol within long. 40000 passes here and fails the range check. A lone "-" or
        // "- 5" fails, and "007" is 7.
        if (digits.empty() || digits == "-" || digits.size() > 6)
            Fail("expected a list number");
        const long number = std::stol(digits);
        if (number < -32768 || number > 32767)
            Fail("list number out of range");
        return number;
    }

    std::string Text()
    {
        Expect('"');
        std::string value;
        // Works byte by byte: only the quote, backslash and newline bytes are special, so UTF-8
        // passes through unchanged. A raw line break inside a text is refused and must be written
        // \n.
        while (position_ < text_.size() && text_[position_] != '"') {
            if (text_[position_] == '\n')
                Fail("unterminated text");
            char c = text_[position_++];
            if (c == '\\') {
                if (position_ >= text_.size() || text_[position_] == '\n')
                    Fail("unterminated text");
                const char escaped = text_[position_++];
                switch (escaped) {
                    case '"':
                    case '\\': c = escaped; break;
                    case 'n': c = '\n'; break;
                    case 't': c = '\t'; break;
                    default: Fail(std::string("unknown escape \\") + escaped);
                }
            }
            value.push_back(c);
        }
        if (position_ >= text_.size())
            Fail("unterminated text");
        ++position_;
        return value;
    }

    [[noreturn]] void Fail(const std::string& message) const { FailAt(position_, message); }

    // Errors of a whole list name the line where the list begins.
    [[noreturn]] void FailAt(std::size_t position, const std::string& message) const
    {
        std::size_t line = 1;
        for (std::size_t i = 0; i < position && i < text_.size(); ++i)
            line += text_[i] == '\n' ? 1 : 0;
        throw SourceError("line " + std::to_string(line) + ": " + message);
    }

    std::size_t Position()
    {
        // Skipping first makes this the next token's position, so Compile's start is the kind's
        // opening quote rather than a comment or blank line before it.
        SkipSpace();
        return position_;
    }

private:
    void SkipSpace()
    {
        while (position_ < text_.size()) {
            if (std::isspace(static_cast<unsigned char>(text_[position_]))) {
                ++position_;
            } else if (text_.compare(position_, 2, "//") == 0) {
                position_ = text_.find('\n', position_);
                if (position_ == std::string::npos)
                    position_ = text_.size();
            } else if (text_.compare(position_, 2, "/*") == 0) {
                const std::size_t end = text_.find("*/", position_ + 2);
                if (end == std::string::npos)
                    Fail("unterminated comment");
                position_ = end + 2;
            } else {
                break;
            }
        }
    }

    std::string text_;
    std::size_t position_ = 0;
};

using Module = std::map<std::string, std::map<long, std::vector<std::string>>>;

// Each list is a kind, a number, a description that is read and dropped, then texts up to '}'. A
// kind and number pair may appear once. The same number under both kinds makes two lists, and {}
// gives an empty array.
Module Compile(const std::string& source)
{
    Reader reader(source);
    Module module;
    while (!reader.AtEnd()) {
        const std::size_t start = reader.Position();
        const std::string kind = reader.Kind();
        const long id = reader.Number();
        reader.Text();  // what the list is for
        reader.Expect('{');
        std::vector<std::string> items;
        // At the end of input Peek answers '\0', so the loop goes on and AtEnd turns it into an
        // error naming the list's first line. Any other stray character falls to Text's
        // expected-quote error.
        while (reader.Peek() != '}') {
            if (reader.AtEnd())
                reader.FailAt(start, "list " + std::to_string(id) + " is not closed");
            items.push_back(reader.Text());
        }
        reader.Expect('}');
        if (!module[kind].emplace(id, std::move(items)).second)
            reader.FailAt(start, "'" + kind + "' " + std::to_string(id) + " is defined twice");
    }
    return module;
}

// std::map orders kinds by byte ("STR#" before "STRp") and list numbers numerically, so -5 comes
// before 12 even though both become string keys.
std::string ToJson(const Module& module)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [kind, lists] : module) {
        writer.Key(kind.c_str());
        writer.StartObject();
        for (const auto& [id, items] : lists) {
            writer.Key(std::to_string(id).c_str());
            writer.StartArray();
            for (const std::string& item : items)
                writer.String(item.c_str(), static_cast<rapidjson::SizeType>(item.size()));
            writer.EndArray();
        }
        writer.EndObject();
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: hostrc SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::ostringstream source;
    source << input.rdbuf();
    try {
        // The output is opened only after the source has compiled, so a source error leaves an
        // existing output untouched. The exit status is 2 for wrong arguments, 1 for a failed
        // read, source or write, and 0 otherwise.
        const std::string json = ToJson(Compile(source.str()));
        std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
        if (!(output << json)) {
            std::cerr << argv[2] << ": cannot write\n";
            return 1;
        }
    } catch (const SourceError& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
