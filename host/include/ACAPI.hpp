#pragma once
// The host's add-on interface as a bundle sees it: records, error codes and the host functions
// of this host version. The functions are served through the table the host hands over when it
// binds the bundle (see HostBinding.hpp); the glue library linked into the bundle forwards them.
#include <cstdarg>
#include <functional>
#include <optional>

#include "API_Guid.hpp"
#include "GS/Array.hpp"
#include "GS/Types.hpp"
#include "GS/UniString.hpp"
#include "HostErrors.hpp"
#include "HostVersion.hpp"
#include "IO/Location.hpp"

// ---- Identifiers ----------------------------------------------------------------------------

// ---- Entry points ---------------------------------------------------------------------------

// What CheckEnvironment answers: whether and how the host should keep the add-on.
using API_AddonType = Int32;
constexpr API_AddonType APIAddon_DontRegister = 0;
constexpr API_AddonType APIAddon_Normal = 1;
constexpr API_AddonType APIAddon_Preload = 2;

struct API_AddOnInfo {
    GS::UniString name;
    GS::UniString description;
};

struct API_ServerApplicationInfo {
    Int32 mainVersion = HostVersion;
    Int32 releaseVersion = 0;
};

struct API_EnvirParams {
    API_AddOnInfo addOnInfo;
    API_ServerApplicationInfo serverInfo;
};

// The four entry points every add-on defines; the glue hands them to the host.
API_AddonType CheckEnvironment(API_EnvirParams* envir);
GSErrCode RegisterInterface(void);
GSErrCode Initialize(void);
GSErrCode FreeData(void);

// ---- Menus ----------------------------------------------------------------------------------

// Where the host puts a registered menu (0: the add-on's own menu; other codes name host menus).
using APIMenuCodeID = Int32;

struct API_MenuItemRef {
    short menuResID = 0;
    Int32 itemIndex = 0;  // counted from 1
};

struct API_MenuParams {
    API_MenuItemRef menuItemRef;
};

using APIMenuCommandProc = GSErrCode(const API_MenuParams* menuParams);

// ---- Environment ----------------------------------------------------------------------------

using API_EnvironmentID = Int32;
constexpr API_EnvironmentID APIEnv_GetSpecFolderID = HostFourCharCode("GSPF");

// The host's special folders; only the user data folder is offered by this host.
using API_SpecFolderID = Int32;
constexpr API_SpecFolderID API_UserDataFolderID = 7;

// ---- Commands -------------------------------------------------------------------------------

using APICommand = std::function<GSErrCode()>;

// ---- Classification -------------------------------------------------------------------------

// A calendar date: year, month (1 to 12), day (1 to 31).
struct GSDateRecord {
    UInt16 year = 0;
    UInt16 month = 0;
    UInt16 day = 0;
};

struct API_ClassificationSystem {
    API_Guid guid = APINULLGuid;
    GS::UniString name;
    GS::UniString description;
    GS::UniString source;
    GS::UniString editionVersion;
    GSDateRecord editionDate;
};

struct API_ClassificationItem {
    API_Guid guid = APINULLGuid;
    GS::UniString id;
    GS::UniString name;
    GS::UniString description;
};

// ---- Properties -----------------------------------------------------------------------------

enum API_PropertyGroupType {
    API_PropertyStaticBuiltInGroupType = 0,
    API_PropertyDynamicBuiltInGroupType = 1,
    API_PropertyCustomGroupType = 2
};

enum API_PropertyDefinitionType {
    API_PropertyStaticBuiltInDefinitionType = 0,
    API_PropertyDynamicBuiltInDefinitionType = 1,
    API_PropertyCustomDefinitionType = 2
};

enum API_PropertyCollectionType {
    API_PropertyUndefinedCollectionType = 0,
    API_PropertySingleCollectionType = 1,
    API_PropertyListCollectionType = 2,
    API_PropertySingleChoiceEnumerationCollectionType = 3,
    API_PropertyMultipleChoiceEnumerationCollectionType = 4
};

