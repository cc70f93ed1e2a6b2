#pragma once
// Helpers for tests of the host's attribute services: zero-filled records, and running calls
// inside one undoable command as an add-on does.
#include <cstring>
#include <functional>
#include <string>

#include "Simulator.hpp"

namespace attributetest {

inline const HostFunctionTable& Table()
{
    return hostsim::Host::FunctionTable();
}

// A zero-filled record of the type, named `name`, as a caller hands one over.
inline API_Attribute Record(API_AttrTypeID type, const std::string& name = std::string())
{
    API_Attribute record{};
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.header.typeID = type;
    std::strncpy(record.header.name, name.c_str(), sizeof record.header.name - 1);
    return record;
}

inline Int32 IndexOf(API_AttributeIndex index)
{
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    return index.ToInt32();
#else
    return index;
#endif
}

// Runs `call` inside an undoable command and answers what it answered.
inline GSErrCode InCommand(const std::function<GSErrCode()>& call)
{
    GSErrCode result = APIERR_GENERAL;
    const GSErrCode command = Table().ACAPI_CallUndoableCommand("Test", [&] {
        result = call();
        return NoError;
    });
    return command != NoError ? command : result;
}

inline GSErrCode Create(API_Attribute& record, API_AttributeDef* defs = nullptr)
{
    return InCommand([&] { return Table().ACAPI_Attribute_Create(&record, defs); });
}

}  // namespace attributetest
