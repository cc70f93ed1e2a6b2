// The host's services for classification systems and property definitions. The project keeps
// its own form of both; records of the add-on interface are converted at the door, and every
// number a record carries is checked against this host's enumerations on the way in.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "PropertyRecords.hpp"
#include "PropertyXml.hpp"
#include "Simulator.hpp"

namespace hostsim {

namespace {

GS::Guid FromRecord(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid);
}

API_Guid ToRecord(const GS::Guid& guid)
{
    return GSGuid2APIGuid(guid);
}

// ---- Finding things in the project ----

// The item of `guid` among `items` and their children; `level` (when given) becomes its level,
// `items` being at `first`.
template <typename Items>
auto FindItem(Items& items, const GS::Guid& guid, int* level = nullptr, int first = 1) -> decltype(&items.front())
{
    // Depth-first search: each item is tested before its children, and its whole subtree is
    // searched before its next sibling. For example, with items A (child B) and C, searching for B
    // with first = 1 tests A at level 1, recurses into A's children at level 2, finds B and writes
    // 2 to *level.
    for (auto& item : items) {
        if (item.guid == guid) {
            // The level is written only on a match, so when nullptr comes back the caller's value
            // is left as it was.
            if (level != nullptr)
                *level = first;
            return &item;
        }
        // The recursion needs `children` to be the same kind of container as `items`. The first
        // hit in a subtree is returned at once, so later siblings are never visited.
        if (auto found = FindItem(item.children, guid, level, first + 1))
            return found;
    }
    // Reached when no item at any depth has the GUID, including when `items` is empty.
    return nullptr;
}

// Whether the id appears anywhere in the tree, at any depth. The comparison is exact, so ids that
// differ only in case count as different.
bool HasItemId(const std::vector<ClassificationItem>& items, const std::string& id)
{
    for (const ClassificationItem& item : items)
        if (item.id == id || HasItemId(item.children, id))
            return true;
    return false;
}

// Scans one level only, because systems do not nest. As a template it gives a const pointer for a
// const vector and a mutable one otherwise, so readers and creators share it.
template <typename Systems>
auto FindSystem(Systems& systems, const GS::Guid& guid) -> decltype(&systems.front())
{
    for (auto& system : systems)
        if (system.guid == guid)
            return &system;
    return nullptr;
}

// Like FindSystem, a flat scan over the groups. Definitions are not searched here.
template <typename Groups>
auto FindGroup(Groups& groups, const GS::Guid& guid) -> decltype(&groups.front())
{
    for (auto& group : groups)
        if (group.guid == guid)
            return &group;
    return nullptr;
}

// Returns the first group with exactly this name. CreatePropertyGroup refuses a second group of
// the same name, and ImportProperties reuses a group by name rather than adding another.
const PropertyGroup* FindGroupByName(const std::vector<PropertyGroup>& groups, const std::string& name)
{
    for (const PropertyGroup& group : groups)
        if (group.name == name)
            return &group;
    return nullptr;
}

// Name clashes are judged within one group only, so two groups may each hold a definition of the
// same name. A non-null `except` skips the definition with that GUID, which lets a definition keep
// its own name when changed; a null `except` skips nothing.
bool HoldsDefinitionNamed(const PropertyGroup& group, const std::string& name, const GS::Guid& except = {})
{
    for (const PropertyDefinition& definition : group.definitions)
        if (definition.name == name && (except.IsNull() || definition.guid != except))
            return true;
    return false;
}

// Searches every system's item tree. A system's own GUID does not count as an item, which is why
// CheckDefinition uses this to reject availability that names a whole system.
bool IsClassificationItem(const Project& project, const GS::Guid& guid)
{
    for (const ClassificationSystem& system : project.classificationSystems)
        if (FindItem(system.items, guid) != nullptr)
            return true;
    return false;
}

// A GUID that names a classification system or item.
bool IsClassificationGuid(const Project& project, const GS::Guid& guid)
{
    // The flat check of system GUIDs comes first; the item trees are walked only when it fails.
    return FindSystem(project.classificationSystems, guid) != nullptr || IsClassificationItem(project, guid);
}

// A GUID that names a property group or definition.
bool IsPropertyGuid(const Project& project, const GS::Guid& guid)
{
    // Groups and definitions are checked as one pool. So a new definition may not reuse a group's
    // GUID, and a new group may not reuse a definition's GUID.
    for (const PropertyGroup& group : project.propertyGroups) {
        if (group.guid == guid)
            return true;
        for (const PropertyDefinition& definition : group.definitions)
            if (definition.guid == guid)
                return true;
    }
    return false;
}

// Whether anything of the project but its attributes is known by the GUID; the host asks its
// index about the attributes, which are too many to scan for each new GUID.
bool IsInUseOutsideAttributes(const Project& project, const GS::Guid& guid)
{
    // Attribute folders and library parts are the project's other GUID holders scanned directly
    // here.
    for (const AttributeFolder& folder : project.attributeFolders)
        if (folder.guid == guid)
            return true;
    for (const LibraryPart& part : project.libraryParts)
        if (part.guid == guid)
            return true;
    return IsClassificationGuid(project, guid) || IsPropertyGuid(project, guid);
}

}  // namespace

