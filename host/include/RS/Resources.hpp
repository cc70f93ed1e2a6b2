#pragma once
// Resource modules: the texts a bundle carries, as numbered lists of strings.
#include <vector>

#include "GS/Types.hpp"
#include "GS/UniString.hpp"

// Kinds of string list in a resource module.
constexpr const char* RS_StringListKind = "STR#";  // texts and menus
constexpr const char* RS_PromptListKind = "STRp";  // prompt strings of a menu

// Opens a compiled resource module (a file); answers 0 when it cannot be read.
GSResModule RSOpenModule(const char* path);
void RSCloseModule(GSResModule module);

// Reads item itemIndex (from 1) of string list listId into text. Answers false, leaving text
// unchanged, when the module, the list or the item is missing.
bool RSGetIndString_ParamAdapter(GS::UniString* text, GSResID listId, Int32 itemIndex, GSResModule module,
                                 short stringType = 0);

// The whole list, or nothing when missing; for the host, which reads menus and prompts.
std::vector<GS::UniString> RSGetStringList(GSResModule module, const char* kind, GSResID listId, bool* found = nullptr);
