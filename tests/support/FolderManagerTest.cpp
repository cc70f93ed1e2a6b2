// Standard folders from the desktop's file manager: which folder each kind and domain answers,
// how long an answered path lives, and that nothing else stays alive.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/Foundation.hpp"
#include "HostPlatform.hpp"
#include "HostRuntime.hpp"
#include "TestSupport.hpp"
#include "utils/FolderManager.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// Turns the borrowed C string into an owned std::string, so the answer can still be compared after
// the pool that holds the original is drained. A null pointer becomes std::nullopt, so a null
// answer stays distinct from an empty path.
std::optional<std::string> Copy(const char* path)
{
    return path == nullptr ? std::nullopt : std::optional<std::string>(path);
}

// One table row: a directory kind, a domain bit mask passed through unchanged, and the path
// expected back, where std::nullopt means the call must return null.
struct FolderCase : testsupport::NamedCase {
    unsigned long directory;
    unsigned long domains;
    std::optional<std::string> expected;  // none: null
};

// What one query leaves behind: the copied path, the live platform object counts taken while the
// pool is still open, and the total left once the pool's scope has ended.
struct FolderAnswer {
    std::optional<std::string> path;
    host::LivePlatformObjects liveInThePool;
    long liveAfterThePool = 0;
};

// Asks inside a fresh autorelease pool and counts live objects twice. The first count, taken
// inside the block, shows what the answer itself keeps alive. The second, taken after the block
// closes, shows what outlives the pool.
FolderAnswer AskForFolder(unsigned long directory, unsigned long domains)
{
    FolderAnswer answer;
    {
        NSAutoreleasePool pool;
        // The copy must be taken before the block ends, because the returned pointer is only
        // promised to stay valid while its pool lives.
        answer.path = Copy(fm::FolderManager().pathForDirectory(directory, domains));
        answer.liveInThePool = host::CountLivePlatformObjects();
    }
    answer.liveAfterThePool = host::CountLivePlatformObjects().Total();
    return answer;
}

class PathForDirectoryTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PathForDirectoryTest, AnswersTheFirstFolderOrNull)
{
    // Each row runs in its own pool, so counts from one row never carry into the next.
    const FolderAnswer answer = AskForFolder(GetParam().directory, GetParam().domains);
    EXPECT_EQ(answer.path, GetParam().expected);
    // Only the answered path lives on in the pool: no URL and no list.
    EXPECT_EQ(answer.liveInThePool.nsStrings, GetParam().expected ? 1 : 0);
    EXPECT_EQ(answer.liveInThePool.nsURLs + answer.liveInThePool.nsArrays, 0);
    EXPECT_EQ(answer.liveAfterThePool, 0);
}

// The row with mask 2 | 8 expects exactly the answer for 2 alone, not the path that 8 gives by
// itself. Masks 4 and 0, and kind 5, must all answer null.
INSTANTIATE_TEST_SUITE_P(Table, PathForDirectoryTest,
                         ::testing::ValuesIn(std::vector<FolderCase>{
                             {{"ApplicationsInTheLocalDomain"}, 1, 2, "/usr/local/share/applications"},
                             {{"ApplicationsInTheSystemDomain"}, 1, 8, "/usr/share/applications"},
                             {{"OnlyTheFirstDomainCounts"}, 1, 2 | 8, "/usr/local/share/applications"},
                             {{"TheNetworkDomainHasNone"}, 1, 4, std::nullopt},
                             {{"NoDomain"}, 1, 0, std::nullopt},
                             {{"AKindWithoutFolders"}, 5, 2, std::nullopt},
                         }),
                         testsupport::CaseName());

// The user-domain answer is HOME with the share path appended, and a space in HOME is kept as is.
// With HOME unset, the same mask 1 | 2 falls through to the answer for 2 instead of returning
// null.
TEST(PathForDirectoryTest, TheUserDomainFollowsHome)
{
    const testsupport::ScopedVariable home("HOME", "/home/porix user");
    EXPECT_EQ(AskForFolder(1, 1 | 2).path, "/home/porix user/.local/share/applications");
    const testsupport::ScopedVariable noHome("HOME", std::nullopt);
    EXPECT_EQ(AskForFolder(1, 1 | 2).path, "/usr/local/share/applications");
}

TEST(PathForDirectoryTest, APathStaysValidUntilItsPoolIsDrained)
{
    NSAutoreleasePool pool;
    // The pool stays open across the checks below, so the raw pointer is read while it is still
    // meant to be valid.
    const char* path = fm::FolderManager().pathForDirectory(1, 2);
    ASSERT_NE(path, nullptr);
    // Made after the answer: nothing in the URL's or the list's memory may be reused under it.
    const std::vector<std::string> noise(64, std::string(40, 'x'));
    EXPECT_STREQ(path, "/usr/local/share/applications");
    // Before draining, exactly one string is alive: the answered path.
    EXPECT_EQ(host::CountLivePlatformObjects().nsStrings, 1);
    // Drained explicitly, so the count after it checks that the answered string was released too.
    pool.drain();
    EXPECT_EQ(host::CountLivePlatformObjects().Total(), 0);
}

