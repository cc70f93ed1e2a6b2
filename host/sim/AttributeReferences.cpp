// Which attributes name which others by index.
#include "Project.hpp"
#include "ProjectFile.hpp"

namespace hostsim {

using projectfile::Element;
using projectfile::Member;

std::vector<AttributeReference> AttributeReferences(const Project& project)
{
    std::vector<AttributeReference> references;
    const auto each = [&](AttributeType type, const auto& add) {
        const auto found = project.attributes.find(NameOf(type));
        if (found == project.attributes.end())
            return;
        for (std::size_t i = 0; i < found->second.size(); ++i)
            add(found->second[i], Element(Member("attributes", NameOf(type).c_str()), i));
    };
    const auto name = [&](AttributeType type, Int32 index, bool optional, const std::string& where) {
        references.push_back({type, index, optional, where});
    };
    const auto at = [](const std::string& where, const char* list, std::size_t i, const char* field) {
        return Member(Element(Member(where, list), i), field);
    };
    each(AttributeType::Composite, [&](const Attribute& attribute, const std::string& where) {
        const CompositeFields& fields = FieldsOf<CompositeFields>(attribute);
        for (std::size_t i = 0; i < fields.skins.size(); ++i)
            name(AttributeType::BuildingMaterial, fields.skins[i].buildingMaterial, false,
                 at(where, "skins", i, "buildingMaterial"));
        for (std::size_t i = 0; i < fields.lines.size(); ++i)
            name(AttributeType::LineType, fields.lines[i].lineType, false, at(where, "lines", i, "lineType"));
    });
    each(AttributeType::Surface, [&](const Attribute& attribute, const std::string& where) {
        name(AttributeType::Fill, FieldsOf<SurfaceFields>(attribute).vectorialFill, true,
             Member(where, "vectorialFill"));
    });
    each(AttributeType::Profile, [&](const Attribute& attribute, const std::string& where) {
        const ProfileFields& fields = FieldsOf<ProfileFields>(attribute);
        for (std::size_t i = 0; i < fields.hatches.size(); ++i)
            name(AttributeType::BuildingMaterial, fields.hatches[i].buildingMaterial, false,
                 at(where, "hatches", i, "buildingMaterial"));
        for (std::size_t i = 0; i < fields.lines.size(); ++i)
            name(AttributeType::LineType, fields.lines[i].lineType, false, at(where, "imageLines", i, "lineType"));
    });
    each(AttributeType::BuildingMaterial, [&](const Attribute& attribute, const std::string& where) {
        const BuildingMaterialFields& fields = FieldsOf<BuildingMaterialFields>(attribute);
        name(AttributeType::Fill, fields.cutFill, true, Member(where, "cutFill"));
        name(AttributeType::Surface, fields.cutSurface, true, Member(where, "cutSurface"));
    });
    return references;
}

}  // namespace hostsim
