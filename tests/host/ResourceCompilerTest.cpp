// hostrc, run as the build runs it: a source file in, a module out, read back through the class library.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GS/UniString.hpp"
#include "HostResources.hpp"
#include "TestSupport.hpp"

#ifndef HOSTRC_BINARY
#error "HOSTRC_BINARY must name the resource compiler to test"
#endif

namespace {

using testsupport::TempFolder;

// Fixture that drives the tool as a separate process: Compile writes the source into temp_ and
// runs hostrc on it, and Open loads the resulting module through the class library so tests read
// back what the tool wrote.
class ResourceCompilerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A value of 0 means Open was never called or failed, so the module is closed only when
        // one was actually opened.
        if (module_ != 0)
            RSCloseModule(module_);
    }

    // Compiles `source` and answers the exit status; what the tool printed goes to output_.
    int Compile(const std::string& source)
    {
        testsupport::WriteFile(SourcePath(), source);
        // Each path is wrapped in single quotes for the shell, and 2>&1 folds stderr into the
        // captured output so tests can search the tool's error messages.
        const testsupport::CommandResult result = testsupport::RunCommand(
            std::string("'") + HOSTRC_BINARY + "' '" + SourcePath() + "' '" + ModulePath() + "' 2>&1");
        output_ = result.output;
        return result.status;
    }

    GSResModule Open()
    {
        // The handle is kept in module_ before returning, so TearDown still closes it when a later
        // assertion in the test aborts early.
        module_ = RSOpenModule(ModulePath().c_str());
        return module_;
    }

    std::string SourcePath() const { return temp_ / "texts.grc"; }
    // Source and module share temp_, and the bad-source tests look for the name texts.grc in the
    // tool's messages.
    std::string ModulePath() const { return temp_ / "texts.json"; }

    // Converts library strings so results compare directly against std::string expectations, and
    // gtest prints readable text on a mismatch.
    static std::vector<std::string> Utf8(const std::vector<GS::UniString>& texts)
    {
        std::vector<std::string> converted;
        for (const GS::UniString& text : texts)
            converted.push_back(text.ToUtf8());
        return converted;
    }

    // gtest builds a fresh fixture for every test, so each test gets its own temp_.
    TempFolder temp_;
    std::string output_;
    GSResModule module_ = 0;
};

TEST_F(ResourceCompilerTest, GoodSourceReadsBackExactly)
{
    // The source covers line and block comments, escaped quotes, backslashes and control
    // characters, multi-byte UTF-8, an empty text, comment markers inside a text, a list number
    // reused under another kind, a negative number, texts with no separator between them, and an
    // empty list.
    const std::string source =
        "// Texts of a test bundle.\n"
        "/* A block comment\n"
        "   over two lines. */\n"
        "'STR#' 32000 \"Names\" {\n"
        "/* 1 */ \"Porix\"            // trailing comment\n"
        "/* 2 */ \"say \\\"hi\\\"\"\n"
        "/* 3 */ \"C:\\\\Porix\\\\\"\n"
        "/* 4 */ \"one\\ntwo\\tthree\"\n"
        "/* 5 */ \"Ziegel f\xC3\xBCr W\xC3\xA4nde \xE2\x82\xAC \xF0\x9F\xA7\xB1\"\n"
        "/* 6 */ \"\"\n"
        "/* 7 */ \"http://data.porix.example/* not a comment */\"\n"
        "}\n"
        "'STRp' 32000 \"Same number, other kind\" { \"prompt\" }\n"
        "'STR#' -5 \"Negative\" {\"n1\"\"n2\"}\n"
        "'STR#' 32001 \"Empty\" {\n"
        "}";
    ASSERT_EQ(Compile(source), 0) << output_;
    // If the module will not open, the file's raw content is printed to help show what the tool
    // wrote.
    ASSERT_NE(Open(), 0) << testsupport::ReadFile(ModulePath());

    const std::vector<std::string> expected = {
        "Porix",
        "say \"hi\"",
        "C:\\Porix\\",
        "one\ntwo\tthree",
        "Ziegel f\xC3\xBCr W\xC3\xA4nde \xE2\x82\xAC \xF0\x9F\xA7\xB1",
        "",
        "http://data.porix.example/* not a comment */",
    };
    bool found = false;
    EXPECT_EQ(Utf8(RSGetStringList(module_, RS_StringListKind, 32000, &found)), expected);
    EXPECT_TRUE(found);

    GS::UniString text;
    // Item indices are 1-based: item 7 reads expected[6], and item 8 lies past the end and must
    // return false.
    for (std::size_t item = 1; item <= expected.size(); ++item) {
        ASSERT_TRUE(RSGetIndString_ParamAdapter(&text, 32000, static_cast<Int32>(item), module_)) << item;
        EXPECT_EQ(text.ToUtf8(), expected[item - 1]) << item;
    }
    EXPECT_FALSE(RSGetIndString_ParamAdapter(&text, 32000, static_cast<Int32>(expected.size() + 1), module_));

    // Number 32000 under the prompt kind is a separate list from 32000 under the string kind, so
    // each holds only its own texts.
    EXPECT_EQ(Utf8(RSGetStringList(module_, RS_PromptListKind, 32000, &found)), std::vector<std::string>{"prompt"});
    EXPECT_TRUE(found);
    EXPECT_EQ(Utf8(RSGetStringList(module_, RS_StringListKind, -5, &found)), (std::vector<std::string>{"n1", "n2"}));
    EXPECT_TRUE(found);
    // List 32001 exists but is empty, so found is true; the prompt kind has no list -5, so found
    // is false. Both return an empty vector, and only found tells them apart.
    EXPECT_TRUE(RSGetStringList(module_, RS_StringListKind, 32001, &found).empty());
    EXPECT_TRUE(found);
    EXPECT_TRUE(RSGetStringList(module_, RS_PromptListKind, -5, &found).empty());
    EXPECT_FALSE(found);
}

