/*
 * Reads the host's property XML into groups of property definitions, or gives one line saying why
 * the text was refused. ReadPropertyXml parses the text with pugixml, scans it a second time for
 * attribute values that name no character, and then hands the decoded tree to PropertyXmlReader.
 * The reader walks the tree from the top element down, one group and then one definition at a
 * time. Each step checks its node's attributes and children and returns false at the first
 * mistake, keeping the reason in the reader. Groups reach the caller only when the whole file has
 * been read.
 */
#include "PropertyXml.hpp"
#include "Project.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <set>

#include <pugixml.hpp>

namespace hostsim {

namespace {

// Reads one element at a time; the first failure keeps its reason and stops the reading.
class PropertyXmlReader {
public:
    const std::string& Error() const { return error_; }

    // The top-level loop keeps the single element and skips every other kind of node; a second
    // element or a missing one refuses the file. The empty list given to OnlyAttributes means the
    // root may carry no attribute at all.
    bool Read(const pugi::xml_document& document, std::vector<PropertyXmlGroup>* groups)
    {
        pugi::xml_node root;
        for (pugi::xml_node node : document.children()) {
            if (node.type() != pugi::node_element)
                continue;  // the declaration, comments, processing instructions
            if (root)
                return Fail("the file holds more than one top element");
            root = node;
        }
        if (!root || std::strcmp(root.name(), "PropertyDefinitions") != 0)
            return Fail("the top element must be PropertyDefinitions");
        if (!OnlyAttributes(root, {}))
            return false;
        return Children(
            root, [&](pugi::xml_node child) { return Expect(child, "PropertyGroup") && ReadGroup(child, groups); });
    }

private:
    // Returns false so that a check can end with `|| Fail(...)` and still give false. Every caller
    // stops at the first false, so only the first reason is kept.
    bool Fail(const std::string& what)
    {
        error_ = what;
        return false;
    }

    // For example `<PropertyGroup name="Walls">`, or `<Availability>` when the element has no name
    // attribute, so that an error shows which element it is about.
    static std::string Place(pugi::xml_node node)
    {
        const char* name = node.attribute("name").value();
        return std::string("<") + node.name() + (*name == '\0' ? "" : std::string(" name=\"") + name + "\"") + ">";
    }

    bool Expect(pugi::xml_node node, const char* name)
    {
        return std::strcmp(node.name(), name) == 0 ||
               Fail(Place(node.parent()) + " may not hold " + Place(node) + " (only " + name + ")");
    }

    // Refuses an attribute of `node` that is not among `known`, one given twice, and one whose value
    // is no Unicode text (a character reference such as &#xD800; decodes to bytes no project keeps).
    bool OnlyAttributes(pugi::xml_node node, std::initializer_list<const char*> known)
    {
        // The Unicode check runs before the name checks, so an unreadable value is reported even
        // on an attribute that would also be unknown. Duplicates are refused because
        // node.attribute returns only the first match, so a second value would otherwise be
        // dropped without a word.
        std::set<std::string> seen;
        for (pugi::xml_attribute attribute : node.attributes()) {
            if (!IsUnicodeText(attribute.value()))
                return Fail(std::string("<") + node.name() + "> " + attribute.name() + " is not Unicode text");
            bool isKnown = false;
            for (const char* name : known)
                isKnown = isKnown || std::strcmp(attribute.name(), name) == 0;
            if (!isKnown)
                return Fail(Place(node) + " has an unknown attribute " + attribute.name());
            if (!seen.insert(attribute.name()).second)
                return Fail(Place(node) + " gives " + attribute.name() + " twice");
        }
        return true;
    }

