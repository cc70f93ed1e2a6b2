#include "generic/HostUtils.hpp"

#include <algorithm>
#include <iterator>

namespace ulbar {

namespace {

struct ErrorName {
    GSErrCode code;
    const char* name;
};

#define ERROR_NAME(name)               \
    {                                  \
        APIERR_##name, "APIERR_" #name \
    }

// In code order, so that a name is found by binary search.
constexpr ErrorName ErrorNames[] = {
    ERROR_NAME(GENERAL),
    ERROR_NAME(MEMFULL),
    ERROR_NAME(CANCEL),
    ERROR_NAME(BADID),
    ERROR_NAME(BADINDEX),
    ERROR_NAME(BADNAME),
    ERROR_NAME(BADPARS),
    ERROR_NAME(BADPOLY),
    ERROR_NAME(BADDATABASE),
    ERROR_NAME(BADWINDOW),
    ERROR_NAME(BADKEYCODE),
    ERROR_NAME(BADPLATFORMSIGN),
    ERROR_NAME(BADPLANE),
    ERROR_NAME(BADUSERID),
    ERROR_NAME(BADVALUE),
    ERROR_NAME(BADELEMENTTYPE),
    ERROR_NAME(IRREGULARPOLY),
    ERROR_NAME(NO3D),
    ERROR_NAME(NOMORE),
    ERROR_NAME(NOPLAN),
    ERROR_NAME(NOLIB),
    ERROR_NAME(NOLIBSECT),
    {APIERR_NOSEL, "APIERR_NOSEL - The selection was empty!"},
    ERROR_NAME(NOTEDITABLE),
    ERROR_NAME(NOTSUBTYPEOF),
    ERROR_NAME(NOTEQUALMAIN),
    ERROR_NAME(NOTEQUALREVISION),
    ERROR_NAME(NOTEAMWORKPROJECT),
    ERROR_NAME(NOUSERDATA),
    ERROR_NAME(MOREUSER),
    ERROR_NAME(LINKEXIST),
    ERROR_NAME(LINKNOTEXIST),
    ERROR_NAME(WINDEXIST),
    ERROR_NAME(WINDNOTEXIST),
    ERROR_NAME(UNDOEMPTY),
    ERROR_NAME(REFERENCEEXIST),
    ERROR_NAME(NAMEALREADYUSED),
    ERROR_NAME(ATTREXIST),
    ERROR_NAME(DELETED),
    ERROR_NAME(LOCKEDLAY),
    ERROR_NAME(HIDDENLAY),
    ERROR_NAME(INVALFLOOR),
    ERROR_NAME(NOTMINE),
    ERROR_NAME(NOACCESSRIGHT),
#if HOST_HAS_ELEM_PROPERTY_ERROR_NAMES
    ERROR_NAME(BADPROPERTYFORELEM),
    ERROR_NAME(BADCLASSIFICATIONFORELEM),
#else
    ERROR_NAME(BADPROPERTY),
    ERROR_NAME(BADCLASSIFICATION),
#endif
    ERROR_NAME(MODULNOTINSTALLED),
    ERROR_NAME(MODULCMDMINE),
    ERROR_NAME(MODULCMDNOTSUPPORTED),
    ERROR_NAME(MODULCMDVERSNOTSUPPORTED),
    ERROR_NAME(NOMODULEDATA),
    ERROR_NAME(PAROVERLAP),
    ERROR_NAME(PARMISSING),
    ERROR_NAME(PAROVERFLOW),
    ERROR_NAME(PARIMPLICIT),
    ERROR_NAME(RUNOVERLAP),
    ERROR_NAME(RUNMISSING),
    ERROR_NAME(RUNOVERFLOW),
    ERROR_NAME(RUNIMPLICIT),
    ERROR_NAME(RUNPROTECTED),
    ERROR_NAME(EOLOVERLAP),
    ERROR_NAME(TABOVERLAP),
    ERROR_NAME(NOTINIT),
    ERROR_NAME(NESTING),
    ERROR_NAME(NOTSUPPORTED),
    ERROR_NAME(REFUSEDCMD),
    ERROR_NAME(REFUSEDPAR),
    ERROR_NAME(READONLY),
    ERROR_NAME(SERVICEFAILED),
    ERROR_NAME(COMMANDFAILED),
    ERROR_NAME(NEEDSUNDOSCOPE),
    ERROR_NAME(MISSINGCODE),
    ERROR_NAME(MISSINGDEF),
};

#undef ERROR_NAME

// The codes are negative as signed numbers; they are ordered as the unsigned values they are written as.
constexpr bool Before(GSErrCode left, GSErrCode right)
{
    return static_cast<UInt32>(left) < static_cast<UInt32>(right);
}

constexpr bool InCodeOrder()
{
    for (std::size_t i = 1; i < std::size(ErrorNames); ++i)
        if (!Before(ErrorNames[i - 1].code, ErrorNames[i].code))
            return false;
    return true;
}

static_assert(std::size(ErrorNames) == 73, "the table names 73 codes");
static_assert(InCodeOrder(), "the table is in code order");

}  // namespace

const char* ErrToString(int code)
{
    const auto found = std::lower_bound(std::begin(ErrorNames), std::end(ErrorNames), code,
                                        [](const ErrorName& entry, int wanted) { return Before(entry.code, wanted); });
    return found != std::end(ErrorNames) && found->code == code ? found->name : "???";
}

// ---- Element names, reports, GUID holders, attribute deletion, toolbox items ----

}  // namespace ulbar
