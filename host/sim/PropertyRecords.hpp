#pragma once
// Property values and definitions between the add-on interface's records and the project's own
// form (ClassificationAndProperties.cpp). Every number a record carries is checked on the way in.
#include "ACAPI.hpp"
#include "Project.hpp"

namespace hostsim {

// APIERR_BADPARS for a type this host does not have.
GSErrCode VariantFromRecord(const API_Variant& record, PropertyVariant* variant);
API_VariantType TypeToRecord(PropertyValueType type);
// Only the member that the type names carries the value.
API_Variant VariantToRecord(const PropertyVariant& variant);
API_PropertyDefinition DefinitionToRecord(const PropertyDefinition& definition, const GS::Guid& groupGuid);
// Whether a value is one the project keeps: no real that is not finite, no all-zero GUID.
bool IsUsable(const PropertyVariant& value);

}  // namespace hostsim