// ---- Records in, records out ----

GSErrCode VariantFromRecord(const API_Variant& record, PropertyVariant* variant)
{
    // Only the five property value types are accepted. An undefined or unknown tag fails with
    // APIERR_BADPARS before `variant` is written at all.
    switch (record.type) {
        case API_PropertyIntegerValueType: variant->type = PropertyValueType::Integer; break;
        case API_PropertyRealValueType: variant->type = PropertyValueType::Real; break;
        case API_PropertyStringValueType: variant->type = PropertyValueType::String; break;
        case API_PropertyBooleanValueType: variant->type = PropertyValueType::Boolean; break;
        case API_PropertyGuidValueType: variant->type = PropertyValueType::Guid; break;
        default: return APIERR_BADPARS;
    }
    // Every payload field is copied whatever the type, so the variant carries the record's unused
    // fields as well. Readers go by `type` to know which field counts.
    variant->integer = record.intValue;
    variant->real = record.doubleValue;
    variant->boolean = record.boolValue;
    variant->text = record.uniStringValue.ToUtf8();
    variant->guid = FromRecord(record.guidValue);
    return NoError;
}

// The final return is reached only if `type` holds a value outside the five enumerators.
API_VariantType TypeToRecord(PropertyValueType type)
{
    switch (type) {
        case PropertyValueType::Integer: return API_PropertyIntegerValueType;
        case PropertyValueType::Real: return API_PropertyRealValueType;
        case PropertyValueType::String: return API_PropertyStringValueType;
        case PropertyValueType::Boolean: return API_PropertyBooleanValueType;
        case PropertyValueType::Guid: return API_PropertyGuidValueType;
    }
    return API_PropertyUndefinedValueType;
}

// Only the field matching the type is filled. The others keep whatever a default-constructed
// API_Variant holds.
API_Variant VariantToRecord(const PropertyVariant& variant)
{
    API_Variant record;
    record.type = TypeToRecord(variant.type);
    switch (variant.type) {
        case PropertyValueType::Integer: record.intValue = variant.integer; break;
        case PropertyValueType::Real: record.doubleValue = variant.real; break;
        case PropertyValueType::String: record.uniStringValue = GS::UniString(variant.text); break;
        case PropertyValueType::Boolean: record.boolValue = variant.boolean; break;
        case PropertyValueType::Guid: record.guidValue = ToRecord(variant.guid); break;
    }
    return record;
}

