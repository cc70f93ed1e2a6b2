#pragma once
// Resource modules: the texts a bundle carries, as numbered lists of strings.
#include "GS/Types.hpp"
#include "GS/UniString.hpp"

// Reads item itemIndex (from 1) of string list listId into text. Answers false, leaving text
// unchanged, when the module, the list or the item is missing.
bool RSGetIndString_ParamAdapter(GS::UniString* text, GSResID listId, Int32 itemIndex, GSResModule module,
                                 short stringType = 0);
