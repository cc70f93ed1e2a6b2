#pragma once
// The add-on as the host sees it: entry points (declared in ACAPI.hpp), the menu handler and the
// menu actions.
#include "ACAPI.hpp"

// Runs the chosen item of the add-on's menu inside one undoable command named "Porix".
GSErrCode PorixCommandHandler(const API_MenuParams* menuParams);

// Reads one text of the add-on's resources; a missing text gives the empty text.
void GetStringFromResource(GS::UniString* text, short listId, short itemIndex);

// The update step, run at the start of every menu command; always answers 0.
int Do_SearchUpdate();
// Opens the add-on's manual.
void Do_ShowManual();
// Runs the catalogue import.
void Do_ImportMaterials();