namespace {

// The record's fields in the project's form; the GUID and the group are the caller's business.
GSErrCode DefinitionFromRecord(const API_PropertyDefinition& record, PropertyDefinition* definition)
{
    // Records can bring in only custom definitions with a non-empty name. The built-in origins are
    // never created from a record.
    if (record.definitionType != API_PropertyCustomDefinitionType || record.name.GetLength() == 0)
        return APIERR_BADPARS;
    definition->definitionType = PropertyOrigin::Custom;
    definition->name = record.name.ToUtf8();
    definition->description = record.description.ToUtf8();
    switch (record.collectionType) {
        case API_PropertySingleCollectionType: definition->collectionType = PropertyCollectionType::Single; break;
        case API_PropertyListCollectionType: definition->collectionType = PropertyCollectionType::List; break;
        case API_PropertySingleChoiceEnumerationCollectionType:
            definition->collectionType = PropertyCollectionType::SingleChoiceEnumeration;
            break;
        case API_PropertyMultipleChoiceEnumerationCollectionType:
            definition->collectionType = PropertyCollectionType::MultipleChoiceEnumeration;
            break;
        default: return APIERR_BADPARS;
    }
    // The value type is checked by putting it in a throwaway variant and reusing
    // VariantFromRecord's mapping. This way the definition's value type and its values accept
    // exactly the same five types.
    API_Variant valueType;
    valueType.type = record.valueType;
    PropertyVariant typeOnly;
    if (VariantFromRecord(valueType, &typeOnly) != NoError)
        return APIERR_BADPARS;
    definition->valueType = typeOnly.type;
    switch (record.measureType) {
        // A record that leaves the measure undefined gets the plain one, as in the property XML.
        case API_PropertyUndefinedMeasureType:
        case API_PropertyDefaultMeasureType: definition->measureType = PropertyMeasureType::Default; break;
        case API_PropertyLengthMeasureType: definition->measureType = PropertyMeasureType::Length; break;
        case API_PropertyAreaMeasureType: definition->measureType = PropertyMeasureType::Area; break;
        case API_PropertyVolumeMeasureType: definition->measureType = PropertyMeasureType::Volume; break;
        case API_PropertyAngleMeasureType: definition->measureType = PropertyMeasureType::Angle; break;
        default: return APIERR_BADPARS;
    }
    // The editable flag is copied as given, with no check against the collection or value type.
    definition->editable = record.canValueBeEditable;

    // The host keeps one default value, the single variant; expressions it does not evaluate.
    const API_PropertyDefaultValue& defaultValue = record.defaultValue;
    // An expression default is refused with APIERR_NOTSUPPORTED rather than APIERR_BADPARS, so a
    // caller can tell a well-formed but unsupported record from a malformed one.
    if (defaultValue.hasExpression)
        return APIERR_NOTSUPPORTED;
    // The target may already hold a default. Resetting it first means that a Null or
    // user-undefined status, or a Normal status with an undefined type, leaves the definition with
    // no default rather than a stale one.
    definition->defaultValue.reset();
    // A Normal status with a defined type becomes the default, and Null or UserUndefined give
    // none. Any other status fails. For example, status Null yields no default and NoError.
    if (defaultValue.basicValue.variantStatus == API_VariantStatusNormal &&
        defaultValue.basicValue.singleVariant.variant.type != API_PropertyUndefinedValueType) {
        PropertyVariant value;
        if (VariantFromRecord(defaultValue.basicValue.singleVariant.variant, &value) != NoError)
            return APIERR_BADPARS;
        definition->defaultValue = value;
    } else if (defaultValue.basicValue.variantStatus != API_VariantStatusNormal &&
               defaultValue.basicValue.variantStatus != API_VariantStatusNull &&
               defaultValue.basicValue.variantStatus != API_VariantStatusUserUndefined) {
        return APIERR_BADPARS;
    }

    // Availability GUIDs are copied unchecked here. CheckDefinition later requires each to name an
    // existing classification item.
    definition->availability.clear();
    for (const API_Guid& item : record.availability)
        definition->availability.push_back(FromRecord(item));
    definition->enumerationValues.clear();
    // Each key is converted, and its display must be string-typed. Which key types are allowed,
    // and whether keys repeat, is left to CheckDefinition.
    for (const API_SingleEnumerationVariant& each : record.possibleEnumValues) {
        PropertyEnumerationValue value;
        if (VariantFromRecord(each.keyVariant, &value.key) != NoError ||
            each.displayVariant.type != API_PropertyStringValueType)
            return APIERR_BADPARS;
        value.display = each.displayVariant.uniStringValue.ToUtf8();
        // The non-localized text is optional and is copied only when the record carries one.
        if (each.nonLocalizedValue)
            value.nonLocalized = each.nonLocalizedValue->ToUtf8();
        definition->enumerationValues.push_back(std::move(value));
    }
    return NoError;
}

}  // namespace

