#pragma once
// The host's XML form of property groups and definitions, as its property import reads it:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <PropertyDefinitions>
//     <PropertyGroup name="TEXT" description="TEXT" guid="GUID">
//       <PropertyDefinition name="TEXT" description="TEXT" guid="GUID"
//           collectionType="single|list|singleChoiceEnumeration|multipleChoiceEnumeration"
//           valueType="integer|real|string|boolean|guid"
//           measureType="default|length|area|volume|angle"
//           editable="true|false"
//           default="TEXT">
//         <Availability classificationItem="GUID"/>
//         <EnumerationValue keyType="guid|string|integer" key="TEXT" display="TEXT"/>
//       </PropertyDefinition>
//     </PropertyGroup>
//   </PropertyDefinitions>
//
// Required: the names, collectionType and valueType, and every attribute of Availability and
// EnumerationValue. A missing description is empty; a missing guid leaves the GUID to the host;
// measureType is "default" and editable "true" unless given. The default, like an enumeration
// key, is the text of a value of its type: a whole number, a decimal number, any text, true or
// false, or a GUID (36 hexadecimal digits and hyphens). Groups, definitions and their children
// may be repeated, and come in any number, zero included.
//
// The reader is strict so that a mistake in a shipped file is caught where it is: an element or
// attribute it does not know, an attribute given twice, text between elements, or a value it
// cannot read refuses the whole file. Whether a definition fits the project (available for items
// that exist, keys that differ, ...) is the import's business, not the reader's.
#include <string>
#include <vector>

#include "Project.hpp"

namespace hostsim {

struct PropertyXmlGroup {
    GS::Guid guid;  // null when the file gives none
    std::string name;
    std::string description;
    // As the file gives them; the GUID of each is null when the file gives none.
    std::vector<PropertyDefinition> definitions;
};

// Reads the groups of an XML text of the form above. Answers false with a one-line reason when
// the text is not of that form; `groups` is then left as it was.
bool ReadPropertyXml(const std::string& xml, std::vector<PropertyXmlGroup>* groups, std::string* error);

}  // namespace hostsim
