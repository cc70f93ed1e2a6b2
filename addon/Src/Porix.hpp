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
// Opens the add-on's manual, "PorixManual.pdf" in the folder that holds the bundle, in the user's
// viewer; a missing manual does nothing.
void Do_ShowManual();
// Runs the system's "open" on the file when it names an existing file; always answers 0.
int OpenFileWithSystem(const IO::Location& location);
// The path as the shell reads it as one word: every ASCII character other than letters, digits and
// _ . / , : @ % + = - gets a backslash, a newline is written as '<newline>', and characters beyond
// ASCII stay as they are.
GS::UniString macintosh_filepath_update(const GS::UniString& path);
// Runs the command line through the system's shell and waits until the shell returns.
void system_shell(const GS::UniString& commandLine);
// Runs the catalogue import.
void Do_ImportMaterials();
