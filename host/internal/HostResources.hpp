#pragma once
// The host's side of resource modules: opening a bundle's module and reading whole lists.
#include <vector>

#include "RS/Resources.hpp"

// Kinds of string list in a resource module.
constexpr const char* RS_StringListKind = "STR#";  // texts and menus
constexpr const char* RS_PromptListKind = "STRp";  // prompt strings of a menu

// Opens a compiled resource module (a file); answers 0 when it cannot be read.
GSResModule RSOpenModule(const char* path);
void RSCloseModule(GSResModule module);

// The whole list, or nothing when missing: the host reads menus and prompts this way.
std::vector<GS::UniString> RSGetStringList(GSResModule module, const char* kind, GSResID listId, bool* found = nullptr);