TEST_F(ResourceCompilerTest, EmptySourceGivesAnEmptyModule)
{
    ASSERT_EQ(Compile("// nothing yet\n"), 0) << output_;
    ASSERT_NE(Open(), 0);
    // found starts as true, so the test proves the call itself clears it for a missing list.
    bool found = true;
    EXPECT_TRUE(RSGetStringList(module_, RS_StringListKind, 32000, &found).empty());
    EXPECT_FALSE(found);
}

TEST_F(ResourceCompilerTest, MissingSourceFails)
{
    // The tool is run directly instead of through Compile, so no source file is ever written and
    // the input path truly does not exist.
    const testsupport::CommandResult result = testsupport::RunCommand(
        std::string("'") + HOSTRC_BINARY + "' '" + (temp_ / "absent.grc") + "' '" + ModulePath() + "' 2>&1");
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.output.find("absent.grc"), std::string::npos) << result.output;
    // A failed run must leave no module file behind.
    EXPECT_FALSE(std::filesystem::exists(ModulePath()));
}

// NamedCase supplies the case name that CaseName turns into the test's suffix.
struct BadSourceCase : testsupport::NamedCase {
    const char* source;
    // The line the error must name, and a piece of its message.
    int line;
    const char* message;
};

// Inherits the fixture, so each table row reuses Compile, ModulePath and the module cleanup.
class BadSourceTest : public ResourceCompilerTest, public ::testing::WithParamInterface<BadSourceCase> {};

TEST_P(BadSourceTest, FailsNamingTheLineAndWritesNothing)
{
    const BadSourceCase& sample = GetParam();
    EXPECT_NE(Compile(sample.source), 0);
    EXPECT_NE(output_.find("line " + std::to_string(sample.line) + ":"), std::string::npos) << output_;
    EXPECT_NE(output_.find(sample.message), std::string::npos) << output_;
    EXPECT_NE(output_.find("texts.grc"), std::string::npos) << output_;
    // Even when the error is found late in the source, the tool must write no module at all.
    EXPECT_FALSE(std::filesystem::exists(ModulePath()));
}

INSTANTIATE_TEST_SUITE_P(Table, BadSourceTest,
                         ::testing::ValuesIn(std::vector<BadSourceCase>{
                             {"DuplicateList",
                              "'STR#' 100 \"first\" {\n"
                              "    \"a\"\n"
                              "}\n"
                              "'STR#' 100 \"again\" {\n"
                              "    \"b\"\n"
                              "}\n",
                              4, "defined twice"},
                             {"UnknownKind",
                              "'STR#' 1 \"ok\" { \"a\" }\n"
                              "'MENU' 2 \"menu\" { \"b\" }\n",
                              2, "unknown resource kind"},
                             {"UnterminatedTextAtLineEnd",
                              "'STR#' 1 \"ok\" {\n"
                              "    \"no end\n"
                              "    \"b\"\n"
                              "}\n",
                              2, "unterminated text"},
                             {"UnterminatedTextAtFileEnd",
                              "'STR#' 1 \"ok\" {\n"
                              "    \"no end",
                              2, "unterminated text"},
                             {"UnclosedList",
                              "'STR#' 1 \"ok\" { \"a\" }\n"
                              "'STR#' 7 \"open\" {\n"
                              "    \"b\"\n",
                              2, "list 7 is not closed"},
                             {"UnknownEscape",
                              "'STR#' 1 \"ok\" {\n"
                              "    \"fine\"\n"
                              "    \"bad \\q escape\"\n"
                              "}\n",
                              3, "unknown escape \\q"},
                             {"UnterminatedComment",
                              "'STR#' 1 \"ok\" { \"a\" }\n"
                              "/* never closed\n",
                              2, "unterminated comment"},
                             {"ListNumberOutOfRange",
                              "\n"
                              "'STR#' 32768 \"too big\" { \"a\" }\n",
                              2, "out of range"},
                             {"TextOutsideAList",
                              "'STR#' 1 \"ok\" { \"a\" }\n"
                              "\"stray\"\n",
                              2, "expected"},
                         }),
                         testsupport::CaseName());

}  // namespace
