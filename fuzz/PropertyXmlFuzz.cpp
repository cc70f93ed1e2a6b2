// Feeds arbitrary bytes to the simulated host's reader of property definition XML. What it accepts
// goes into the project as it is, so it must be what a project holds: names that are not empty, text
// that is Unicode (the project file's writer writes nothing else), values of the type they are read
// as, finite reals, enumeration keys of a key type and GUIDs that are not null.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Project.hpp"
#include "PropertyXml.hpp"

namespace {

[[noreturn]] void Violated(const char* what, const std::string& text)
{
    std::fprintf(stderr, "property_xml_fuzz: %s: \"%s\"\n", what, text.c_str());
    std::abort();
}

void CheckText(const std::string& text)
{
    if (!hostsim::IsUnicodeText(text))
        Violated("a text that is no Unicode was read", text);
}

void CheckName(const std::string& name)
{
    if (name.empty())
        Violated("an empty name was read", name);
    CheckText(name);
}

void CheckValue(const hostsim::PropertyVariant& value, hostsim::PropertyValueType type, const std::string& where)
{
    if (value.type != type)
        Violated("a value of another type than the one it was read as", where);
    if (type == hostsim::PropertyValueType::Real && !std::isfinite(value.real))
        Violated("a real that is no finite number", where);
    if (type == hostsim::PropertyValueType::Guid && value.guid.IsNull())
        Violated("a null GUID was read as a value", where);
    CheckText(value.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);
    std::vector<hostsim::PropertyXmlGroup> groups;
    std::string error;
    if (!hostsim::ReadPropertyXml(xml, &groups, &error))
        return 0;
    for (const hostsim::PropertyXmlGroup& group : groups) {
        CheckName(group.name);
        CheckText(group.description);
        for (const hostsim::PropertyDefinition& definition : group.definitions) {
            CheckName(definition.name);
            CheckText(definition.description);
            if (definition.defaultValue)
                CheckValue(*definition.defaultValue, definition.valueType, definition.name + " default");
            for (const GS::Guid& item : definition.availability)
                if (item.IsNull())
                    Violated("availability for a null GUID", definition.name);
            for (const hostsim::PropertyEnumerationValue& value : definition.enumerationValues) {
                const hostsim::PropertyValueType keyType = value.key.type;
                if (keyType != hostsim::PropertyValueType::Guid && keyType != hostsim::PropertyValueType::String &&
                    keyType != hostsim::PropertyValueType::Integer)
                    Violated("an enumeration key of no key type", definition.name);
                CheckValue(value.key, keyType, definition.name + " key");
                CheckText(value.display);
            }
        }
    }
    return 0;
}