// The three static tables are indexed by the underlying value of PropertyOrigin,
// PropertyCollectionType and PropertyMeasureType. Their entries must therefore stay in the same
// order as those enumerators. Because DefinitionFromRecord maps an undefined measure to Default,
// such a record comes back out with API_PropertyDefaultMeasureType.
API_PropertyDefinition DefinitionToRecord(const PropertyDefinition& definition, const GS::Guid& groupGuid)
{
    static const API_PropertyDefinitionType origins[] = {API_PropertyStaticBuiltInDefinitionType,
                                                         API_PropertyDynamicBuiltInDefinitionType,
                                                         API_PropertyCustomDefinitionType};
    static const API_PropertyCollectionType collections[] = {
        API_PropertySingleCollectionType, API_PropertyListCollectionType,
        API_PropertySingleChoiceEnumerationCollectionType, API_PropertyMultipleChoiceEnumerationCollectionType};
    static const API_PropertyMeasureType measures[] = {API_PropertyDefaultMeasureType, API_PropertyLengthMeasureType,
                                                       API_PropertyAreaMeasureType, API_PropertyVolumeMeasureType,
                                                       API_PropertyAngleMeasureType};
    API_PropertyDefinition record;
    record.guid = ToRecord(definition.guid);
    record.groupGuid = ToRecord(groupGuid);
    record.name = GS::UniString(definition.name);
    record.description = GS::UniString(definition.description);
    record.definitionType = origins[static_cast<int>(definition.definitionType)];
    record.collectionType = collections[static_cast<int>(definition.collectionType)];
    record.valueType = TypeToRecord(definition.valueType);
    record.measureType = measures[static_cast<int>(definition.measureType)];
    record.canValueBeEditable = definition.editable;
    // Without a default, the record's default value stays as constructed. With one, only the
    // single variant is filled; no status or expression is set here.
    if (definition.defaultValue)
        record.defaultValue.basicValue.singleVariant.variant = VariantToRecord(*definition.defaultValue);
    for (const GS::Guid& item : definition.availability)
        record.availability.Push(ToRecord(item));
    for (const PropertyEnumerationValue& value : definition.enumerationValues) {
        API_SingleEnumerationVariant each;
        each.keyVariant = VariantToRecord(value.key);
        // Displays always go out string-typed, which is what DefinitionFromRecord demands on the
        // way back in.
        each.displayVariant.type = API_PropertyStringValueType;
        each.displayVariant.uniStringValue = GS::UniString(value.display);
        if (value.nonLocalized)
            each.nonLocalizedValue = GS::UniString(*value.nonLocalized);
        record.possibleEnumValues.Push(each);
    }
    return record;
}

namespace {

bool IsEnumeration(PropertyCollectionType type)
{
    return type == PropertyCollectionType::SingleChoiceEnumeration ||
           type == PropertyCollectionType::MultipleChoiceEnumeration;
}

}  // namespace

// A Real must be finite, so NaN and infinities fail, and a Guid must be non-null. Integer, String
// and Boolean values always pass, including the empty string.
bool IsUsable(const PropertyVariant& value)
{
    return !(value.type == PropertyValueType::Real && !std::isfinite(value.real)) &&
           !(value.type == PropertyValueType::Guid && value.guid.IsNull());
}

