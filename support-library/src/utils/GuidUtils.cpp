#include "utils/GuidUtils.hpp"

#include <string>

namespace ulbar::GuidUtils {

namespace {

// Parses the text into `guid`, which starts all zeros and stays so on failure (with a report).
GSErrCode Parse(const char* text, API_Guid& guid)
{
    guid = APINULLGuid;
    GS::Guid parsed;
    const GSErrCode result = parsed.ConvertFromString(text);
    if (result != NoError) {
        ACAPI_WriteReport("Error: GS::GUIDInvalidString : %s", true, "???");
        return result;
    }
    guid = GSGuid2APIGuid(parsed);
    return NoError;
}

}  // namespace

GSErrCode ToGuid(const char* text, API_Guid& guid)
{
    return Parse(text, guid);
}

API_Guid ToGuid(const char* text)
{
    API_Guid guid;
    Parse(text, guid);
    return guid;
}

API_Guid UnIdToGuid(const char* text)
{
    // A library part's unique identifier begins with its main GUID in braces: 38 characters.
    API_Guid guid;
    Parse(std::string(text).substr(0, 38).c_str(), guid);
    return guid;
}

}  // namespace ulbar::GuidUtils