// The type of a value, and of a variant that holds one.
enum API_VariantType {
    API_PropertyUndefinedValueType = 0,
    API_PropertyIntegerValueType = 1,
    API_PropertyRealValueType = 2,
    API_PropertyStringValueType = 3,
    API_PropertyBooleanValueType = 4,
    API_PropertyGuidValueType = 5
};

enum API_PropertyMeasureType {
    API_PropertyUndefinedMeasureType = 0,
    API_PropertyDefaultMeasureType = 1,
    API_PropertyLengthMeasureType = 2,
    API_PropertyAreaMeasureType = 3,
    API_PropertyVolumeMeasureType = 4,
    API_PropertyAngleMeasureType = 5
};

enum API_VariantStatus { API_VariantStatusNull = 0, API_VariantStatusUserUndefined = 1, API_VariantStatusNormal = 2 };

// What the host does with a definition of an imported file whose name its group already holds.
enum API_PropertyDefinitionNameConflictResolutionPolicy {
    API_ReplaceConflictingProperties = 0,
    API_SkipConflictingProperties = 1,
    API_AppendConflictingProperties = 2
};

// One value; `type` says which member holds it.
struct API_Variant {
    API_VariantType type = API_PropertyUndefinedValueType;
    Int32 intValue = 0;
    double doubleValue = 0.0;
    bool boolValue = false;
    GS::UniString uniStringValue;
    API_Guid guidValue = APINULLGuid;
};

struct API_SingleVariant {
    API_Variant variant;
};

struct API_ListVariant {
    GS::Array<API_Variant> variants;
};

// One value an enumeration definition offers: a key, the text shown for it and, optionally, a
// text that does not change with the language.
struct API_SingleEnumerationVariant {
    API_Variant keyVariant;
    API_Variant displayVariant;
    std::optional<GS::UniString> nonLocalizedValue;
};

struct API_PropertyValue {
    API_VariantStatus variantStatus = API_VariantStatusNormal;
    API_SingleVariant singleVariant;
    API_ListVariant listVariant;
};

struct API_PropertyDefaultValue {
    bool hasExpression = false;
    GS::Array<GS::UniString> propertyExpressions;
    API_PropertyValue basicValue;
};

struct API_PropertyGroup {
    API_Guid guid = APINULLGuid;
    API_PropertyGroupType groupType = API_PropertyCustomGroupType;
    GS::UniString name;
    GS::UniString description;
};

struct API_PropertyDefinition {
    API_Guid guid = APINULLGuid;
    API_Guid groupGuid = APINULLGuid;
    GS::UniString name;
    GS::UniString description;
    API_PropertyDefinitionType definitionType = API_PropertyCustomDefinitionType;
    API_PropertyCollectionType collectionType = API_PropertyUndefinedCollectionType;
    API_VariantType valueType = API_PropertyUndefinedValueType;
    API_PropertyMeasureType measureType = API_PropertyUndefinedMeasureType;
    bool canValueBeEditable = true;
    API_PropertyDefaultValue defaultValue;
    // The classification items whose elements offer the definition.
    GS::Array<API_Guid> availability;
    // The values an enumeration offers, in order.
    GS::Array<API_SingleEnumerationVariant> possibleEnumValues;
};

// ---- Host functions -------------------------------------------------------------------------
// The one variadic function, the report, takes a printf format first and one fixed parameter
// after it, so the compiler checks every report's arguments against its format.

#define HOST_FUNCTION(result, name, parameters, arguments, first, last) \
    HOST_IF_PRESENT(first, last, result name parameters;)
#define HOST_VARIADIC_FUNCTION(result, name, parameters, arguments, lastFixed, first, last) \
    HOST_IF_PRESENT(first, last, result name(HOST_EXPAND parameters, ...) __attribute__((format(printf, 1, 3)));)
#include "HostFunctions.def"
#undef HOST_FUNCTION
#undef HOST_VARIADIC_FUNCTION

// Answered by the glue from what the host recorded when it bound the bundle.
GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc);
GSResModule ACAPI_GetOwnResModule();