namespace {

// What a valid definition of the project holds beyond its own fields: a default of its value
// type, availability for items that exist, and enumeration values only for an enumeration, each
// with its own key.
GSErrCode CheckDefinition(const Project& project, const PropertyDefinition& definition)
{
    // The name is checked again here because definitions read from property XML reach this
    // function without passing through DefinitionFromRecord.
    if (definition.name.empty())
        return APIERR_BADPARS;
    // The default's type must equal the value type exactly; nothing is converted. A Real
    // definition with an Integer default of 3 fails, as does a Real default that is NaN.
    if (definition.defaultValue &&
        (definition.defaultValue->type != definition.valueType || !IsUsable(*definition.defaultValue)))
        return APIERR_BADPARS;
    for (const GS::Guid& item : definition.availability)
        if (!IsClassificationItem(project, item))
            return APIERR_BADPARS;
    // Enumeration values on a non-enumeration collection are refused. An enumeration collection
    // with no values passes.
    if (!definition.enumerationValues.empty() && !IsEnumeration(definition.collectionType))
        return APIERR_BADPARS;
    // Keys are integers, texts or GUIDs: each has a text of its own, kept per type to tell them apart.
    std::unordered_set<std::string> keys;
    for (const PropertyEnumerationValue& value : definition.enumerationValues) {
        const PropertyVariant& key = value.key;
        // Only Integer, String and Guid keys are allowed, and a Guid key must be non-null.
        if (key.type == PropertyValueType::Real || key.type == PropertyValueType::Boolean || !IsUsable(key))
            return APIERR_BADPARS;
        const std::string text = key.type == PropertyValueType::Integer ? std::to_string(key.integer)
                                 : key.type == PropertyValueType::Guid  ? key.guid.ToUniString().ToUtf8()
                                                                        : key.text;
        // Each key is stored as its type number, a colon and its text. The integer 5 and the
        // string "5" share the text "5" but get different prefixes, so they do not clash. Two
        // string keys "a" and "a" do clash, and the definition is refused.
        if (!keys.insert(std::to_string(static_cast<int>(key.type)) + ":" + text).second)
            return APIERR_BADPARS;
    }
    return NoError;
}

}  // namespace

// The serial advances on every attempt, including ones that collide, so nextSerial_ only grows. A
// GUID is accepted only when it is free both in the given project and in the host's index, and the
// loop runs until one is.
GS::Guid Host::FreshGuid(const Project& project)
{
    // The project given differs from the host's own only in what is not an attribute.
    for (;;) {
        const GS::Guid guid = MakeHostGuid(nextSerial_++);
        if (!IsInUseOutsideAttributes(project, guid) && Index().FindGuid(guid) == nullptr)
            return guid;
    }
}

// Unlike FreshGuid, this always checks the host's own project_, never a working copy.
bool Host::IsGuidFree(const GS::Guid& guid)
{
    return !IsInUseOutsideAttributes(project_, guid) && Index().FindGuid(guid) == nullptr;
}

// ---- Classification ----

GSErrCode Host::GetClassificationSystems(GS::Array<API_ClassificationSystem>& systems) const
{
    // Records are appended to the caller's array, which is not cleared first.
    for (const ClassificationSystem& system : project_.classificationSystems) {
        API_ClassificationSystem record;
        record.guid = ToRecord(system.guid);
        record.name = GS::UniString(system.name);
        record.description = GS::UniString(system.description);
        record.source = GS::UniString(system.source);
        record.editionVersion = GS::UniString(system.editionVersion);
        record.editionDate = {system.editionDate.year, system.editionDate.month, system.editionDate.day};
        systems.Push(record);
    }
    return NoError;
}

GSErrCode Host::CreateClassificationSystem(API_ClassificationSystem& system)
{
    // Every changing call first requires an undo scope and returns that error unchanged, before
    // any record field is read.
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    ClassificationSystem created;
    created.guid = FromRecord(system.guid);
    created.name = system.name.ToUtf8();
    created.description = system.description.ToUtf8();
    created.source = system.source.ToUtf8();
    created.editionVersion = system.editionVersion.ToUtf8();
    created.editionDate = {system.editionDate.year, system.editionDate.month, system.editionDate.day};
    // A date whose year, month and day are all zero means "undated" and is accepted. Any other
    // date, even one with only the year set, must pass IsValidDate.
    const bool undated =
        created.editionDate.year == 0 && created.editionDate.month == 0 && created.editionDate.day == 0;
    if (created.name.empty() || (!undated && !IsValidDate(created.editionDate)))
        return APIERR_BADPARS;
    // A GUID the caller supplies may not name an existing system or item. This check covers only
    // classification, while FreshGuid checks the wider set of GUID holders.
    if (!created.guid.IsNull() && IsClassificationGuid(project_, created.guid))
        return APIERR_BADPARS;
    // System names are unique across the project. A duplicate name is reported as
    // APIERR_NAMEALREADYUSED, but only after the parameter checks above have passed.
    for (const ClassificationSystem& each : project_.classificationSystems)
        if (each.name == created.name)
            return APIERR_NAMEALREADYUSED;
    // The chosen GUID is written back into the caller's record, so the caller learns a generated
    // GUID.
    if (created.guid.IsNull())
        created.guid = FreshGuid(project_);
    project_.classificationSystems.push_back(created);
    system.guid = ToRecord(created.guid);
    return NoError;
}

