/*
 * Forwards library part services to the host: parameters, sections, creation, saving, registration
 * and comparison of unique identifiers. The choice is made at compile time between the grouped
 * functions of newer hosts and either the library-part named functions or the general function
 * codes of older ones. Each wrapper answers the host's error code and adds no checks of its own.
 * Paired calls such as OpenParameters and CloseParameters, or NewSection and EndSection, go
 * through as separate calls, so any order the host needs between them is for the caller to keep.
 */
#include "generic/LibraryPart.hpp"

namespace ulbar {

GSErrCode LibraryPart::GetParameters(int libInd, double& a, double& b, int& addParNum, API_AddParType**& addPars)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    // The references are turned into addresses, so the host writes the sizes, the count and the
    // parameter handle straight into the caller's variables.
    return ACAPI_LibraryPart_GetParams(libInd, &a, &b, &addParNum, &addPars);
#else
    return ACAPI_LibPart_GetParams(libInd, &a, &b, &addParNum, &addPars);
#endif
}

GSErrCode LibraryPart::OpenParameters(API_ParamOwnerType* owner)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_OpenParameters(owner);
#else
    // Older hosts reach this through the general function code, with the owner in the first slot
    // and the others null.
    return ACAPI_Goodies(APIAny_OpenParametersID, owner, nullptr, nullptr, nullptr);
#endif
}

GSErrCode LibraryPart::CloseParameters()
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_CloseParameters();
#else
    // A function code with every slot null; this call needs no parameters.
    return ACAPI_Goodies(APIAny_CloseParametersID, nullptr, nullptr, nullptr, nullptr);
#endif
}

GSErrCode LibraryPart::GetActParameters(API_GetParamsType* params)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_GetActParameters(params);
#else
    // The parameters record goes in the first slot for the host to fill.
    return ACAPI_Goodies(APIAny_GetActParametersID, params, nullptr, nullptr, nullptr);
#endif
}

GSErrCode LibraryPart::GetSectionList(int libInd, int* sectNum, API_LibPartSection*** sections)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    // sectNum and sections are output pointers passed straight through; the host writes the count
    // and the list into them.
    return ACAPI_LibraryPart_GetSectionList(libInd, sectNum, sections);
#else
    return ACAPI_LibPart_GetSectionList(libInd, sectNum, sections);
#endif
}

GSErrCode LibraryPart::GetSection(int libInd, API_LibPartSection* section, GSHandle* sectionHdl,
                                  GS::UniString* sectionStr, const GS::UniString* password)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    // Every argument is passed as given, and null pointers go to the host unchanged.
    return ACAPI_LibraryPart_GetSection(libInd, section, sectionHdl, sectionStr, password);
#else
    return ACAPI_LibPart_GetSection(libInd, section, sectionHdl, sectionStr, password);
#endif
}

GSErrCode LibraryPart::NewSection(const API_LibPartSection* section)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_NewSection(section);
#else
    // Only the header is handed over here; the section's data follows through WriteSection.
    return ACAPI_LibPart_NewSection(section);
#endif
}

GSErrCode LibraryPart::EndSection()
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_EndSection();
#else
    return ACAPI_LibPart_EndSection();
#endif
}

GSErrCode LibraryPart::AddSection(const API_LibPartSection* section, GSHandle sectionHdl, GS::UniString* sectionStr)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_AddSection(section, sectionHdl, sectionStr);
#else
    return ACAPI_LibPart_AddSection(section, sectionHdl, sectionStr);
#endif
}

GSErrCode LibraryPart::WriteSection(int nByte, GSPtr data)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    // nByte bytes at data are handed over as they are; no length check is made here.
    return ACAPI_LibraryPart_WriteSection(nByte, data);
#else
    return ACAPI_LibPart_WriteSection(nByte, data);
#endif
}

GSErrCode LibraryPart::UpdateSection(int libInd, const API_LibPartSection* section, GSHandle sectionHdl,
                                     GS::UniString* sectionStr, GS::UniString* password)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_UpdateSection(libInd, section, sectionHdl, sectionStr, password);
#else
    return ACAPI_LibPart_UpdateSection(libInd, section, sectionHdl, sectionStr, password);
#endif
}

GSErrCode LibraryPart::GetSectionParamDef(const API_LibPart* libPart, API_AddParType** addPars, double* a, double* b,
                                          GSHandle sect2DDrawHdl, GSHandle* sectionHdl, GS::UniString* password)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_GetSect_ParamDef(libPart, addPars, a, b, sect2DDrawHdl, sectionHdl, password);
#else
    return ACAPI_LibPart_GetSect_ParamDef(libPart, addPars, a, b, sect2DDrawHdl, sectionHdl, password);
#endif
}

GSErrCode LibraryPart::SetDetailsParamDef(const API_LibPart* libPart, GSHandle paramHdl,
                                          const API_LibPartDetails* details)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_SetDetails_ParamDef(libPart, paramHdl, details);
#else
    return ACAPI_LibPart_SetDetails_ParamDef(libPart, paramHdl, details);
#endif
}

GSErrCode LibraryPart::CompareLibPartUnIds(const char* unId1, const char* unId2)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    // The host compares the two identifiers; its answer is returned as is.
    return ACAPI_LibraryPart_CompareLibPartUnIds(unId1, unId2);
#else
    // The function code only reads the two texts.
    return ACAPI_Goodies(APIAny_CompareLibPartUnIdsID, const_cast<char*>(unId1), const_cast<char*>(unId2), nullptr,
                         nullptr);
#endif
}

GSErrCode LibraryPart::OverwriteLibPart(bool overwrite)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryManagement_OverwriteLibPart(overwrite);
#else
    // Older hosts read the flag through a pointer, so a local copy gives it an address that lives
    // for the call.
    bool overwriteCopy = overwrite;
    return ACAPI_Environment(APIEnv_OverwriteLibPartID, &overwriteCopy, nullptr, nullptr);
#endif
}

GSErrCode LibraryPart::Create(const API_LibPart* libPart)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_Create(libPart);
#else
    return ACAPI_LibPart_Create(libPart);
#endif
}

GSErrCode LibraryPart::Save(API_LibPart* libPart)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_Save(libPart);
#else
    return ACAPI_LibPart_Save(libPart);
#endif
}

GSErrCode LibraryPart::Register(API_LibPart* libPart)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_Register(libPart);
#else
    return ACAPI_LibPart_Register(libPart);
#endif
}

GSErrCode LibraryPart::RegisterBuiltInLibrary()
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_AddOnIntegration_RegisterBuiltInLibrary();
#else
    // Older hosts register the add-on's built-in library under the register-named function.
    return ACAPI_Register_BuiltInLibrary();
#endif
}

GSErrCode LibraryPart::GetBuiltInLibraryUnID(short templateFileResID, char* lpfUnId)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_GetBuiltInLibpartUnId(templateFileResID, lpfUnId);
#else
    // The resource number is copied to a local so its address can fill the first slot; lpfUnId, in
    // the second, takes the identifier the host writes.
    short numberCopy = templateFileResID;
    return ACAPI_Goodies(APIAny_GetBuiltInLibpartUnIdID, &numberCopy, lpfUnId, nullptr, nullptr);
#endif
}

}  // namespace ulbar
