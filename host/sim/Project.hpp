#pragma once
// The simulated host's project: a plain value, so an undo step is a copy of it.
#include <map>
#include <string>
#include <vector>

#include "GS/Guid.hpp"
#include "GS/Types.hpp"

namespace hostsim {

struct Pen {
    Int16 index = 0;
    double red = 0.0;  // 0 to 1
    double green = 0.0;
    double blue = 0.0;
    double width = 0.0;  // millimetres
    std::string description;
};

struct Attribute {
    Int32 index = 0;
    GS::Guid guid;
    std::string name;
    std::vector<std::string> folder;  // folder names from the top; empty at the top level
    // The members of the attribute's JSON object beyond the four above, kept as JSON text
    // ("{...}") until the attribute's type data is modelled.
    std::string typeData = "{}";
};

struct AttributeFolder {
    std::string attributeType;  // one of AttributeTypeNames()
    std::vector<std::string> path;
    GS::Guid guid;
};

struct ClassificationItem {
    GS::Guid guid;
    std::string id;
    std::string name;
    std::string description;
    std::vector<ClassificationItem> children;
};

struct ClassificationSystem {
    GS::Guid guid;
    std::string name;
    std::string description;
    std::string source;
    std::string editionVersion;
    std::vector<ClassificationItem> items;
};

struct PropertyDefinition {
    GS::Guid guid;
    std::string name;
    std::string description;
    std::string typeData = "{}";  // JSON text, as for attributes
};

struct PropertyGroup {
    GS::Guid guid;
    std::string name;
    std::string description;
    std::vector<PropertyDefinition> definitions;
};

struct Library {
    std::string path;
    std::string type;  // "embedded", "local", ...
};

struct LibraryPart {
    GS::Guid guid;
    std::string name;
    std::string location;
};

struct Project {
    Int32 hostVersion = 0;  // the host that saved the project; 0 when the file does not say
    std::vector<Pen> pens;
    // Attributes by type name: "layers", "lineTypes", "fills", "composites", "surfaces",
    // "profiles", "buildingMaterials".
    std::map<std::string, std::vector<Attribute>> attributes;
    std::vector<AttributeFolder> attributeFolders;
    std::vector<ClassificationSystem> classificationSystems;
    std::vector<PropertyGroup> propertyGroups;
    std::vector<Library> libraries;
    std::vector<LibraryPart> libraryParts;
};

// The attribute type names, in the order the project file writes them.
const std::vector<std::string>& AttributeTypeNames();

// A new project: a fixed pen palette, a solid fill and a solid line type at index 1, and the
// embedded library (at libraryFolder, when given).
Project NewProject(Int32 hostVersion, const std::string& libraryFolder);

// Reads a project file. Answers false with a one-line reason when the file cannot be read or is
// not a project (two attributes with one GUID make no project).
bool LoadProject(const std::string& path, Project* project, std::string* error);
// Writes the project as JSON. Answers false with a reason when the file cannot be written.
bool SaveProject(const Project& project, const std::string& path, std::string* error);
std::string ProjectToJson(const Project& project);

// Deterministic identifiers for what the host creates: the nth GUID of a run.
GS::Guid MakeHostGuid(UInt32 serial);

}  // namespace hostsim