GSErrCode Host::GetClassificationSystemRootItems(const API_Guid& systemGuid,
                                                 GS::Array<API_ClassificationItem>& items) const
{
    const ClassificationSystem* system = FindSystem(project_.classificationSystems, FromRecord(systemGuid));
    if (system == nullptr)
        return APIERR_BADPARS;
    // Only the system's top-level items are returned; their children are not included.
    for (const ClassificationItem& item : system->items) {
        API_ClassificationItem record;
        record.guid = ToRecord(item.guid);
        record.id = GS::UniString(item.id);
        record.name = GS::UniString(item.name);
        record.description = GS::UniString(item.description);
        items.Push(record);
    }
    return NoError;
}

GSErrCode Host::CreateClassificationItem(API_ClassificationItem& item, const API_Guid& systemGuid,
                                         const API_Guid& parentGuid, const API_Guid& nextItemGuid)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    ClassificationSystem* system = FindSystem(project_.classificationSystems, FromRecord(systemGuid));
    if (system == nullptr)
        return APIERR_BADPARS;
    // New items go to the system's root unless a parent is named.
    std::vector<ClassificationItem>* siblings = &system->items;
    if (parentGuid != APINULLGuid) {
        // An item below the deepest level a project file holds could not be saved.
        int level = 0;
        // Levels count from 1 for root items, so a parent at level L would place the new item at L
        // + 1. The call is refused when the parent already sits at kDeepestItemLevel or deeper.
        ClassificationItem* parent = FindItem(system->items, FromRecord(parentGuid), &level);
        if (parent == nullptr || level >= kDeepestItemLevel)
            return APIERR_BADPARS;
        siblings = &parent->children;
    }
    // With no next item, the new item is appended. Otherwise it is inserted just before the named
    // item, which must be a sibling under the same parent, not merely somewhere in the system.
    auto position = siblings->end();
    if (nextItemGuid != APINULLGuid) {
        const GS::Guid next = FromRecord(nextItemGuid);
        position = std::find_if(siblings->begin(), siblings->end(),
                                [&](const ClassificationItem& sibling) { return sibling.guid == next; });
        if (position == siblings->end())
            return APIERR_BADPARS;
    }
    ClassificationItem created;
    created.guid = FromRecord(item.guid);
    created.id = item.id.ToUtf8();
    created.name = item.name.ToUtf8();
    created.description = item.description.ToUtf8();
    // The id is required, and a caller-given GUID may not name any system or item in any system.
    if (created.id.empty() || (!created.guid.IsNull() && IsClassificationGuid(project_, created.guid)))
        return APIERR_BADPARS;
    // Ids are unique within one system at every depth. Another system may use the same id.
    if (HasItemId(system->items, created.id))
        return APIERR_NAMEALREADYUSED;
    if (created.guid.IsNull())
        created.guid = FreshGuid(project_);
    // Nothing changes `siblings` between the search for `position` and this insert, so the
    // iterator is still valid.
    siblings->insert(position, created);
    item.guid = ToRecord(created.guid);
    return NoError;
}

// ---- Properties ----

GSErrCode Host::GetPropertyGroups(GS::Array<API_PropertyGroup>& groups) const
{
    // Each record is filled by GetPropertyGroup through its GUID. Its result is not checked
    // because the GUID was just taken from the project.
    for (const PropertyGroup& group : project_.propertyGroups) {
        API_PropertyGroup record;
        record.guid = ToRecord(group.guid);
        GetPropertyGroup(record);
        groups.Push(record);
    }
    return NoError;
}