// One row for the item-based query. It takes a single domain, not a mask, and a flag asking for
// the folder to be made. The expected value "" is a sentinel for a fresh folder and is checked by
// shape, not by text.
struct ItemFolderCase : testsupport::NamedCase {
    unsigned long directory;
    unsigned long domain;
    bool create;
    std::optional<std::string> expected;  // none: null; "" a fresh folder in TMPDIR
};

class PathForItemTest : public ::testing::TestWithParam<ItemFolderCase> {};

// The copied path, plus two checks on side effects: the journal size and the live objects left
// after the pool.
struct ItemFolderAnswer {
    std::optional<std::string> path;
    std::size_t journalEntries = 0;
    long liveAfterThePool = 0;
};

ItemFolderAnswer AskForItemFolder(const ItemFolderCase& folderCase, const std::string& item)
{
    // Reset before the pool, so the journal size and live counts read afterwards concern this
    // call.
    host::ResetRuntime();
    ItemFolderAnswer answer;
    {
        NSAutoreleasePool pool;
        answer.path = Copy(fm::FolderManager().pathForDirectoryAppropriateForItemAtPath(
            folderCase.directory, folderCase.domain, item.c_str(), folderCase.create));
    }
    // The journal must stay empty for every row, including those that answer null.
    answer.journalEntries = host::TheJournal().Size();
    answer.liveAfterThePool = host::CountLivePlatformObjects().Total();
    return answer;
}

TEST_P(PathForItemTest, AnswersTheFolderOrNullAndReportsNothing)
{
    const TempFolder temporary;
    // TMPDIR points at the temporary folder, so a fresh folder for the "" rows is made there and
    // can be checked as its direct child.
    const testsupport::ScopedVariable tmpdir("TMPDIR", temporary.Path().string());
    const std::string item = temporary / "Porix Manual.pdf";
    // Writes the item so the path handed to the call names a file that exists.
    testsupport::WriteFile(item, "%PDF-1.4\n");

    const ItemFolderAnswer answer = AskForItemFolder(GetParam(), item);
    EXPECT_EQ(answer.journalEntries, 0u);
    EXPECT_EQ(answer.liveAfterThePool, 0);
    // For the "" sentinel, the answer must be a new, empty directory directly inside the temporary
    // folder. On failure, the stream prints the path or "null".
    if (GetParam().expected != std::optional<std::string>(""))
        EXPECT_EQ(answer.path, GetParam().expected);
    else
        EXPECT_TRUE(answer.path && fs::path(*answer.path).parent_path() == temporary.Path() &&
                    fs::is_directory(*answer.path) && fs::is_empty(*answer.path))
            << answer.path.value_or("null");
}

// Kind 99 only gives a folder with domain 1 and create set. Unlike pathForDirectory, where a mask
// 1 | 2 selects a domain, here that mask answers null.
INSTANTIATE_TEST_SUITE_P(Table, PathForItemTest,
                         ::testing::ValuesIn(std::vector<ItemFolderCase>{
                             {{"ItemReplacementIsAFreshFolder"}, 99, 1, true, ""},
                             {{"ItemReplacementOnlyWhenMade"}, 99, 1, false, std::nullopt},
                             {{"ItemReplacementOnlyForTheUser"}, 99, 2, true, std::nullopt},
                             {{"ApplicationsInTheLocalDomain"}, 1, 2, false, "/usr/local/share/applications"},
                             {{"TheNetworkDomainHasNone"}, 1, 4, false, std::nullopt},
                             {{"SeveralDomainsAreNotOne"}, 1, 1 | 2, false, std::nullopt},
                         }),
                         testsupport::CaseName());

TEST(PathForItemTest, CreateMakesAMissingFolder)
{
    const TempFolder home;
    // HOME points at an empty temporary folder, so the applications folder under it does not exist
    // yet.
    const testsupport::ScopedVariable homeVariable("HOME", home.Path().string());
    const std::string expected = home / ".local/share/applications";
    NSAutoreleasePool pool;
    // Without create, the path is answered but nothing is made on disk. With create, the same path
    // comes back and the folder now exists.
    EXPECT_EQ(Copy(fm::FolderManager().pathForDirectoryAppropriateForItemAtPath(1, 1, "/tmp", false)), expected);
    EXPECT_FALSE(fs::exists(expected));
    EXPECT_EQ(Copy(fm::FolderManager().pathForDirectoryAppropriateForItemAtPath(1, 1, "/tmp", true)), expected);
    EXPECT_TRUE(fs::is_directory(expected));
}

}  // namespace