    // Calls `read` for every child element; text between elements is refused.
    template <typename Read>
    bool Children(pugi::xml_node node, Read read)
    {
        // Comments and processing instructions between elements pass. With pugixml's default
        // parse, text made only of whitespace is not kept, so indentation is not counted as text.
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) {
                if (!read(child))
                    return false;
            } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                return Fail(Place(node) + " holds text");
            }
        }
        return true;
    }

    bool Required(pugi::xml_node node, const char* name, std::string* value)
    {
        const pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute)
            return Fail(Place(node) + " has no " + name);
        *value = attribute.value();
        return true;
    }

    // A missing optional GUID leaves `*guid` as it was. Text of any length other than 36 is
    // refused without being parsed, and so is any text that GS::Guid parses to null.
    bool Guid(pugi::xml_node node, const char* name, bool required, GS::Guid* guid)
    {
        const pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute)
            return !required || Fail(Place(node) + " has no " + name);
        const std::string text = attribute.value();
        *guid = text.size() == 36 ? GS::Guid(text.c_str()) : GS::Guid();
        return !guid->IsNull() || Fail(Place(node) + " " + name + " \"" + text + "\" is not a GUID");
    }

    template <typename Enumeration>
    bool Named(pugi::xml_node node, const char* name, bool required, Enumeration* value)
    {
        const pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute)
            return !required || Fail(Place(node) + " has no " + name);
        // FromName maps the attribute text to the enumeration; a name it does not know refuses the
        // element.
        return FromName(attribute.value(), value) ||
               Fail(Place(node) + " " + name + " \"" + attribute.value() + "\" is not known");
    }

    // The value of `type` that `text` writes.
    static bool VariantFromText(PropertyValueType type, const std::string& text, PropertyVariant* variant)
    {
        // The type is set even when the text fails, but a caller that gets false throws the
        // variant away. from_chars takes no leading whitespace or plus sign, and `stop == end`
        // refuses trailing text. For example, "42" reads as 42, while " 42" and "42x" are refused.
        variant->type = type;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        switch (type) {
            case PropertyValueType::Integer: {
                const auto [stop, error] = std::from_chars(begin, end, variant->integer);
                return !text.empty() && error == std::errc() && stop == end;
            }
            case PropertyValueType::Real: {
                const auto [stop, error] = std::from_chars(begin, end, variant->real);
                // from_chars for a double accepts "inf" and "nan", so isfinite is needed to refuse
                // them. "1e400" is out of range and is refused through the error code.
                return !text.empty() && error == std::errc() && stop == end && std::isfinite(variant->real);
            }
            case PropertyValueType::String: variant->text = text; return true;
            case PropertyValueType::Boolean:
                // Only the exact lower-case words count: "True" and "1" are refused.
                variant->boolean = text == "true";
                return text == "true" || text == "false";
            case PropertyValueType::Guid:
                variant->guid = text.size() == 36 ? GS::Guid(text.c_str()) : GS::Guid();
                return !variant->guid.IsNull();
        }
        // Reached only for a type that the switch does not list.
        return false;
    }

    // The attributes are checked before the required name is read, so an unknown attribute is
    // reported first. A missing description reads as empty, because pugixml's value() gives an
    // empty string for a missing attribute.
    bool ReadGroup(pugi::xml_node node, std::vector<PropertyXmlGroup>* groups)
    {
        PropertyXmlGroup group;
        if (!OnlyAttributes(node, {"name", "description", "guid"}) || !Required(node, "name", &group.name) ||
            !Guid(node, "guid", false, &group.guid))
            return false;
        if (group.name.empty())
            return Fail(Place(node) + " has an empty name");
        group.description = node.attribute("description").value();
        if (!Children(node, [&](pugi::xml_node child) {
                return Expect(child, "PropertyDefinition") && ReadDefinition(child, &group.definitions);
            }))
            return false;
        // The group is added only after every one of its definitions has been read. A failure
        // partway leaves a partial list, but ReadPropertyXml drops it.
        groups->push_back(std::move(group));
        return true;
    }

    bool ReadDefinition(pugi::xml_node node, std::vector<PropertyDefinition>* definitions)
    {
        PropertyDefinition definition;
        // valueType is read in this chain before the default is parsed, since the default is read
        // as a value of that type. A missing measureType leaves the definition's own initial
        // value.
        if (!OnlyAttributes(node, {"name", "description", "guid", "collectionType", "valueType", "measureType",
                                   "editable", "default"}) ||
            !Required(node, "name", &definition.name) || !Guid(node, "guid", false, &definition.guid) ||
            !Named(node, "collectionType", true, &definition.collectionType) ||
            !Named(node, "valueType", true, &definition.valueType) ||
            !Named(node, "measureType", false, &definition.measureType))
            return false;
        if (definition.name.empty())
            return Fail(Place(node) + " has an empty name");
        definition.description = node.attribute("description").value();
        if (const pugi::xml_attribute editable = node.attribute("editable")) {
            const std::string text = editable.value();
            if (text != "true" && text != "false")
                return Fail(Place(node) + " editable \"" + text + "\" is neither true nor false");
            definition.editable = text == "true";
        }
        if (const pugi::xml_attribute defaultText = node.attribute("default")) {
            PropertyVariant value;
            if (!VariantFromText(definition.valueType, defaultText.value(), &value))
                return Fail(Place(node) + " default \"" + defaultText.value() + "\" is not a value of type " +
                            NameOf(definition.valueType));
            definition.defaultValue = value;
        }
        // Each child adds to `definition` directly; a failing child refuses the whole definition.
        if (!Children(node, [&](pugi::xml_node child) { return ReadDefinitionChild(child, &definition); }))
            return false;
        definitions->push_back(std::move(definition));
        return true;
    }

    bool ReadDefinitionChild(pugi::xml_node node, PropertyDefinition* definition)
    {
        // Availability and EnumerationValue carry everything in attributes: a child element or any
        // text refuses the element, while a comment passes.
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element || child.type() == pugi::node_pcdata ||
                child.type() == pugi::node_cdata)
                return Fail(Place(node) + " may hold nothing");
        if (std::strcmp(node.name(), "Availability") == 0) {
            GS::Guid item;
            if (!OnlyAttributes(node, {"classificationItem"}) || !Guid(node, "classificationItem", true, &item))
                return false;
            definition->availability.push_back(item);
            return true;
        }
        if (std::strcmp(node.name(), "EnumerationValue") == 0) {
            PropertyEnumerationValue value;
            // The initial String is never used, because keyType is required by the Named call
            // below.
            PropertyValueType keyType = PropertyValueType::String;
            std::string key;
            if (!OnlyAttributes(node, {"keyType", "key", "display"}) || !Named(node, "keyType", true, &keyType) ||
                !Required(node, "key", &key) || !Required(node, "display", &value.display))
                return false;
            // Only these three types may serve as keys. For example, keyType="real" is a known
            // name but is refused here.
            if (keyType != PropertyValueType::Guid && keyType != PropertyValueType::String &&
                keyType != PropertyValueType::Integer)
                return Fail(Place(node) + " keyType must be guid, string or integer");
            if (!VariantFromText(keyType, key, &value.key))
                return Fail(Place(node) + " key \"" + key + "\" is not a value of type " + NameOf(keyType));
            definition->enumerationValues.push_back(std::move(value));
            return true;
        }
        // The parent is named, so the message reads like the one from Expect.
        return Fail(Place(node.parent()) + " may not hold " + Place(node) +
                    " (only Availability and EnumerationValue)");
    }

    std::string error_;
};

