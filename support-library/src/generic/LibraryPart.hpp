#pragma once
// Library part services under one name in every host version. Each hands its arguments to the
// host as they are and answers the host's error code.
#include "ACAPI.hpp"

namespace ulbar {

class LibraryPart {
public:
    LibraryPart() = delete;

    static GSErrCode GetParameters(int libInd, double& a, double& b, int& addParNum, API_AddParType**& addPars);
    static GSErrCode OpenParameters(API_ParamOwnerType* owner);
    static GSErrCode CloseParameters();
    static GSErrCode GetActParameters(API_GetParamsType* params);

    // The sections of a library part's file.
    static GSErrCode GetSectionList(int libInd, int* sectNum, API_LibPartSection*** sections);
    static GSErrCode GetSection(int libInd, API_LibPartSection* section, GSHandle* sectionHdl,
                                GS::UniString* sectionStr, const GS::UniString* password);
    static GSErrCode NewSection(const API_LibPartSection* section);
    static GSErrCode EndSection();
    static GSErrCode AddSection(const API_LibPartSection* section, GSHandle sectionHdl, GS::UniString* sectionStr);
    static GSErrCode WriteSection(int nByte, GSPtr data);
    static GSErrCode UpdateSection(int libInd, const API_LibPartSection* section, GSHandle sectionHdl,
                                   GS::UniString* sectionStr, GS::UniString* password);
    static GSErrCode GetSectionParamDef(const API_LibPart* libPart, API_AddParType** addPars, double* a, double* b,
                                        GSHandle sect2DDrawHdl, GSHandle* sectionHdl, GS::UniString* password);
    static GSErrCode SetDetailsParamDef(const API_LibPart* libPart, GSHandle paramHdl,
                                        const API_LibPartDetails* details);

    static GSErrCode CompareLibPartUnIds(const char* unId1, const char* unId2);
    static GSErrCode OverwriteLibPart(bool overwrite);
    static GSErrCode Create(const API_LibPart* libPart);
    static GSErrCode Save(API_LibPart* libPart);
    static GSErrCode Register(API_LibPart* libPart);
    static GSErrCode RegisterBuiltInLibrary();
    // Writes the unique identifier of built-in part `templateFileResID` into lpfUnId.
    static GSErrCode GetBuiltInLibraryUnID(short templateFileResID, char* lpfUnId);
};

}  // namespace ulbar
