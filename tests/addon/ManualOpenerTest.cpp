// How the manual opener writes the manual's path for the shell: escaped so that the shell reads
// exactly the path as one word, whatever the add-on's folder is called.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Porix.hpp"
#include "TestSupport.hpp"

namespace {

struct EscapeCase : testsupport::NamedCase {
    std::string path;
    std::string escaped;
};

std::string Escaped(const std::string& path)
{
    return macintosh_filepath_update(GS::UniString(path)).ToUtf8();
}

// The words the shell makes of the escaped path, each printed and ended by a NUL byte.
std::vector<std::string> ShellWords(const std::string& escaped)
{
    const testsupport::CommandResult printed = testsupport::RunCommand("printf '%s\\0' " + escaped);
    std::vector<std::string> words;
    for (std::size_t at = 0, end = 0; (end = printed.output.find('\0', at)) != std::string::npos; at = end + 1)
        words.push_back(printed.output.substr(at, end - at));
    return words;
}

class PathEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(PathEscapeTest, EscapesEveryCharacterTheShellWouldRead)
{
    EXPECT_EQ(Escaped(GetParam().path), GetParam().escaped);
}

TEST_P(PathEscapeTest, TheShellReadsBackExactlyThePathAsOneWord)
{
    EXPECT_EQ(ShellWords(Escaped(GetParam().path)), std::vector<std::string>{GetParam().path});
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathEscapeTest,
    ::testing::ValuesIn(std::vector<EscapeCase>{
        {{"PlainPathIsUnchanged"}, "/Users/anna/Porix/PorixManual.pdf", "/Users/anna/Porix/PorixManual.pdf"},
        {{"PlainPunctuationIsUnchanged"}, "/a_b.c,d:e@f%g+h=i-j/x", "/a_b.c,d:e@f%g+h=i-j/x"},
        {{"EachSpaceGetsOneBackslash"},
         "/Program Files/Porix  Add-On/PorixManual.pdf",
         "/Program\\ Files/Porix\\ \\ Add-On/PorixManual.pdf"},
        {{"Quotes"}, "/Anna's \"Porix\"", "/Anna\\'s\\ \\\"Porix\\\""},
        {{"CommandSubstitution"}, "/$(touch marker)", "/\\$\\(touch\\ marker\\)"},
        {{"Backquotes"}, "/`id`", "/\\`id\\`"},
        {{"CommandSeparators"}, "/a;b&c|d", "/a\\;b\\&c\\|d"},
        {{"Redirections"}, "/a<b>c", "/a\\<b\\>c"},
        {{"PatternsAndTilde"}, "/*?[x]~#!", "/\\*\\?\\[x\\]\\~\\#\\!"},
        {{"Backslash"}, "/a\\b", "/a\\\\b"},
        {{"Braces"}, "/${HOME}", "/\\$\\{HOME\\}"},
        {{"Tab"}, "/a\tb", "/a\\\tb"},
        {{"NewlineInSingleQuotes"}, "/a\nb", "/a'\n'b"},
        {{"NonAsciiIsUnchanged"}, "/Ziegelgröße–€/😀", "/Ziegelgröße–€/😀"},
    }),
    testsupport::CaseName());

TEST(PathEscapeTest, AnEmptyPathGivesAnEmptyText)
{
    EXPECT_EQ(Escaped(""), "");
}

}  // namespace
