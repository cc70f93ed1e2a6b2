#pragma once
// The holders of one object's settings: its element record and its host parameter handle, which
// copies share and the last of them hands back to the host.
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
