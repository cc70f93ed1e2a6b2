/*
 * Keeps lookup tables over a project's attribute lists and attribute folders, each pointing at a
 * position in the project's vectors. Per type it maps names and attribute indices to positions,
 * folder paths to the set of positions in them, and keeps a count and the highest index. Attribute
 * guids map to a type and position, and folder guids and typed folder paths map to folder
 * positions. Rebuild refills everything from a project, the Add, Rename and Move methods change
 * single entries, and Fits compares counts against a project.
 */
#include "Project.hpp"

#include <algorithm>

namespace hostsim {

namespace {

// The attribute types in the order of their names, which is the order of a project's lists.
const std::array<AttributeType, kAttributeTypeCount>& TypesByName()
{
    // Built on the first call only; later calls return the same sorted array.
    static const std::array<AttributeType, kAttributeTypeCount> types = [] {
        std::array<AttributeType, kAttributeTypeCount> sorted{};
        for (int type = 0; type < kAttributeTypeCount; ++type)
            sorted[static_cast<std::size_t>(type)] = static_cast<AttributeType>(type);
        // Compares the names as std::string, byte by byte, so "buildingMaterials" comes first and
        // "layers" precedes "lineTypes" because 'a' sorts before 'i'.
        std::sort(sorted.begin(), sorted.end(), [](AttributeType left, AttributeType right) {
            return AttributeTypeNames()[static_cast<std::size_t>(left)] <
                   AttributeTypeNames()[static_cast<std::size_t>(right)];
        });
        return sorted;
    }();
    return types;
}

}  // namespace

void ProjectIndex::Rebuild(const Project& project)
{
    *this = ProjectIndex();
    for (int type = 0; type < kAttributeTypeCount; ++type) {
        const auto found = project.attributes.find(AttributeTypeNames()[static_cast<std::size_t>(type)]);
        // A type with no list adds nothing and keeps a count of zero.
        if (found == project.attributes.end())
            continue;
        for (std::size_t position = 0; position < found->second.size(); ++position)
            AddAttribute(static_cast<AttributeType>(type), position, found->second[position]);
    }
    for (std::size_t position = 0; position < project.attributeFolders.size(); ++position)
        AddFolder(position, project.attributeFolders[position]);
}

bool ProjectIndex::Fits(const Project& project) const
{
    // Only counts are compared, here and below, so renamed, moved or edited attributes within
    // lists still fit.
    if (folderCount_ != project.attributeFolders.size())
        return false;
    // The host asks on every call. A project that holds a list of every type and nothing else,
    // as the host's projects do, is checked in one walk, without looking a name up.
    if (project.attributes.size() == kAttributeTypeCount) {
        const std::vector<std::string>& names = AttributeTypeNames();
        auto type = TypesByName().begin();
        auto list = project.attributes.begin();
        // Walks the project's lists and the name-sorted types in step; the first list whose name
        // differs ends the walk and leaves the check to the lookups below.
        for (; list != project.attributes.end(); ++list, ++type) {
            const auto at = static_cast<std::size_t>(*type);
            if (list->first != names[at])
                break;
            if (list->second.size() != types_[at].count)
                return false;
        }
        if (list == project.attributes.end())
            return true;
    }
    for (int type = 0; type < kAttributeTypeCount; ++type) {
        const auto found = project.attributes.find(AttributeTypeNames()[static_cast<std::size_t>(type)]);
        // A missing list counts as empty, so it fits a type that indexed nothing.
        const std::size_t count = found == project.attributes.end() ? 0 : found->second.size();
        if (count != types_[static_cast<std::size_t>(type)].count)
            return false;
    }
    return true;
}

const ProjectIndex::Place* ProjectIndex::FindGuid(const GS::Guid& guid) const
{
    const auto found = byGuid_.find(guid);
    return found == byGuid_.end() ? nullptr : &found->second;
}

std::ptrdiff_t ProjectIndex::FindName(AttributeType type, const std::string& name) const
{
    const TypeIndex& index = types_[static_cast<std::size_t>(type)];
    const auto found = index.byName.find(name);
    // Answers -1 when no attribute of the type has the name, else its position in the type's list.
    return found == index.byName.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

std::ptrdiff_t ProjectIndex::FindIndex(AttributeType type, Int32 attributeIndex) const
{
    const TypeIndex& index = types_[static_cast<std::size_t>(type)];
    const auto found = index.byIndex.find(attributeIndex);
    return found == index.byIndex.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

std::ptrdiff_t ProjectIndex::FindFolder(const GS::Guid& guid) const
{
    const auto found = foldersByGuid_.find(guid);
    return found == foldersByGuid_.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

std::ptrdiff_t ProjectIndex::FindFolder(AttributeType type, const std::vector<std::string>& path) const
{
    const auto& folders = foldersByPath_[static_cast<std::size_t>(type)];
    const auto found = folders.find(path);
    return found == folders.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

const std::set<std::size_t>& ProjectIndex::AttributesIn(AttributeType type, const std::vector<std::string>& path) const
{
    // An unknown path answers this empty set, so a reference can be returned without adding the
    // path to the map.
    static const std::set<std::size_t> none;
    const auto& folders = attributesByFolder_[static_cast<std::size_t>(type)];
    const auto found = folders.find(path);
    return found == folders.end() ? none : found->second;
}

void ProjectIndex::AddAttribute(AttributeType type, std::size_t position, const Attribute& attribute)
{
    attributesByFolder_[static_cast<std::size_t>(type)][attribute.folder].insert(position);
    TypeIndex& index = types_[static_cast<std::size_t>(type)];
    // emplace keeps an existing entry, so of two attributes sharing a name, index or guid, the one
    // added first stays found.
    index.byName.emplace(attribute.name, position);
    index.byIndex.emplace(attribute.index, position);
    index.highestIndex = std::max(index.highestIndex, attribute.index);
    // The count follows the highest position plus one, not the number of calls: adding positions 0
    // to 4 gives 5.
    index.count = std::max(index.count, position + 1);
    byGuid_.emplace(attribute.guid, Place{type, position});
    highestModiTime_ = std::max(highestModiTime_, attribute.modiTime);
}

void ProjectIndex::RenameAttribute(AttributeType type, const std::string& oldName, const std::string& newName)
{
    TypeIndex& index = types_[static_cast<std::size_t>(type)];
    const auto found = index.byName.find(oldName);
    // A name that is not indexed leaves the index unchanged.
    if (found == index.byName.end())
        return;
    const std::size_t position = found->second;
    index.byName.erase(found);
    index.byName.emplace(newName, position);
}

void ProjectIndex::MoveAttribute(AttributeType type, std::size_t position, const std::vector<std::string>& from,
                                 const std::vector<std::string>& to)
{
    auto& folders = attributesByFolder_[static_cast<std::size_t>(type)];
    // operator[] creates missing paths; the emptied set stays behind, and AttributesIn answers it
    // just as it answers an absent path.
    folders[from].erase(position);
    folders[to].insert(position);
}

void ProjectIndex::AddFolder(std::size_t position, const AttributeFolder& folder)
{
    // Layer is only a start value: a folder whose type name is unknown is found by guid but by no
    // path, and still counts toward folderCount_.
    AttributeType type = AttributeType::Layer;
    if (AttributeTypeFromName(folder.attributeType, &type))
        foldersByPath_[static_cast<std::size_t>(type)].emplace(folder.path, position);
    foldersByGuid_.emplace(folder.guid, position);
    folderCount_ = std::max(folderCount_, position + 1);
}

}  // namespace hostsim