GSErrCode Host::GetPropertyGroup(API_PropertyGroup& group) const
{
    // Group kinds also use PropertyOrigin (see the import, which adds groups as
    // PropertyOrigin::Custom). This table must follow that enumerator order too.
    static const API_PropertyGroupType types[] = {API_PropertyStaticBuiltInGroupType,
                                                  API_PropertyDynamicBuiltInGroupType, API_PropertyCustomGroupType};
    const PropertyGroup* found = FindGroup(project_.propertyGroups, FromRecord(group.guid));
    if (found == nullptr)
        return APIERR_BADPARS;
    group.groupType = types[static_cast<int>(found->groupType)];
    group.name = GS::UniString(found->name);
    group.description = GS::UniString(found->description);
    return NoError;
}

GSErrCode Host::CreatePropertyGroup(API_PropertyGroup& group)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    PropertyGroup created;
    created.guid = FromRecord(group.guid);
    created.name = group.name.ToUtf8();
    created.description = group.description.ToUtf8();
    // Only custom groups can be created, and they need a name. A caller-given GUID may not name
    // any group or definition.
    if (group.groupType != API_PropertyCustomGroupType || created.name.empty() ||
        (!created.guid.IsNull() && IsPropertyGuid(project_, created.guid)))
        return APIERR_BADPARS;
    // Group names are unique across the whole project.
    if (FindGroupByName(project_.propertyGroups, created.name) != nullptr)
        return APIERR_NAMEALREADYUSED;
    if (created.guid.IsNull())
        created.guid = FreshGuid(project_);
    project_.propertyGroups.push_back(created);
    group.guid = ToRecord(created.guid);
    return NoError;
}

GSErrCode Host::GetPropertyDefinitions(const API_Guid& groupGuid, GS::Array<API_PropertyDefinition>& definitions) const
{
    const PropertyGroup* group = FindGroup(project_.propertyGroups, FromRecord(groupGuid));
    if (group == nullptr)
        return APIERR_BADPARS;
    for (const PropertyDefinition& definition : group->definitions)
        definitions.Push(DefinitionToRecord(definition, group->guid));
    return NoError;
}

GSErrCode Host::CreatePropertyDefinition(API_PropertyDefinition& definition)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    PropertyGroup* group = FindGroup(project_.propertyGroups, FromRecord(definition.groupGuid));
    if (group == nullptr)
        return APIERR_BADPARS;
    // The name clash is checked before the record is converted. So a duplicate name reports
    // APIERR_NAMEALREADYUSED even when the rest of the record is malformed.
    if (HoldsDefinitionNamed(*group, definition.name.ToUtf8()))
        return APIERR_NAMEALREADYUSED;
    PropertyDefinition created;
    // The GUID is set here because DefinitionFromRecord leaves both GUID and group to the caller.
    created.guid = FromRecord(definition.guid);
    if (const GSErrCode read = DefinitionFromRecord(definition, &created); read != NoError)
        return read;
    if (const GSErrCode checked = CheckDefinition(project_, created); checked != NoError)
        return checked;
    // The caller's GUID is checked only after the content passes, so a bad record reports its
    // content error first.
    if (!created.guid.IsNull() && IsPropertyGuid(project_, created.guid))
        return APIERR_BADPARS;
    if (created.guid.IsNull())
        created.guid = FreshGuid(project_);
    group->definitions.push_back(created);
    definition.guid = ToRecord(created.guid);
    return NoError;
}

GSErrCode Host::ChangePropertyDefinition(const API_PropertyDefinition& definition)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    const GS::Guid guid = FromRecord(definition.guid);
    PropertyGroup* group = nullptr;
    PropertyDefinition* stored = nullptr;
    // Every group is scanned without stopping early. A null GUID matches nothing, so `stored`
    // stays nullptr and the call fails.
    for (PropertyGroup& each : project_.propertyGroups)
        for (PropertyDefinition& candidate : each.definitions)
            if (!guid.IsNull() && candidate.guid == guid) {
                group = &each;
                stored = &candidate;
            }
    // Only custom definitions change, and never their group.
    if (stored == nullptr || stored->definitionType != PropertyOrigin::Custom ||
        FromRecord(definition.groupGuid) != group->guid)
        return APIERR_BADPARS;
    // The definition's own GUID is excluded, so keeping its current name is allowed.
    if (HoldsDefinitionNamed(*group, definition.name.ToUtf8(), guid))
        return APIERR_NAMEALREADYUSED;
    PropertyDefinition changed;
    changed.guid = guid;
    // Only otherMembers carries over from the stored definition. Every other field is rebuilt from
    // the record.
    changed.otherMembers = stored->otherMembers;
    if (const GSErrCode read = DefinitionFromRecord(definition, &changed); read != NoError)
        return read;
    if (const GSErrCode checked = CheckDefinition(project_, changed); checked != NoError)
        return checked;
    *stored = changed;
    // `*stored` is replaced only after every check has passed, so a failure leaves the stored
    // definition untouched. The dirty flag is set here and by ImportProperties.
    definitionsDirty_ = true;
    return NoError;
}