// Whether a character reference, as the parser reads it (decimal, or hexadecimal after a lower-case
// x), stands for character 0 or for a code beyond Unicode. The parser cuts the text at character 0
// and takes the code modulo 2^32, so &#4294967296; is character 0 too and &#4294967361; an "A".
bool IsNoCharacter(const char* reference)
{
    // `*at | ' '` turns an upper-case hex letter into lower case, so "&#x1F;" and "&#x1f;" read
    // the same. A digit that does not belong to the base stops the loop.
    const bool hex = reference[2] == 'x';
    const char* at = reference + (hex ? 3 : 2);
    unsigned long code = 0;
    for (;; ++at) {
        int digit = -1;
        if (*at >= '0' && *at <= '9')
            digit = *at - '0';
        else if (hex && (*at | ' ') >= 'a' && (*at | ' ') <= 'f')
            digit = (*at | ' ') - 'a' + 10;
        if (digit < 0)
            break;
        // The clamp to 0x110000 keeps the sum from overflowing, and any clamped value is already
        // beyond Unicode. For example, "&#x110000;" gives 0x110000 and is refused, while "&#x41;"
        // gives 65 and passes.
        code = std::min(code * (hex ? 16 : 10) + static_cast<unsigned long>(digit), 0x110000UL);
    }
    // At least one digit and a closing semicolon are required; otherwise the parser has not read
    // this as a reference. For example, "&#;" or "&#12" return false.
    return *at == ';' && at > reference + (hex ? 3 : 2) && (code == 0 || code > 0x10FFFF);
}

// The offset of an attribute value that refers to no character (see IsNoCharacter); npos when there
// is none. The values are read as written, references and all, from a second parse that does not
// decode them: only the parser knows where a value is (a value may hold "<!--" itself), and the
// reader takes text from values alone.
std::size_t NoCharacterReferenceAt(const std::string& xml)
{
    // The parse works in place, so it writes into a copy. Attribute values then point into that
    // copy, which lets their start be turned into an offset from copy.data().
    std::string copy = xml;
    pugi::xml_document written;
    if (!written.load_buffer_inplace(copy.data(), copy.size(), pugi::parse_default & ~pugi::parse_escapes,
                                     pugi::encoding_utf8))
        return std::string::npos;
    struct Walker : pugi::xml_tree_walker {
        const char* begin = nullptr;
        std::size_t found = std::string::npos;
        bool for_each(pugi::xml_node& node) override
        {
            for (pugi::xml_attribute attribute : node.attributes())
                for (const char* at = std::strstr(attribute.value(), "&#"); at != nullptr;
                     at = std::strstr(at + 1, "&#"))
                    if (IsNoCharacter(at)) {
                        // The offset given is where the attribute's value starts, not where the
                        // reference itself starts. Returning false stops the traverse at the first
                        // finding.
                        found = static_cast<std::size_t>(attribute.value() - begin);
                        return false;
                    }
            return true;
        }
    } walker;
    walker.begin = copy.data();
    written.traverse(walker);
    return walker.found;
}

}  // namespace

// The three checks run in order: well-formedness, then references to no character, then the
// structure. `groups` is assigned only on success, and `error` may be null.
bool ReadPropertyXml(const std::string& xml, std::vector<PropertyXmlGroup>* groups, std::string* error)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    std::string reason;
    if (!parsed) {
        reason =
            std::string("not well-formed XML (offset ") + std::to_string(parsed.offset) + "): " + parsed.description();
    } else if (const std::size_t bad = NoCharacterReferenceAt(xml); bad != std::string::npos) {
        reason = "not well-formed XML (offset " + std::to_string(bad) + "): a reference to no character";
    } else {
        std::vector<PropertyXmlGroup> read;
        PropertyXmlReader reader;
        if (reader.Read(document, &read)) {
            *groups = std::move(read);
            return true;
        }
        reason = reader.Error();
    }
    if (error != nullptr)
        *error = reason;
    return false;
}

}  // namespace hostsim
