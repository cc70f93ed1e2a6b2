// The add-on's objects, linked with the glue into this process and bound to the simulated host.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "BoundAddOn.hpp"
#include "Porix.hpp"
#include "generic/Environment.hpp"
#include "generic/Interface.hpp"

namespace {

using testsupport::BoundAddOn;

// The glue stays bound once a test has bound it, so this runs in a fresh process.
TEST(Glue, AnswersNotInitialisedBeforeTheHostBindsIt)
{
    // The threadsafe style runs the death test's body in a newly started copy of the test binary,
    // so the glue there has not been bound by any test that ran earlier in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only when all three calls give the unbound answers, and with 1
    // otherwise, which fails ExitedWithCode(0).
    EXPECT_EXIT(
        {
            IO::Location location;
            const bool unbound = ulbar::Interface::RegisterMenu(32700, 0, 0, 0) == APIERR_NOTINIT &&
                                 ACAPI_GetOwnLocation(&location) == APIERR_NOTINIT && ACAPI_GetOwnResModule() == 0;
            std::exit(unbound ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The location the glue gives is the folder of the bundle the fixture bound, and its resource
// module is the fixture's own module.
TEST_F(BoundAddOn, GlueAnswersTheOwnLocationAndResourceModule)
{
    IO::Location location;
    EXPECT_EQ(ACAPI_GetOwnLocation(&location), NoError);
    EXPECT_EQ(location.ToDisplayText().ToUtf8(), bundle.folder);
    EXPECT_EQ(ACAPI_GetOwnResModule(), module);
}

TEST_F(BoundAddOn, GetStringFromResourceReadsATextOrGivesTheEmptyText)
{
    GS::UniString expected;
    // The expected text is read straight from the bound module, so the check holds whatever item
    // 13 contains.
    ASSERT_TRUE(RSGetIndString_ParamAdapter(&expected, 32600, 13, module));

    GS::UniString text("left over");
    GetStringFromResource(&text, 32600, 13);
    EXPECT_EQ(text, expected);

    // Item 0, an item past the list's end and an unknown list each replace the leftover text with
    // the empty text.
    for (const auto& [list, item] : {std::pair<short, short>{32600, 0}, {32600, 999}, {31999, 1}}) {
        text = GS::UniString("left over");
        GetStringFromResource(&text, list, item);
        EXPECT_TRUE(text.IsEmpty()) << list << "/" << item;
    }
    // A null target must be accepted without a crash; nothing else is checked.
    GetStringFromResource(nullptr, 32600, 13);
}

TEST_F(BoundAddOn, SpecialFolderWrapperPassesTheIdentifierAndAnswersTheHostsCode)
{
    API_SpecFolderID folder = API_UserDataFolderID;
    IO::Location location;
    EXPECT_EQ(ulbar::Environment::GetSpecialFolder(&folder, &location), NoError);
    EXPECT_EQ(location.ToDisplayText().ToUtf8(), host.DataFolder());

    // An identifier other than the user data folder gets the host's APIERR_BADPARS back unchanged,
    // leaves the location as it was and writes no report.
    API_SpecFolderID other = 3;
    IO::Location untouched("/as/it/was");
    EXPECT_EQ(ulbar::Environment::GetSpecialFolder(&other, &untouched), APIERR_BADPARS);
    EXPECT_EQ(untouched.ToDisplayText().ToUtf8(), "/as/it/was");
    EXPECT_TRUE(host.GetJournal().OfKind(host::JournalEntry::Kind::Report).empty());
}

}  // namespace
