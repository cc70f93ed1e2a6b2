#pragma once
// The library-part settings dialog: the user edits one library part's settings in the host's object
// settings dialog, and what was confirmed is kept as an ObjectData.
#include <memory>

#include "ACAPI.hpp"

// Owns one host parameter handle and hands it back to the host when it goes. Held only through
// std::shared_ptr, so a handle shared by several holders is disposed of once, by the last.
class UL_AddParT {
public:
    // Adopts the handle (no copy is made).
    explicit UL_AddParT(API_AddParType** adopted) : handle(adopted) {}
    ~UL_AddParT();
    UL_AddParT(const UL_AddParT&) = delete;
    UL_AddParT& operator=(const UL_AddParT&) = delete;

    API_AddParType** Get() const { return handle; }

private:
    API_AddParType** handle;
};

// The settings of one object: its element record and its parameters, shared between copies.
class ObjectData {
public:
    ObjectData(API_Element objectElement, std::shared_ptr<UL_AddParT> sharedParameters);
    // Copies the record's element and adopts its parameter handle into a new holder; the record's
    // pointer to the handle is nulled, so that nobody disposes of it through the record again.
    explicit ObjectData(API_ObjectSettingsPars& settings);

    API_Element element;
    std::shared_ptr<UL_AddParT> parameters;
};

namespace ulbar {

// Makes the library part whose unique identifier is `guid` the object tool's default, switches the
// toolbox to the object tool and opens the object settings dialog on it. Answers what the user
// confirmed. Throws std::exception when the part is not found, its parameters or the tool's defaults
// cannot be read (nothing is changed then); std::logic_error when the dialog ends in an error
// ("The process is interrupted!") or, with `mustKeep`, the user chose another library part ("Please
// use the complex element!"); the tool's defaults and the toolbox then stay changed.
std::shared_ptr<ObjectData> OpenLibpartBrowser(const GS::UniString& guid, bool mustKeep);

}  // namespace ulbar