GSErrCode Host::ImportProperties(const GS::UniString& propertyXml,
                                 API_PropertyDefinitionNameConflictResolutionPolicy policy)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    // Only skipping conflicting definitions is supported. Any other policy is refused before the
    // XML is read.
    if (policy != API_SkipConflictingProperties)
        return APIERR_NOTSUPPORTED;
    std::vector<PropertyXmlGroup> groups;
    std::string reason;
    // A parse failure is written to the journal with the reader's reason and changes nothing.
    if (!ReadPropertyXml(propertyXml.ToUtf8(), &groups, &reason)) {
        host::JournalEvent(host::JournalEntry::Kind::Event, "property import refused", reason);
        return APIERR_BADPARS;
    }

    // Built aside and taken only whole: a bad definition late in the file leaves no trace.
    Project imported = project_;
    // The serial is remembered so that a refusal rewinds nextSerial_. GUIDs drawn for the
    // abandoned copy are then drawn again by later calls.
    const UInt32 firstSerial = nextSerial_;
    const auto refuse = [&](const std::string& why) {
        nextSerial_ = firstSerial;
        host::JournalEvent(host::JournalEntry::Kind::Event, "property import refused", why);
        return APIERR_BADPARS;
    };
    // Groups are matched by name. When the project already has a group of that name, the file's
    // definitions go into it, and the file's group GUID and description are not used.
    for (PropertyXmlGroup& read : groups) {
        const PropertyGroup* named = FindGroupByName(imported.propertyGroups, read.name);
        GS::Guid groupGuid = named != nullptr ? named->guid : read.guid;
        if (named == nullptr) {
            // A new group's GUID from the file may not name any group or definition already in the
            // working copy, including ones added earlier in this import.
            if (!groupGuid.IsNull() && IsPropertyGuid(imported, groupGuid))
                return refuse("group \"" + read.name + "\": its GUID is taken");
            if (groupGuid.IsNull())
                groupGuid = FreshGuid(imported);
            // The pointer to the group is looked up again for each definition because this
            // push_back can move the groups in memory.
            imported.propertyGroups.push_back({groupGuid, PropertyOrigin::Custom, read.name, read.description, {}});
        }
        for (PropertyDefinition& definition : read.definitions) {
            // FindGroup cannot return null here, since the group was either found by name or just
            // added. Definitions whose names already exist in the group are skipped silently.
            if (HoldsDefinitionNamed(*FindGroup(imported.propertyGroups, groupGuid), definition.name))
                continue;  // the policy: what the project has stays
            const std::string place = "definition \"" + definition.name + "\" of group \"" + read.name + "\"";
            // The definition is checked against the working copy. Its availability must therefore
            // name items the project already has, since import adds none.
            if (CheckDefinition(imported, definition) != NoError)
                return refuse(place + " does not fit the project");
            // A GUID also counts as taken when an earlier definition or group from the same file
            // claimed it, because those are already in `imported`.
            if (!definition.guid.IsNull() && IsPropertyGuid(imported, definition.guid))
                return refuse(place + ": its GUID is taken");
            // Fresh GUIDs are checked against the working copy, so they avoid groups and
            // definitions added earlier in this import.
            if (definition.guid.IsNull())
                definition.guid = FreshGuid(imported);
            FindGroup(imported.propertyGroups, groupGuid)->definitions.push_back(std::move(definition));
        }
    }
    // The working copy replaces the project in one step, only after every group and definition has
    // passed.
    project_ = std::move(imported);
    definitionsDirty_ = true;
    return NoError;
}

}  // namespace hostsim
