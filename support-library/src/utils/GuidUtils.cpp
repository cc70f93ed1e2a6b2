/*
 * Turns GUID text into the host's identifier through the class library's GUID parser. Parse strips
 * one pair of braces from a 38-character text and reports any text the parser refuses; ToGuid
 * first sets its output to the null GUID, so a failure leaves that value, and UnIdToGuid parses
 * only the text's leading characters.
 */
#include "utils/GuidUtils.hpp"

#include <cstring>
#include <string>

#include "CH.hpp"
#include "GS/Guid.hpp"
#include "HostUtils.hpp"

namespace ulbar::GuidUtils {

namespace {

constexpr std::size_t GuidLength = 36;

// Parses the 36-character form, or that form in braces; reports a text that is neither.
GSErrCode Parse(const char* text, GS::Guid& guid)
{
    // A null text is parsed as the empty text.
    std::string bare(text != nullptr ? text : "");
    // Only a text of exactly 38 characters with both braces is unwrapped; any other braced text
    // goes to the parser as it is.
    if (bare.size() == GuidLength + 2 && bare.front() == '{' && bare.back() == '}')
        bare = bare.substr(1, GuidLength);
    const GSErrCode result = guid.ConvertFromString(bare.c_str());
    if (result != NoError)
        ACAPI_WriteReport("Error: GS::GUIDInvalidString : %s", true, ErrToString(result));
    return result;
}

}  // namespace

GSErrCode ToGuid(const char* text, API_Guid& guid)
{
    guid = APINULLGuid;
    GS::Guid parsed;
    const GSErrCode result = Parse(text, parsed);
    if (result == NoError)
        guid = GSGuid2APIGuid(parsed);
    return result;
}

API_Guid ToGuid(const char* text)
{
    API_Guid guid = APINULLGuid;
    ToGuid(text, guid);
    return guid;
}

API_Guid UnIdToGuid(const char* text)
{
    // Sized for the braced form's 38 characters and a terminator; whatever follows in the text is
    // cut off.
    char mainGuid[GuidLength + 3];
    CHTruncate(text, mainGuid, sizeof mainGuid);
    return ToGuid(mainGuid);
}

}  // namespace ulbar::GuidUtils
