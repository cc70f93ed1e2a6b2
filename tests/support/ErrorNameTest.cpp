// The names of host error codes, as this build's host version spells them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostUtils.hpp"
#include "HostVersion.hpp"
#include "TestSupport.hpp"

namespace {

// One table row: the case name from NamedCase, a host error code, and the exact text ErrToString
// must answer for that code.
struct ErrorNameCase : testsupport::NamedCase {
    UInt32 code;
    std::string expected;
};

// The fixture is parameterised on ErrorNameCase, so each table row runs the single test below
// under its own case name.
class ErrorName : public ::testing::TestWithParam<ErrorNameCase> {};

TEST_P(ErrorName, IsTheHostsNameOrThreeQuestionMarks)
{
    EXPECT_EQ(ulbar::ErrToString(static_cast<int>(GetParam().code)), GetParam().expected);
}

// The two codes whose names changed after host 23.
const std::string BadProperty = HostVersion == 23 ? "APIERR_BADPROPERTYFORELEM" : "APIERR_BADPROPERTY";
// Both names are chosen once, from HostVersion, during static initialisation. The same row then
// checks the FORELEM spelling on host 23 and the shorter spelling on every other host.
const std::string BadClassification =
    HostVersion == 23 ? "APIERR_BADCLASSIFICATIONFORELEM" : "APIERR_BADCLASSIFICATION";

INSTANTIATE_TEST_SUITE_P(Table, ErrorName,
                         ::testing::ValuesIn(std::vector<ErrorNameCase>{
                             {{"First"}, 0x81060001, "APIERR_GENERAL"},
                             {{"LastOfFirstRun"}, 0x81060003, "APIERR_CANCEL"},
                             {{"AfterFirstRun"}, 0x81060004, "???"},
                             {{"FirstOfARun"}, 0x81060065, "APIERR_BADID"},
                             {{"LastOfARun"}, 0x81060072, "APIERR_IRREGULARPOLY"},
                             {{"EmptySelectionHasItsSentence"}, 0x810600CE, "APIERR_NOSEL - The selection was empty!"},
                             {{"GapAfterNoTeamwork"}, 0x810600D4, "???"},
                             {{"GapBeforeNoUserData"}, 0x810600DB, "???"},
                             {{"NameInUse"}, 0x810600E4, "APIERR_NAMEALREADYUSED"},
                             {{"BadProperty"}, 0x81060134, BadProperty},
                             {{"BadClassification"}, 0x81060135, BadClassification},
                             {{"GapInParagraphErrors"}, 0x810601F9, "???"},
                             {{"RunProtected"}, 0x81060202, "APIERR_RUNPROTECTED"},
                             {{"GapBeforeEndOfLine"}, 0x81060207, "???"},
                             {{"EndOfLine"}, 0x81060208, "APIERR_EOLOVERLAP"},
                             {{"Tab"}, 0x81060212, "APIERR_TABOVERLAP"},
                             {{"NotSupported"}, 0x81060387, "APIERR_NOTSUPPORTED"},
                             {{"NeedsUndoScope"}, 0x8106038D, "APIERR_NEEDSUNDOSCOPE"},
                             {{"Last"}, 0x810603EA, "APIERR_MISSINGDEF"},
                             {{"BeyondLast"}, 0x810603EB, "???"},
                             {{"NoError"}, 0, "???"},
                             {{"Positive"}, 1, "???"},
                             {{"AnotherModulesError"}, 0x80010011, "???"},
                         }),
                         testsupport::CaseName());

}  // namespace
