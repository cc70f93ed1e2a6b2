// The host's services for attributes, attribute folders, priorities and libraries. The project
// keeps attributes as typed fields; records of the add-on interface are converted at the door,
// with the type numbers of this host version. Lookups go through the host's index, so that an
// import that looks up every attribute it makes stays linear in the number of attributes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "AttributeFieldList.hpp"
#include "BM/Memory.hpp"
#include "PropertyRecords.hpp"
#include "ProfileVectorImage.hpp"
#include "Simulator.hpp"

namespace hostsim {

namespace fs = std::filesystem;

namespace {

// All conversions between the record's GUIDs and the project's in this file go through FromRecord
// and ToRecord.
GS::Guid FromRecord(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid);
}

API_Guid ToRecord(const GS::Guid& guid)
{
    return GSGuid2APIGuid(guid);
}

// Where the host version has an index class its value is unwrapped; otherwise the index already is
// the number. MakeIndex is the way back.
Int32 IndexValue(API_AttributeIndex index)
{
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    return index.ToInt32();
#else
    return index;
#endif
}

API_AttributeIndex MakeIndex(Int32 value)
{
    return API_AttributeIndex(value);
}

// The project's type of a type number of this host version; false for any other number.
bool TypeFromRecord(API_AttrTypeID typeID, AttributeType* type)
{
    // Pens are not among these: where the host version has a pen type, GetAttribute and
    // GetAttributeCount deal with it before calling here.
    switch (typeID) {
        case API_LayerID: *type = AttributeType::Layer; return true;
        case API_LinetypeID: *type = AttributeType::LineType; return true;
        case API_FilltypeID: *type = AttributeType::Fill; return true;
        case API_CompWallID: *type = AttributeType::Composite; return true;
        case API_MaterialID: *type = AttributeType::Surface; return true;
        case API_ProfileID: *type = AttributeType::Profile; return true;
        case API_BuildingMaterialID: *type = AttributeType::BuildingMaterial; return true;
        default: return false;
    }
}

// Indexed by the enumerator's number, so the AttributeType values must count from 0 in this
// table's order, the order of TypeFromRecord's cases; the type must be one of the seven.
API_AttrTypeID TypeToRecord(AttributeType type)
{
    static const API_AttrTypeID numbers[] = {API_LayerID,    API_LinetypeID, API_FilltypeID,        API_CompWallID,
                                             API_MaterialID, API_ProfileID,  API_BuildingMaterialID};
    return numbers[static_cast<int>(type)];
}

#if HOST_HAS_PEN_ATTRIBUTE_TYPE
bool IsPenType(API_AttrTypeID typeID)
{
    return typeID == API_PenID;
}
#endif

// The name a creation or modification gives: the full text when the record points at one, else
// the 8-bit field. False when it does not fit the 255 bytes an attribute name may have.
bool NameFromRecord(const API_Attr_Head& head, std::string* name)
{
    // The full text wins whenever its pointer is set. The 8-bit field is read with strnlen, so a
    // field filled to its end without a terminating zero is read whole and then refused by the
    // size test, which keeps the name shorter than the field and so leaves room for the zero that
    // CopyText writes when the name is handed back.
    if (head.uniStringNamePtr != nullptr)
        *name = head.uniStringNamePtr->ToUtf8();
    else
        name->assign(head.name, strnlen(head.name, sizeof head.name));
    // The 8-bit field is UTF-8 (character code 0); other bytes are no name the project can keep.
    return name->size() < sizeof head.name && IsUnicodeText(*name);
}

// Copies at most N - 1 bytes and always ends with a zero: with N of 4, "Layer" becomes "Lay".
// Longer texts are cut, not refused.
template <std::size_t N>
void CopyText(const std::string& text, char (&field)[N])
{
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Counts UTF-16 units up to the first zero or up to the capacity, whichever comes first, so a
// field without a terminating zero is read whole.
std::string TextOf(const GS::UniChar* units, std::size_t capacity)
{
    std::size_t length = 0;
    while (length < capacity && units[length] != 0)
        ++length;
    return GS::UniString(std::u16string(units, length)).ToUtf8();
}

// Cuts the text to capacity - 1 UTF-16 units and ends it with a zero, so capacity must be at least
// 1.
void CopyUniText(const std::string& text, GS::UniChar* field, std::size_t capacity)
{
    const GS::UniString converted(text);
    const std::size_t length = std::min<std::size_t>(converted.GetLength(), capacity - 1);
    std::copy(converted.ToUStr(), converted.ToUStr() + length, field);
    field[length] = 0;
}

// ---- Records out ----

void FillRecord(AttributeType type, const Attribute& attribute, API_Attribute* record)
{
    // The caller's full-name pointer, and for a building material its three text pointers, are
    // taken before the memset below wipes the record, and are put back afterwards; without this
    // the caller's strings would be neither written nor pointed at.
    GS::UniString* fullName = record->header.uniStringNamePtr;
    // The building-material texts that the caller asks for, by pointers the read keeps.
    GS::UniString* texts[3] = {};
    // Only a building-material record carries these pointers; for every other type they stay null
    // and are never written through.
    if (type == AttributeType::BuildingMaterial)
        texts[0] = record->buildingMaterial.id, texts[1] = record->buildingMaterial.manufacturer,
        texts[2] = record->buildingMaterial.description;
    // Everything not set below reads as zero: a layer's record holds no line-type or fill data,
    // and a surface without a texture file keeps a null location.
    std::memset(static_cast<void*>(record), 0, sizeof *record);
    API_Attr_Head& head = record->header;
    head.typeID = TypeToRecord(type);
    head.index = MakeIndex(attribute.index);
    // The 8-bit field gets the name cut to fit; the full text goes only where the caller set
    // uniStringNamePtr.
    CopyText(attribute.name, head.name);
    head.uniStringNamePtr = fullName;
    if (fullName != nullptr)
        *fullName = GS::UniString(attribute.name);
    head.modiTime = attribute.modiTime;
    head.guid = ToRecord(attribute.guid);
    // The stored header flags, to which a layer adds its three field bits below;
    // HeaderFlagsFromRecord takes those bits out again on the way in, so they are kept once, in
    // the fields.
    head.flags = attribute.headerFlags;
    switch (type) {
        case AttributeType::Layer: {
            const LayerFields& fields = FieldsOf<LayerFields>(attribute);
            head.flags |= (fields.hidden ? APILay_Hidden : 0) | (fields.locked ? APILay_Locked : 0) |
                          (fields.wireframe ? APILay_ForceToWire : 0);
            record->layer.intersectionGroup = fields.intersectionGroup;
            break;
        }
        case AttributeType::LineType: {
            const LineTypeFields& fields = FieldsOf<LineTypeFields>(attribute);
            API_LinetypeType& lineType = record->linetype;
            lineType.kind = fields.kind;
            lineType.defineScale = fields.defineScale;
            lineType.period = fields.period;
            lineType.height = fields.height;
            // Only the count crosses in the record; the items themselves come from
            // GetAttributeDefinition. Kind 1 counts dash items, kind 2 line items and any other
            // kind gives 0, so a dashed type with 3 dashes answers 3 even if it also holds line
            // items.
            lineType.itemCount = static_cast<Int32>(fields.kind == 1   ? fields.dashItems.size()
                                                    : fields.kind == 2 ? fields.lineItems.size()
                                                                       : 0);
            break;
        }
        case AttributeType::Fill: {
            const FillFields& fields = FieldsOf<FillFields>(attribute);
            API_FilltypeType& fill = record->filltype;
            fill.subType = fields.subType;
            std::copy(fields.bitPattern.begin(), fields.bitPattern.end(), fill.bitPattern);
            fill.xSpacing = fields.xSpacing;
            fill.ySpacing = fields.ySpacing;
            fill.angle = fields.angle;
            // As for line types, the lines themselves come from GetAttributeDefinition.
            fill.lineItemCount = static_cast<Int32>(fields.lines.size());
            break;
        }
        case AttributeType::Composite: {
            const CompositeFields& fields = FieldsOf<CompositeFields>(attribute);
            record->compWall.totalThickness = fields.totalThickness;
            record->compWall.skinCount = fields.skinCount;
            break;
        }
        case AttributeType::Surface: {
            const SurfaceFields& fields = FieldsOf<SurfaceFields>(attribute);
            API_MaterialType& surface = record->material;
            surface.surfaceType = fields.surfaceType;
            surface.ambientPercent = fields.ambientPercent;
            surface.diffusePercent = fields.diffusePercent;
            surface.specularPercent = fields.specularPercent;
            surface.transparencyPercent = fields.transparencyPercent;
            surface.shine = fields.shine;
            surface.transparencyAttenuation = fields.transparencyAttenuation;
            surface.emissionAttenuation = fields.emissionAttenuation;
            surface.surfaceColor = {fields.colour.red, fields.colour.green, fields.colour.blue};
            surface.specularColor = {fields.specularColour.red, fields.specularColour.green,
                                     fields.specularColour.blue};
            surface.emissionColor = {fields.emissionColour.red, fields.emissionColour.green,
                                     fields.emissionColour.blue};
            // Index 0 stands for no fill, as NamesNoneOrOne accepts it on the way in.
            surface.vectorialFill = MakeIndex(fields.vectorialFill);
            surface.fillPen = fields.fillPen;
            // The reader owns the location and deletes it (IOLiveLocationCount shows what is left).
            if (!fields.texture.file.empty())
                surface.texture.fileLocation = new IO::Location(fields.texture.file.c_str());
            surface.texture.fileLocationIsLibraryPart = fields.texture.fileIsLibraryPart;
            // The texture name is cut to the field's UTF-16 capacity.
            CopyUniText(fields.texture.name, surface.texture.name, std::size(surface.texture.name));
            surface.texture.status = static_cast<Int16>(fields.texture.status);
            surface.texture.statusFlags = fields.texture.statusFlags;
            surface.texture.xSize = fields.texture.xSize;
            surface.texture.ySize = fields.texture.ySize;
            surface.texture.rotation = fields.texture.rotation;
            break;
        }
        case AttributeType::Profile: {
            const ProfileFields& fields = FieldsOf<ProfileFields>(attribute);
            record->profile.usableAsWall = fields.usableAsWall;
            record->profile.usableAsBeam = fields.usableAsBeam;
            record->profile.usableAsColumn = fields.usableAsColumn;
            record->profile.usableAsHandrail = fields.usableAsHandrail;
            record->profile.usableAsOpeningFrame = fields.usableAsOpeningFrame;
            break;
        }
        case AttributeType::BuildingMaterial: {
            // The host hands out no pointers to what it owns: it writes the texts only where the
            // caller pointed.
            const BuildingMaterialFields& fields = FieldsOf<BuildingMaterialFields>(attribute);
            // A text is written only through a pointer the caller set; a null pointer leaves that
            // text out of the answer.
            API_BuildingMaterialType& material = record->buildingMaterial;
            const std::string* values[3] = {&fields.id, &fields.manufacturer, &fields.description};
            for (std::size_t i = 0; i < 3; ++i)
                if (texts[i] != nullptr)
                    *texts[i] = GS::UniString(*values[i]);
            // The pointers go back as the caller gave them, after the memset cleared them.
            material.id = texts[0];
            material.manufacturer = texts[1];
            material.description = texts[2];
            material.connectionPriority = fields.connectionPriority;
            material.cutFill = MakeIndex(fields.cutFill);
            material.cutFillPen = fields.cutFillPen;
            material.cutFillBackgroundPen = fields.cutFillBackgroundPen;
            material.cutSurface = MakeIndex(fields.cutSurface);
            material.cutSurfaceSetting = fields.cutSurfaceSetting;
            material.thermalConductivity = fields.thermalConductivity;
            material.density = fields.density;
            material.heatCapacity = fields.heatCapacity;
            material.embodiedEnergy = fields.embodiedEnergy;
            material.embodiedCarbon = fields.embodiedCarbon;
            material.physicalPropertiesSet = fields.physicalPropertiesSet;
            material.physicalPropertiesLocked = fields.physicalPropertiesLocked;
            break;
        }
    }
}

// ---- Records in ----

// The fill lines of a definition, copied out of the caller's handles after checking that they
// hold what the record says: `count` line items and, after them, the lengths of all their parts.
GSErrCode FillLinesFromDefinition(Int32 count, const API_AttributeDef* defs, std::vector<FillLine>* lines)
{
    // A negative count is refused before anything is read.
    if (count < 0)
        return APIERR_BADPARS;
    // No lines need no handles, so defs may then be null.
    if (count == 0)
        return NoError;
    if (defs == nullptr || defs->fillLineItems == nullptr)
        return APIERR_BADPARS;
    // The handle must hold at least count items; a larger one is accepted and its rest ignored,
    // and a negative size is refused.
    const auto itemsSize = BMGetHandleSize(reinterpret_cast<GSConstHandle>(defs->fillLineItems));
    if (itemsSize < 0 || static_cast<std::size_t>(itemsSize) < static_cast<std::size_t>(count) * sizeof(API_FillLine))
        return APIERR_BADPARS;
    const API_FillLine* items = *defs->fillLineItems;
    // First pass: every part count and first part must be non-negative, and partTotal sums the
    // part counts. With two items of 3 and 2 parts, partTotal is 5 and the lengths handle must
    // hold at least 5 doubles.
    std::size_t partTotal = 0;
    for (Int32 i = 0; i < count; ++i) {
        if (items[i].partCount < 0 || items[i].firstPart < 0)
            return APIERR_BADPARS;
        partTotal += static_cast<std::size_t>(items[i].partCount);
    }
    const double* lengths = nullptr;
    // The lengths handle is needed only when some item has a part; with none, lengths stays null
    // and is never read.
    if (partTotal > 0) {
        if (defs->fillLineLengths == nullptr)
            return APIERR_BADPARS;
        const auto lengthsSize = BMGetHandleSize(reinterpret_cast<GSConstHandle>(defs->fillLineLengths));
        if (lengthsSize < 0 || static_cast<std::size_t>(lengthsSize) < partTotal * sizeof(double))
            return APIERR_BADPARS;
        lengths = *defs->fillLineLengths;
    }
    // Second pass: each item's parts must lie within the first partTotal lengths. With partTotal
    // 5, an item with first part 4 and 2 parts would need a sixth length, so 6 > 5 refuses it.
    // Lines are appended as they pass, so on an error *lines may already hold the earlier ones;
    // FieldsFromRecord reads into a local and drops it then.
    for (Int32 i = 0; i < count; ++i) {
        const API_FillLine& item = items[i];
        const auto first = static_cast<std::size_t>(item.firstPart);
        const auto parts = static_cast<std::size_t>(item.partCount);
        if (first + parts > partTotal)
            return APIERR_BADPARS;
        FillLine line;
        line.spacing = item.spacing;
        line.direction = item.direction;
        line.offsetAlongLine = item.offsetAlongLine;
        line.offsetX = item.offset.x;
        line.offsetY = item.offset.y;
        // An item of no parts gets an empty parts list and never touches lengths.
        if (parts > 0)
            line.parts.assign(lengths + first, lengths + first + parts);
        lines->push_back(std::move(line));
    }
    return NoError;
}

// A line type's items, copied out of the caller's handles after checking that they hold what the
// record says: `itemCount` dash items for a dashed line, line items for a symbol line.
GSErrCode LineItemsFromDefinition(const API_LinetypeType& record, const API_AttributeDef* defs, LineTypeFields* fields)
{
    // A negative count is refused whatever the kind.
    if (record.itemCount < 0)
        return APIERR_BADPARS;
    // Kinds other than 1 and 2 carry no items, so their count is checked against nothing and no
    // handle is read.
    if (record.itemCount == 0 || (record.kind != 1 && record.kind != 2))
        return NoError;
    const auto count = static_cast<std::size_t>(record.itemCount);
    const bool dashed = record.kind == 1;
    // From here items are expected, so the definition and the handle of the kind's items must both
    // be given.
    if (defs == nullptr)
        return APIERR_BADPARS;
    const GSConstHandle handle = dashed ? reinterpret_cast<GSConstHandle>(defs->lineTypeDashItems)
                                        : reinterpret_cast<GSConstHandle>(defs->lineTypeLineItems);
    if (handle == nullptr)
        return APIERR_BADPARS;
    const auto bytes = BMGetHandleSize(handle);
    // The handle is measured by the item type of the kind: with itemCount 4, a dashed line needs
    // at least 4 API_DashItems. A larger handle is accepted and its rest ignored.
    if (bytes < 0 || static_cast<std::size_t>(bytes) < count * (dashed ? sizeof(API_DashItems) : sizeof(API_LineItems)))
        return APIERR_BADPARS;
    for (std::size_t i = 0; i < count; ++i) {
        if (dashed) {
            const API_DashItems& item = (*defs->lineTypeDashItems)[i];
            // Items are appended to what fields already holds; FieldsFromRecord passes a freshly
            // made set.
            fields->dashItems.push_back({item.dash, item.gap});
        } else {
            const API_LineItems& item = (*defs->lineTypeLineItems)[i];
            fields->lineItems.push_back({item.itemType, item.itemCenterOffs, item.itemLength, item.itemBegPos.x,
                                         item.itemBegPos.y, item.itemEndPos.x, item.itemEndPos.y, item.itemRadius,
                                         item.itemBegAngle, item.itemEndAngle});
        }
    }
    return NoError;
}

// A composite's skins and contour lines, copied out of the caller's handles after checking that
// they hold what the record says: at least one skin, `skinCount` skins and one line more, skins of
// building materials the project has and of a thickness that adds up to the total, lines of line
// types the project has. Without the handles there is no composite.
GSErrCode CompositeFromDefinition(const API_CompWallType& record, const API_AttributeDefExt* defs,
                                  const ProjectIndex& index, CompositeFields* fields)
{
    // Both handles are required for creation and modification alike, and a composite of no skin is
    // refused.
    if (defs == nullptr || defs->compositeSkins == nullptr || defs->compositeLines == nullptr || record.skinCount < 1)
        return APIERR_BADPARS;
    const auto skinCount = static_cast<std::size_t>(record.skinCount);
    const auto skinBytes = BMGetHandleSize(reinterpret_cast<GSConstHandle>(defs->compositeSkins));
    const auto lineBytes = BMGetHandleSize(reinterpret_cast<GSConstHandle>(defs->compositeLines));
    // The skin handle must hold skinCount skins and the line handle one more: with 2 skins, at
    // least 2 skin components and 3 line components.
    if (skinBytes < 0 || static_cast<std::size_t>(skinBytes) < skinCount * sizeof(API_CWallComponent) ||
        lineBytes < 0 || static_cast<std::size_t>(lineBytes) < (skinCount + 1) * sizeof(API_CWallLineComponent))
        return APIERR_BADPARS;
    // Everything is read into this local and moved into *fields only after the last check, so an
    // error leaves *fields as it was.
    CompositeFields read;
    read.totalThickness = record.totalThickness;
    read.skinCount = record.skinCount;
    double thickness = 0.0;
    const API_CWallComponent* skins = *defs->compositeSkins;
    for (std::size_t i = 0; i < skinCount; ++i) {
        // Each skin must name, by its index, a building material the project has, and have a
        // positive thickness.
        const Int32 material = IndexValue(skins[i].buildingMaterial);
        // Written so that a thickness that is no number is refused as well.
        if (index.FindIndex(AttributeType::BuildingMaterial, material) < 0 || !(skins[i].thickness > 0.0))
            return APIERR_BADPARS;
        read.skins.push_back({material, skins[i].framePen, skins[i].flagBits, skins[i].thickness});
        thickness += skins[i].thickness;
    }
    const API_CWallLineComponent* lines = *defs->compositeLines;
    for (std::size_t i = 0; i < skinCount + 1; ++i) {
        const Int32 lineType = IndexValue(lines[i].lineType);
        if (index.FindIndex(AttributeType::LineType, lineType) < 0)
            return APIERR_BADPARS;
        read.lines.push_back({lineType, lines[i].pen});
    }
    // The thicknesses must add up to the total within 1e-9. Skins of 0.1 and 0.2 with a total of
    // 0.3 pass, as their sum differs from 0.3 only in its last bits; a total that is no number
    // fails, as every comparison with it is false.
    if (!(std::fabs(record.totalThickness - thickness) <= 1e-9))
        return APIERR_BADPARS;
    *fields = std::move(read);
    return NoError;
}

// An optional reference: index 0 names none, any other an attribute of the type the project has.
bool NamesNoneOrOne(const ProjectIndex& index, AttributeType type, Int32 value)
{
    return value == 0 || index.FindIndex(type, value) >= 0;
}

// The header flags an attribute keeps beside its fields: a layer's fields hold its own three bits.
GSFlags HeaderFlagsFromRecord(AttributeType type, const API_Attr_Head& head)
{
    // The bits a layer keeps in its fields must be exactly the three that FillRecord adds back;
    // the build stops if kLayerFieldFlags differs.
    static_assert(kLayerFieldFlags == (APILay_Hidden | APILay_Locked | APILay_ForceToWire));
    // For a layer the three bits are removed, so that they live only in its fields; other types
    // keep all their flags.
    return type == AttributeType::Layer ? head.flags & ~kLayerFieldFlags : head.flags;
}

// The record's fields in the project's form, with what the call hands over beyond the record
// (`defs` for a fill's lines, `defsExt` for a composite's skins). `stored` is the attribute a
// modification changes (null for a creation): building-material texts that the record leaves null
// stay as they were.
GSErrCode FieldsFromRecord(AttributeType type, const API_Attribute& record, const API_AttributeDef* defs,
                           const API_AttributeDefExt* defsExt, const ProjectIndex& index, const Attribute* stored,
                           AttributeFields* fields)
{
    // Each case builds a fresh field set and assigns *fields only on success, so an error leaves
    // *fields untouched. Line types and fills read defs, composites read defsExt; the other types
    // use the record alone.
    switch (type) {
        case AttributeType::Layer: {
            // The aggregate is positional and puts locked before hidden, so this order must follow
            // the members of LayerFields.
            const GSFlags flags = record.header.flags;
            *fields = LayerFields{(flags & APILay_Locked) != 0, (flags & APILay_Hidden) != 0,
                                  (flags & APILay_ForceToWire) != 0, record.layer.intersectionGroup};
            return NoError;
        }
        case AttributeType::LineType: {
            const API_LinetypeType& lineType = record.linetype;
            LineTypeFields read;
            read.kind = lineType.kind;
            read.defineScale = lineType.defineScale;
            read.period = lineType.period;
            read.height = lineType.height;
            // A modification without the items' handle keeps the items the line type has.
            const bool keepsItems =
                stored != nullptr && (defs == nullptr || (lineType.kind == 1 ? defs->lineTypeDashItems == nullptr
                                                                             : defs->lineTypeLineItems == nullptr));
            // A kept line type takes both its dash and its line items, whatever its new kind. A
            // creation never keeps: without the handle it is refused when it has items of kind 1
            // or 2.
            if (keepsItems) {
                const LineTypeFields before = FieldsOf<LineTypeFields>(*stored);
                read.dashItems = before.dashItems;
                read.lineItems = before.lineItems;
            } else if (const GSErrCode items = LineItemsFromDefinition(lineType, defs, &read); items != NoError) {
                return items;
            }
            *fields = std::move(read);
            return NoError;
        }
        case AttributeType::Fill: {
            const API_FilltypeType& fill = record.filltype;
            FillFields read;
            read.subType = fill.subType;
            std::copy(std::begin(fill.bitPattern), std::end(fill.bitPattern), read.bitPattern.begin());
            read.xSpacing = fill.xSpacing;
            read.ySpacing = fill.ySpacing;
            read.angle = fill.angle;
            // Unlike line types, a fill keeps nothing from the stored attribute: a modification
            // with a nonzero line count needs the lines' handles, and a count of 0 leaves the fill
            // without lines.
            if (const GSErrCode lines = FillLinesFromDefinition(fill.lineItemCount, defs, &read.lines);
                lines != NoError)
                return lines;
            *fields = std::move(read);
            return NoError;
        }
        case AttributeType::Composite: {
            CompositeFields read;
            // A composite keeps nothing from the stored attribute either: every creation and
            // modification goes through CompositeFromDefinition and so needs defsExt with both
            // handles.
            if (const GSErrCode skins = CompositeFromDefinition(record.compWall, defsExt, index, &read);
                skins != NoError)
                return skins;
            *fields = std::move(read);
            return NoError;
        }
        case AttributeType::Surface: {
            const API_MaterialType& surface = record.material;
            SurfaceFields read;
            read.surfaceType = surface.surfaceType;
            read.ambientPercent = surface.ambientPercent;
            read.diffusePercent = surface.diffusePercent;
            read.specularPercent = surface.specularPercent;
            read.transparencyPercent = surface.transparencyPercent;
            read.shine = surface.shine;
            read.transparencyAttenuation = surface.transparencyAttenuation;
            read.emissionAttenuation = surface.emissionAttenuation;
            read.colour = {surface.surfaceColor.red, surface.surfaceColor.green, surface.surfaceColor.blue};
            read.specularColour = {surface.specularColor.red, surface.specularColor.green, surface.specularColor.blue};
            read.emissionColour = {surface.emissionColor.red, surface.emissionColor.green, surface.emissionColor.blue};
            // A vectorial fill of 0 is accepted as none; any other value must be the index of a
            // fill the project has.
            read.vectorialFill = IndexValue(surface.vectorialFill);
            if (!NamesNoneOrOne(index, AttributeType::Fill, read.vectorialFill))
                return APIERR_BADPARS;
            read.fillPen = surface.fillPen;
            // A null location leaves the file empty, so a modification without one clears the
            // texture file.
            if (surface.texture.fileLocation != nullptr)
                read.texture.file = surface.texture.fileLocation->ToDisplayText().ToUtf8();
            read.texture.fileIsLibraryPart = surface.texture.fileLocationIsLibraryPart;
            read.texture.name = TextOf(surface.texture.name, std::size(surface.texture.name));
            read.texture.status = surface.texture.status;
            read.texture.statusFlags = surface.texture.statusFlags;
            read.texture.xSize = surface.texture.xSize;
            read.texture.ySize = surface.texture.ySize;
            read.texture.rotation = surface.texture.rotation;
            *fields = std::move(read);
            return NoError;
        }
        case AttributeType::Profile: {
            // The image stays as it was: the record does not carry it.
            ProfileFields read = stored != nullptr ? FieldsOf<ProfileFields>(*stored) : ProfileFields{};
            // Only these five flags come from the record; everything else of a modified profile is
            // the stored one's, and a created profile starts from the default fields.
            read.usableAsWall = record.profile.usableAsWall;
            read.usableAsBeam = record.profile.usableAsBeam;
            read.usableAsColumn = record.profile.usableAsColumn;
            read.usableAsHandrail = record.profile.usableAsHandrail;
            read.usableAsOpeningFrame = record.profile.usableAsOpeningFrame;
            *fields = std::move(read);
            return NoError;
        }
        case AttributeType::BuildingMaterial: {
            const API_BuildingMaterialType& material = record.buildingMaterial;
            // A text pointer left null keeps the stored text on a modification and gives an empty
            // text on a creation.
            const BuildingMaterialFields before =
                stored != nullptr ? FieldsOf<BuildingMaterialFields>(*stored) : BuildingMaterialFields{};
            BuildingMaterialFields read;
            read.id = material.id != nullptr ? material.id->ToUtf8() : before.id;
            read.manufacturer =
                material.manufacturer != nullptr ? material.manufacturer->ToUtf8() : before.manufacturer;
            read.description = material.description != nullptr ? material.description->ToUtf8() : before.description;
            read.connectionPriority = material.connectionPriority;
            read.cutFill = IndexValue(material.cutFill);
            read.cutFillPen = material.cutFillPen;
            read.cutFillBackgroundPen = material.cutFillBackgroundPen;
            read.cutSurface = IndexValue(material.cutSurface);
            // Cut fill and cut surface may be 0, or must name a fill or a surface the project has.
            if (!NamesNoneOrOne(index, AttributeType::Fill, read.cutFill) ||
                !NamesNoneOrOne(index, AttributeType::Surface, read.cutSurface))
                return APIERR_BADPARS;
            read.cutSurfaceSetting = material.cutSurfaceSetting;
            read.thermalConductivity = material.thermalConductivity;
            read.density = material.density;
            read.heatCapacity = material.heatCapacity;
            read.embodiedEnergy = material.embodiedEnergy;
            read.embodiedCarbon = material.embodiedCarbon;
            read.physicalPropertiesSet = material.physicalPropertiesSet;
            read.physicalPropertiesLocked = material.physicalPropertiesLocked;
            *fields = std::move(read);
            return NoError;
        }
    }
    // Reached only for a type value outside the seven cases.
    return APIERR_BADPARS;
}

// ---- Classification and properties ----

bool HoldsItem(const std::vector<ClassificationItem>& items, const GS::Guid& guid)
{
    // Searches depth first through every level of children.
    for (const ClassificationItem& item : items)
        if (item.guid == guid || HoldsItem(item.children, guid))
            return true;
    return false;
}

// The system that holds the item; null when no system does.
const ClassificationSystem* SystemOfItem(const Project& project, const GS::Guid& item)
{
    // The first system, in the project's order, that holds the item anywhere in its tree.
    for (const ClassificationSystem& system : project.classificationSystems)
        if (HoldsItem(system.items, item))
            return &system;
    return nullptr;
}

// ---- Folders ----

bool StartsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix)
{
    // Compares whole names, not characters: {"A", "B", "C"} starts with {"A", "B"}, {"A", "Bc"}
    // does not, and every path starts with the empty one.
    return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

std::vector<std::string> PathFromRecord(const GS::Array<GS::UniString>& path)
{
    std::vector<std::string> names;
    for (const GS::UniString& name : path)
        names.push_back(name.ToUtf8());
    return names;
}

API_AttributeFolder FolderToRecord(AttributeType type, const std::vector<std::string>& path, const GS::Guid& guid)
{
    API_AttributeFolder record;
    record.typeID = TypeToRecord(type);
    for (const std::string& name : path)
        record.path.Push(GS::UniString(name));
    record.guid = ToRecord(guid);
    return record;
}

// ---- Libraries ----

// Whether `path` is the library folder or lies inside it.
bool LiesIn(const std::string& path, const std::string& libraryFolder)
{
    // An empty library path lies around nothing.
    if (libraryFolder.empty())
        return false;
    const std::string folder = NormalPath(libraryFolder);
    const std::string inner = NormalPath(path);
    // Both sides are normalised, so a trailing slash or a relative form makes no difference. With
    // the folder /lib, both /lib and /lib/x lie in it, while /library does not, because the
    // character after the prefix must be a slash.
    return inner == folder || (inner.size() > folder.size() && inner.compare(0, folder.size(), folder) == 0 &&
                               inner[folder.size()] == '/');
}

bool LiesInALibrary(const Project& project, const std::string& path)
{
    // True when any library of the project holds the path.
    return std::any_of(project.libraries.begin(), project.libraries.end(),
                       [&](const Library& library) { return LiesIn(path, library.path); });
}

// Whether every real of the fields is a number a project can hold: a real host stores no infinity and
// no NaN, and the project file could not be written with one.
struct FiniteReals {
    // Each overload answers false for a real that is infinite or NaN, and VisitFields then stops
    // the walk, so the first bad real decides.
    template <typename Written>
    bool operator()(fieldkind::Real, const char*, double number, Written) const
    {
        return std::isfinite(number);
    }
    template <typename Written>
    bool operator()(fieldkind::Rgb, const char*, const Colour& colour, Written) const
    {
        return std::isfinite(colour.red) && std::isfinite(colour.green) && std::isfinite(colour.blue);
    }
    template <typename Written>
    bool operator()(fieldkind::XY, const char*, const Point& point, Written) const
    {
        return std::isfinite(point.x) && std::isfinite(point.y);
    }
    template <typename Written>
    bool operator()(fieldkind::Points, const char* member, const std::vector<Point>& points, Written written) const
    {
        return std::all_of(points.begin(), points.end(),
                           [&](const Point& point) { return (*this)(fieldkind::XY{}, member, point, written); });
    }
    template <typename Written>
    bool operator()(fieldkind::Parts, const char*, const std::vector<double>& parts, Written) const
    {
        return std::all_of(parts.begin(), parts.end(), [](double part) { return std::isfinite(part); });
    }
    // Nested records are walked field by field with this same visitor.
    template <typename Record, typename Written>
    bool operator()(fieldkind::Records, const char*, const std::vector<Record>& records, Written) const
    {
        return std::all_of(records.begin(), records.end(),
                           [this](const Record& record) { return VisitFields(record, *this); });
    }
    template <typename Written>
    bool operator()(fieldkind::ContourArcs, const char* member, const std::vector<ProfileArc>& arcs,
                    Written written) const
    {
        return (*this)(fieldkind::Records{}, member, arcs, written);
    }
    // The other kinds hold no real.
    template <typename Kind, typename Field, typename Written>
    bool operator()(Kind, const char*, const Field&, Written) const
    {
        // Chosen only where no overload above fits better.
        return true;
    }
};

bool HoldsOnlyFiniteReals(const AttributeFields& fields)
{
    // Visits the alternative that the variant holds, whichever type it is.
    return std::visit([](const auto& typed) { return VisitFields(typed, FiniteReals{}); }, fields);
}

}  // namespace

// ---- Finding attributes ----

GSErrCode Host::FindAttribute(const API_Attr_Head& head, AttributeType* type, Attribute** attribute)
{
    // A type number this host version does not know, pens among them, is refused before any
    // lookup.
    if (!TypeFromRecord(head.typeID, type))
        return APIERR_BADPARS;
    const ProjectIndex& index = Index();
    // operator[] adds an empty list for a type the project has no list of yet, so even a failed
    // lookup can leave one behind.
    std::vector<Attribute>& list = project_.attributes[NameOf(*type)];
    std::ptrdiff_t position = -1;
    // The header is matched by one key only, in this order: a nonzero index, else a non-null GUID,
    // else the 8-bit name. The GUID must belong to an attribute of the header's type; one of
    // another type counts as not found.
    if (IndexValue(head.index) != 0) {
        position = index.FindIndex(*type, IndexValue(head.index));
    } else if (head.guid != APINULLGuid) {
        const ProjectIndex::Place* place = index.FindGuid(FromRecord(head.guid));
        if (place != nullptr && place->type == *type)
            position = static_cast<std::ptrdiff_t>(place->position);
    } else {
        // The name comes from the 8-bit field; uniStringNamePtr plays no part in the lookup. A
        // missing name answers APIERR_BADNAME, a missing index or GUID APIERR_BADINDEX.
        position = index.FindName(*type, std::string(head.name, strnlen(head.name, sizeof head.name)));
        if (position < 0)
            return APIERR_BADNAME;
    }
    // The answer points into the type's list, so it stays valid only until the list changes: a
    // creation may move the list, and a deletion shifts the attributes after the deleted ones.
    if (position < 0)
        return APIERR_BADINDEX;
    *attribute = &list[static_cast<std::size_t>(position)];
    return NoError;
}

GSErrCode Host::GetAttribute(API_Attribute* attribute)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    // A pen is found by its own index field, not by its place in the list; index 0 is refused even
    // if a pen carries it.
    if (attribute->header.typeID == API_PenID) {
        const Int32 index = IndexValue(attribute->header.index);
        const auto pen = std::find_if(project_.pens.begin(), project_.pens.end(),
                                      [&](const Pen& each) { return each.index == index; });
        if (index == 0 || pen == project_.pens.end())
            return APIERR_BADINDEX;
        GS::UniString* fullName = attribute->header.uniStringNamePtr;
        // Only the full-name pointer survives the reset; the pen's description goes into the 8-bit
        // field, and the full name is left unwritten.
        std::memset(static_cast<void*>(attribute), 0, sizeof *attribute);
        attribute->header.typeID = API_PenID;
        attribute->header.index = MakeIndex(index);
        attribute->header.uniStringNamePtr = fullName;
        attribute->pen.rgb = {pen->red, pen->green, pen->blue};
        attribute->pen.width = pen->width;
        CopyText(pen->description, attribute->pen.description);
        return NoError;
    }
#endif
    AttributeType type = AttributeType::Layer;
    Attribute* found = nullptr;
    if (const GSErrCode result = FindAttribute(attribute->header, &type, &found); result != NoError)
        return result;
    // FillRecord keeps the caller's full-name and building-material pointers and writes through
    // them.
    FillRecord(type, *found, attribute);
    return NoError;
}

#if HOST_HAS_PEN_ATTRIBUTE_TYPE
GSErrCode Host::GetAttributeCount(API_AttrTypeID typeID, API_AttributeIndex* count)
{
    AttributeType type = AttributeType::Layer;
    // Pen types are taken first, as TypeFromRecord knows none. For pens the count is the number of
    // pens; for the other types it is what the index answers as the highest index, not the list's
    // size.
    if (count == nullptr || (!IsPenType(typeID) && !TypeFromRecord(typeID, &type)))
        return APIERR_BADPARS;
    *count = IsPenType(typeID) ? static_cast<Int32>(project_.pens.size()) : Index().HighestIndex(type);
    return NoError;
}
#else
GSErrCode Host::GetAttributesByType(API_AttrTypeID typeID, GS::Array<API_Attribute>& attributes)
{
    AttributeType type = AttributeType::Layer;
    if (!TypeFromRecord(typeID, &type))
        return APIERR_BADPARS;
    const std::vector<Attribute>& list = project_.attributes[NameOf(type)];
    // The records go out in index order. Pointers are sorted instead of the attributes, so the
    // project's list stays as it is; stable_sort keeps attributes of equal index in list order,
    // and a list already in order is not sorted at all.
    std::vector<const Attribute*> ordered;
    ordered.reserve(list.size());
    for (const Attribute& attribute : list)
        ordered.push_back(&attribute);
    const auto byIndex = [](const Attribute* left, const Attribute* right) { return left->index < right->index; };
    if (!std::is_sorted(ordered.begin(), ordered.end(), byIndex))
        std::stable_sort(ordered.begin(), ordered.end(), byIndex);
    for (const Attribute* attribute : ordered) {
        // The record is pushed empty and filled in place, so its full-name and building-material
        // pointers are null: names come only in the 8-bit field, and building-material texts not
        // at all.
        attributes.Push(API_Attribute{});
        FillRecord(type, *attribute, &attributes[attributes.GetSize() - 1]);
    }
    return NoError;
}

GSErrCode Host::GetPenCount(UInt32& count) const
{
    count = static_cast<UInt32>(project_.pens.size());
    return NoError;
}

GSErrCode Host::GetPen(API_Pen& pen) const
{
    // Found by its index field, as in GetAttribute.
    const auto found = std::find_if(project_.pens.begin(), project_.pens.end(),
                                    [&](const Pen& each) { return each.index == pen.index; });
    if (found == project_.pens.end())
        return APIERR_BADINDEX;
    // Pens keep no modification time, so this answers 0 for every pen.
    pen.modiTime = 0;
    pen.rgb = {found->red, found->green, found->blue};
    pen.width = found->width;
    CopyText(found->description, pen.description);
    return NoError;
}
#endif

// ---- Creating and changing attributes ----

GSErrCode Host::CreateAttribute(API_Attribute* attribute, API_AttributeDef* defs)
{
    // The plain form hands over fill lines and line-type items, the Ext form composite skins and
    // lines; so a composite can be created only through the Ext form, and a fill or line type with
    // items only through the plain one. The same holds for the two modification forms.
    return CreateAttributeFrom(attribute, defs, nullptr);
}

GSErrCode Host::CreateAttributeExt(API_Attribute* attribute, API_AttributeDefExt* defs)
{
    return CreateAttributeFrom(attribute, nullptr, defs);
}

GSErrCode Host::CreateAttributeFrom(API_Attribute* attribute, const API_AttributeDef* defs,
                                    const API_AttributeDefExt* defsExt)
{
    // Without an undo scope nothing is checked or changed.
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    AttributeType type = AttributeType::Layer;
    if (attribute == nullptr || !TypeFromRecord(attribute->header.typeID, &type))
        return APIERR_BADPARS;
    Attribute created;
    // The name must be set, fit the 8-bit field and be UTF-8, and then be free among the
    // attributes of the type.
    if (!NameFromRecord(attribute->header, &created.name) || created.name.empty())
        return APIERR_BADPARS;
    if (Index().FindName(type, created.name) >= 0)
        return APIERR_NAMEALREADYUSED;
    if (const GSErrCode read = FieldsFromRecord(type, *attribute, defs, defsExt, Index(), nullptr, &created.fields);
        read != NoError)
        return read;
    // Fields that passed their own checks may still hold infinities or NaN, which are refused
    // here, before the attribute is added.
    if (!HoldsOnlyFiniteReals(created.fields))
        return APIERR_BADPARS;
    // A GUID the caller gives is kept when nothing of the project has it yet.
    const GS::Guid given = FromRecord(attribute->header.guid);
    // The caller learns which GUID was used from the header written back below.
    created.guid = !given.IsNull() && IsGuidFree(given) ? given : FreshGuid(project_);
    created.headerFlags = HeaderFlagsFromRecord(type, attribute->header);
    // The new index follows the highest the index knows for the type: with highest 7 the attribute
    // gets 8.
    created.index = Index().HighestIndex(type) + 1;
    created.modiTime = NextModiTime();
    std::vector<Attribute>& list = project_.attributes[NameOf(type)];
    // The push may move the list, so pointers that FindAttribute answered before are no longer
    // valid.
    list.push_back(std::move(created));
    // The index learns the new position, the last in the list, and need not be rebuilt.
    index_.AddAttribute(type, list.size() - 1, list.back());
    // The caller's header gets the index, GUID and modification time the host gave; the rest of
    // the record stays as the caller wrote it.
    attribute->header.index = MakeIndex(list.back().index);
    attribute->header.guid = ToRecord(list.back().guid);
    attribute->header.modiTime = list.back().modiTime;
    return NoError;
}

GSErrCode Host::ModifyAttribute(API_Attribute* attribute, API_AttributeDef* defs)
{
    return ModifyAttributeFrom(attribute, defs, nullptr);
}

GSErrCode Host::ModifyAttributeExt(API_Attribute* attribute, API_AttributeDefExt* defs)
{
    return ModifyAttributeFrom(attribute, nullptr, defs);
}

GSErrCode Host::ModifyAttributeFrom(API_Attribute* attribute, const API_AttributeDef* defs,
                                    const API_AttributeDefExt* defsExt)
{
    // As for creation, nothing happens outside an undo scope.
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    if (attribute == nullptr)
        return APIERR_BADPARS;
    AttributeType type = AttributeType::Layer;
    Attribute* stored = nullptr;
    if (const GSErrCode found = FindAttribute(attribute->header, &type, &stored); found != NoError)
        return found;
    std::string name;
    // The new name comes from the same header that found the attribute. When the name did the
    // finding (index 0, null GUID), the new name is that name, so a rename needs the index or the
    // GUID.
    if (!NameFromRecord(attribute->header, &name) || name.empty())
        return APIERR_BADPARS;
    const std::ptrdiff_t named = Index().FindName(type, name);
    // A name held by another attribute of the type is refused; the attribute's own name may stay.
    if (named >= 0 && &project_.attributes[NameOf(type)][static_cast<std::size_t>(named)] != stored)
        return APIERR_NAMEALREADYUSED;
    AttributeFields fields;
    if (const GSErrCode read = FieldsFromRecord(type, *attribute, defs, defsExt, Index(), stored, &fields);
        read != NoError)
        return read;
    if (!HoldsOnlyFiniteReals(fields))
        return APIERR_BADPARS;
    // The index is told before the stored name changes, as it is given the old name and the new
    // one. The attribute's index, GUID and folder stay; its fields, header flags and modification
    // time are replaced.
    index_.RenameAttribute(type, stored->name, name);
    stored->name = name;
    stored->fields = std::move(fields);
    stored->headerFlags = HeaderFlagsFromRecord(type, attribute->header);
    stored->modiTime = NextModiTime();
    attribute->header.index = MakeIndex(stored->index);
    attribute->header.guid = ToRecord(stored->guid);
    attribute->header.modiTime = stored->modiTime;
    return NoError;
}

namespace {

// A new handle holding the items; null when there are none.
template <typename Item>
Item** HandleOf(const std::vector<Item>& items)
{
    // No items give a null handle rather than an empty one. The items are copied bytewise, so Item
    // must be trivially copyable.
    if (items.empty())
        return nullptr;
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(Item)), 0, 0);
    if (handle == nullptr)
        return nullptr;
    std::memcpy(*handle, items.data(), items.size() * sizeof(Item));
    return reinterpret_cast<Item**>(handle);
}

template <typename Item>
void KillHandle(Item**& handle)
{
    // The caller's field is set to null after the release.
    GSHandle killed = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&killed);
    handle = nullptr;
}

API_Coord CoordOf(const Point& point)
{
    return {point.x, point.y};
}

}  // namespace

GSErrCode Host::FindDefinitionOwner(API_AttrTypeID typeID, API_AttributeIndex index, AttributeType* type,
                                    const Attribute** attribute)
{
    // The type must be one this host version knows, and the index one the project has.
    if (!TypeFromRecord(typeID, type))
        return APIERR_BADPARS;
    const std::ptrdiff_t position = Index().FindIndex(*type, IndexValue(index));
    if (position < 0)
        return APIERR_BADINDEX;
    *attribute = &project_.attributes[NameOf(*type)][static_cast<std::size_t>(position)];
    // An attribute whose definition cannot be read still answers its place in *attribute, along
    // with APIERR_GENERAL.
    return (*attribute)->definitionUnreadable ? APIERR_GENERAL : NoError;
}

GSErrCode Host::GetAttributeDefinition(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs)
{
    if (defs == nullptr)
        return APIERR_BADPARS;
    AttributeType type = AttributeType::Layer;
    const Attribute* attribute = nullptr;
    if (const GSErrCode found = FindDefinitionOwner(typeID, index, &type, &attribute); found != NoError)
        return found;
    *defs = API_AttributeDef{};
    // defs was reset just above, so the caller must dispose of handles from an earlier call first.
    // A line type hands out both its dash and its line items, whatever its kind, and an empty list
    // gives a null handle.
    if (type == AttributeType::LineType) {
        const LineTypeFields fields = FieldsOf<LineTypeFields>(*attribute);
        std::vector<API_DashItems> dashes;
        for (const DashItem& item : fields.dashItems)
            dashes.push_back({item.dash, item.gap});
        std::vector<API_LineItems> items;
        for (const LineItem& item : fields.lineItems)
            items.push_back({item.type,
                             item.centreOffset,
                             item.length,
                             {item.beginX, item.beginY},
                             {item.endX, item.endY},
                             item.radius,
                             item.beginAngle,
                             item.endAngle});
        defs->lineTypeDashItems = HandleOf(dashes);
        defs->lineTypeLineItems = HandleOf(items);
    } else if (type == AttributeType::Fill) {
        const FillFields fields = FieldsOf<FillFields>(*attribute);
        std::vector<API_FillLine> lines;
        std::vector<double> lengths;
        for (const FillLine& line : fields.lines) {
            // firstPart is the running count of lengths before this line, so lines of 3 and 2
            // parts get first parts 0 and 3 and a lengths handle of 5 doubles, the layout
            // FillLinesFromDefinition reads back.
            lines.push_back({line.spacing,
                             line.direction,
                             line.offsetAlongLine,
                             {line.offsetX, line.offsetY},
                             static_cast<Int16>(line.parts.size()),
                             static_cast<Int32>(lengths.size())});
            lengths.insert(lengths.end(), line.parts.begin(), line.parts.end());
        }
        // These handles are the caller's until DisposeAttributeDefs releases them;
        // BMLiveBlockCount counts them until then.
        defs->fillLineItems = HandleOf(lines);
        defs->fillLineLengths = HandleOf(lengths);
    }
    return NoError;
}

GSErrCode Host::GetAttributeDefinitionExt(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDefExt* defs)
{
    if (defs == nullptr)
        return APIERR_BADPARS;
    AttributeType type = AttributeType::Layer;
    const Attribute* attribute = nullptr;
    if (const GSErrCode found = FindDefinitionOwner(typeID, index, &type, &attribute); found != NoError)
        return found;
    *defs = API_AttributeDefExt{};
    // Skins and lines go out in their stored order, the layout CompositeFromDefinition reads back.
    if (type == AttributeType::Composite) {
        const CompositeFields fields = FieldsOf<CompositeFields>(*attribute);
        std::vector<API_CWallComponent> skins;
        for (const CompositeSkin& skin : fields.skins)
            skins.push_back({MakeIndex(skin.buildingMaterial), skin.framePen, skin.flags, skin.thickness});
        std::vector<API_CWallLineComponent> lines;
        for (const CompositeLine& line : fields.lines)
            lines.push_back({MakeIndex(line.lineType), line.pen});
        defs->compositeSkins = HandleOf(skins);
        defs->compositeLines = HandleOf(lines);
    } else if (type == AttributeType::Profile) {
        const ProfileFields fields = FieldsOf<ProfileFields>(*attribute);
        // A profile with no hatches and no lines gives no image, and profileItems stays null.
        if (!fields.hatches.empty() || !fields.lines.empty()) {
            auto* image = new ProfileVectorImage;
            for (const ProfileHatch& hatch : fields.hatches) {
                ProfileVectorImage::Hatch made;
                made.buildingMaterial = MakeIndex(hatch.buildingMaterial);
                made.fillPen = hatch.fillPen;
                made.fillBackgroundPen = hatch.fillBackgroundPen;
                made.contourPen = hatch.contourPen;
                made.coreSkin = hatch.coreSkin;
                for (const Point& point : hatch.contour)
                    made.contour.push_back(CoordOf(point));
                for (const ProfileArc& arc : hatch.arcs)
                    made.arcs.push_back({arc.begin, arc.end, arc.angle});
                for (const Int32 end : hatch.contourEnds)
                    made.contourEnds.push_back(static_cast<UInt32>(end));
                image->hatches.push_back(std::move(made));
            }
            for (const ProfileLine& line : fields.lines)
                image->lines.push_back({CoordOf(line.begin), CoordOf(line.end), line.pen, MakeIndex(line.lineType)});
            // The image is the caller's until DisposeAttributeDefsExt deletes it;
            // liveProfileImages_ counts the images not yet deleted.
            defs->profileItems = image;
            ++liveProfileImages_;
        }
    }
    return NoError;
}

GSErrCode Host::DisposeAttributeDefs(API_AttributeDef* defs)
{
    if (defs == nullptr)
        return APIERR_BADPARS;
    // All four handles are released whatever type filled them, and each field ends null.
    KillHandle(defs->fillLineItems);
    KillHandle(defs->fillLineLengths);
    KillHandle(defs->lineTypeDashItems);
    KillHandle(defs->lineTypeLineItems);
    return NoError;
}

GSErrCode Host::DisposeAttributeDefsExt(API_AttributeDefExt* defs)
{
    if (defs == nullptr)
        return APIERR_BADPARS;
    KillHandle(defs->compositeSkins);
    KillHandle(defs->compositeLines);
    // The count falls only for an image that is there, matching the rise in
    // GetAttributeDefinitionExt.
    if (defs->profileItems != nullptr) {
        delete defs->profileItems;
        defs->profileItems = nullptr;
        --liveProfileImages_;
    }
    return NoError;
}

// ---- Classification and properties of attributes ----

GSErrCode Host::AddAttributeClassificationItem(const API_Attr_Head& head, const API_Guid& itemGuid)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    AttributeType type = AttributeType::Layer;
    Attribute* attribute = nullptr;
    if (const GSErrCode found = FindAttribute(head, &type, &attribute); found != NoError)
        return found;
    const GS::Guid item = FromRecord(itemGuid);
    // The item must belong to some classification system of the project; an item of none is
    // refused.
    const ClassificationSystem* system = SystemOfItem(project_, item);
    if (system == nullptr)
        return APIERR_BADPARS;
    // One item per system: an item of a system the attribute is classified in replaces the old one.
    std::vector<GS::Guid>& items = attribute->classificationItems;
    // Items of the same system are dropped, the item itself too if it was there, and the new one
    // goes to the end. An item that no system holds any longer has no system and stays.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const GS::Guid& each) { return SystemOfItem(project_, each) == system; }),
                items.end());
    items.push_back(item);
    return NoError;
}

Host::DefinitionPlace* Host::FindDefinition(const GS::Guid& guid)
{
    const std::vector<PropertyGroup>& groups = project_.propertyGroups;
    // A cached place is trusted only while it still points at a definition with that GUID; after
    // the groups change, its group and position may be out of range or point elsewhere.
    const auto holds = [&](std::unordered_map<GS::Guid, DefinitionPlace>::iterator found) {
        return found != definitionPlaces_.end() && found->second.group < groups.size() &&
               found->second.position < groups[found->second.group].definitions.size() &&
               groups[found->second.group].definitions[found->second.position].guid == guid;
    };
    // When the places are marked dirty, or the cached one no longer holds, the whole map is
    // rebuilt; a GUID that is in no group rebuilds it on every call.
    if (!definitionsDirty_) {
        if (const auto found = definitionPlaces_.find(guid); holds(found))
            return &found->second;
    }
    definitionPlaces_.clear();
    // The rebuild drops every cached record, and try_emplace keeps the first place of a GUID found
    // twice.
    for (std::size_t group = 0; group < groups.size(); ++group)
        for (std::size_t position = 0; position < groups[group].definitions.size(); ++position)
            definitionPlaces_.try_emplace(groups[group].definitions[position].guid,
                                          DefinitionPlace{group, position, {}});
    definitionsDirty_ = false;
    const auto found = definitionPlaces_.find(guid);
    return holds(found) ? &found->second : nullptr;
}

GSErrCode Host::GetAttributePropertyValue(const API_Attr_Head& head, const API_Guid& definitionGuid,
                                          API_Property& property)
{
    AttributeType type = AttributeType::Layer;
    Attribute* attribute = nullptr;
    // Any failure to find the attribute answers APIERR_BADPARS, not the finder's own code.
    if (FindAttribute(head, &type, &attribute) != NoError)
        return APIERR_BADPARS;
    DefinitionPlace* place = FindDefinition(FromRecord(definitionGuid));
    if (place == nullptr)
        return APIERR_BADPARS;
    const PropertyGroup& group = project_.propertyGroups[place->group];
    const PropertyDefinition* definition = &group.definitions[place->position];
    // The definition's record is made on first use and kept in the place until the map is rebuilt.
    if (!place->record)
        place->record = DefinitionToRecord(*definition, group.guid);
    API_Property read;
    read.definition = *place->record;
    const auto stored = attribute->propertyValues.find(definition->guid);
    // A stored value is the attribute's own; without one the property is not evaluated and shows
    // the definition's default, or a null value when there is none.
    if (stored != attribute->propertyValues.end()) {
        read.status = API_Property_HasValue;
        read.isDefault = false;
        read.value.singleVariant.variant = VariantToRecord(stored->second);
    } else {
        read.status = API_Property_NotEvaluated;
        read.isDefault = true;
        if (definition->defaultValue)
            read.value.singleVariant.variant = VariantToRecord(*definition->defaultValue);
        else
            read.value.variantStatus = API_VariantStatusNull;
    }
    property = std::move(read);
    return NoError;
}

GSErrCode Host::SetAttributeProperty(const API_Attr_Head& head, const API_Property& property)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    AttributeType type = AttributeType::Layer;
    Attribute* attribute = nullptr;
    if (FindAttribute(head, &type, &attribute) != NoError)
        return APIERR_BADPARS;
    const DefinitionPlace* place = FindDefinition(FromRecord(property.definition.guid));
    if (place == nullptr)
        return APIERR_BADPARS;
    const PropertyDefinition* definition = &project_.propertyGroups[place->group].definitions[place->position];
    // A value is kept only for a definition that the attribute's classification offers.
    const bool available =
        std::any_of(definition->availability.begin(), definition->availability.end(), [&](const GS::Guid& item) {
            return std::find(attribute->classificationItems.begin(), attribute->classificationItems.end(), item) !=
                   attribute->classificationItems.end();
        });
    // A definition with an empty availability list is never available, so no value can be set for
    // it.
    if (!available)
        return APIERR_BADPARS;
    // Only single values and single-choice enumerations are taken; every other collection type
    // answers APIERR_NOTSUPPORTED.
    if (definition->collectionType != PropertyCollectionType::Single &&
        definition->collectionType != PropertyCollectionType::SingleChoiceEnumeration)
        return APIERR_NOTSUPPORTED;
    PropertyVariant value;
    // The value must be of normal status, convert from the record, have the definition's value
    // type and be usable; a value stored before is then replaced.
    if (property.value.variantStatus != API_VariantStatusNormal ||
        VariantFromRecord(property.value.singleVariant.variant, &value) != NoError ||
        value.type != definition->valueType || !IsUsable(value))
        return APIERR_BADPARS;
    attribute->propertyValues[definition->guid] = std::move(value);
    return NoError;
}

// ---- Deleting attributes ----

GSErrCode Host::DeleteAttribute(const API_Attr_Head& head)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    AttributeType type = AttributeType::Layer;
    Attribute* attribute = nullptr;
    if (const GSErrCode found = FindAttribute(head, &type, &attribute); found != NoError)
        return found;
    // The attribute the header finds is deleted by its index, through the same checks as a list of
    // them.
    return DeleteAttributesAt(type, {attribute->index});
}

#if HOST_HAS_INDEX_LIST_DELETION
GSErrCode Host::DeleteAttributes(API_AttrTypeID typeID, const GS::Array<API_AttributeIndex>& indexes)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    AttributeType type = AttributeType::Layer;
    if (!TypeFromRecord(typeID, &type))
        return APIERR_BADPARS;
    // An unknown index among them refuses the whole call in DeleteAttributesAt.
    std::vector<Int32> values;
    for (const API_AttributeIndex& index : indexes)
        values.push_back(IndexValue(index));
    return DeleteAttributesAt(type, values);
}
#else
GSErrCode Host::DeleteAttributes(const API_Attr_Head& head, GSConstPtr indexBlock)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    AttributeType type = AttributeType::Layer;
    if (!TypeFromRecord(head.typeID, &type) || indexBlock == nullptr)
        return APIERR_BADPARS;
    // The block's size says how many indexes it holds; a block of no whole number of them is none.
    const GSSize bytes = BMGetPtrSize(indexBlock);
    // If each index takes 4 bytes, a block of 12 bytes holds 3 indexes and one of 10 is refused;
    // an empty block deletes nothing.
    if (bytes < 0 || bytes % static_cast<GSSize>(sizeof(API_AttributeIndex)) != 0)
        return APIERR_BADPARS;
    std::vector<Int32> values(static_cast<std::size_t>(bytes) / sizeof(API_AttributeIndex));
    if (!values.empty())
        std::memcpy(values.data(), indexBlock, static_cast<std::size_t>(bytes));
    return DeleteAttributesAt(type, values);
}
#endif

GSErrCode Host::DeleteAttributesAt(AttributeType type, const std::vector<Int32>& indexes)
{
    std::vector<Attribute>& list = project_.attributes[NameOf(type)];
    // Everything is checked before anything goes; an index given twice deletes its attribute once.
    std::vector<bool> deleted(list.size(), false);
    // An unknown index refuses the call before anything goes; deleted marks positions, so a
    // repeated index marks the same one again.
    for (const Int32 index : indexes) {
        const std::ptrdiff_t position = Index().FindIndex(type, index);
        if (position < 0)
            return APIERR_BADINDEX;
        deleted[static_cast<std::size_t>(position)] = true;
    }
    // No indexes leave the project untouched.
    if (indexes.empty())
        return NoError;
    // An attribute that another names stays: the project would name what it does not have.
    for (const AttributeReference& reference : AttributeReferences(project_)) {
        // Only references to the deleted type count. A reference from an attribute that is itself
        // being deleted still blocks, and AttributeReferences walks every attribute of the project
        // on each call.
        if (reference.type != type)
            continue;
        const std::ptrdiff_t position = Index().FindIndex(type, reference.index);
        if (position >= 0 && deleted[static_cast<std::size_t>(position)])
            return APIERR_REFERENCEEXIST;
    }
    // Survivors move up in order, so their relative order stays, and kept ends as the new size.
    std::size_t kept = 0;
    for (std::size_t position = 0; position < list.size(); ++position) {
        if (deleted[position])
            continue;
        if (kept != position)
            list[kept] = std::move(list[position]);
        ++kept;
    }
    list.resize(kept);
    // The other attributes moved up in the list: the index finds them anew.
    indexDirty_ = true;
    return NoError;
}

// ---- Attribute folders ----

GSErrCode Host::GetAttributeFolderContent(const API_AttributeFolder& folder, API_AttributeFolderContent& content)
{
    AttributeType type = AttributeType::Layer;
    std::vector<std::string> path;
    if (!ResolveFolder(folder, &type, &path))
        return APIERR_BADPARS;
    // Direct subfolders only: those of the type whose path is one name longer and starts with the
    // folder's. For the folder {"A"}, {"A", "B"} is listed and {"A", "B", "C"} is not; the empty
    // path lists the top folders.
    for (const AttributeFolder& each : project_.attributeFolders)
        if (each.attributeType == NameOf(type) && each.path.size() == path.size() + 1 && StartsWith(each.path, path))
            content.subFolders.Push(FolderToRecord(type, each.path, each.guid));
    const std::vector<Attribute>& list = project_.attributes[NameOf(type)];
    // The attributes lying directly in the folder come from the index. Both lists are appended to
    // what content already holds.
    for (const std::size_t position : Index().AttributesIn(type, path))
        content.attributeIds.Push(ToRecord(list[position].guid));
    return NoError;
}

GSErrCode Host::CreateAttributeFolder(API_AttributeFolder& folder)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    AttributeType type = AttributeType::Layer;
    const std::vector<std::string> path = PathFromRecord(folder.path);
    // The path must name at least one folder, and none of its names may be empty.
    if (!TypeFromRecord(folder.typeID, &type) || path.empty() ||
        std::any_of(path.begin(), path.end(), [](const std::string& name) { return name.empty(); }))
        return APIERR_BADPARS;
    const std::vector<std::string> parent(path.begin(), path.end() - 1);
    // The parent must exist: {"A", "B"} can be made only once {"A"} is, while a top folder needs
    // no parent.
    if (!parent.empty() && Index().FindFolder(type, parent) < 0)
        return APIERR_BADPARS;
    if (Index().FindFolder(type, path) >= 0)
        return APIERR_NAMEALREADYUSED;
    // The folder gets a fresh GUID, which overwrites the caller's.
    const AttributeFolder created{NameOf(type), path, FreshGuid(project_)};
    project_.attributeFolders.push_back(created);
    index_.AddFolder(project_.attributeFolders.size() - 1, created);
    folder.guid = ToRecord(created.guid);
    return NoError;
}

GSErrCode Host::MoveAttributes(const GS::Array<API_AttributeFolder>& folders, const GS::Array<API_Guid>& attributeIds,
                               const API_AttributeFolder& target)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    AttributeType type = AttributeType::Layer;
    std::vector<std::string> targetPath;
    if (!ResolveFolder(target, &type, &targetPath))
        return APIERR_BADPARS;
    // Everything is checked before anything moves.
    std::vector<std::size_t> attributes;
    // Attributes are named by GUID and must be of the target folder's type.
    for (const API_Guid& id : attributeIds) {
        const ProjectIndex::Place* place = Index().FindGuid(FromRecord(id));
        if (place == nullptr || place->type != type)
            return APIERR_BADPARS;
        attributes.push_back(place->position);
    }
    std::vector<std::vector<std::string>> moved;
    for (const API_AttributeFolder& folder : folders) {
        AttributeType folderType = AttributeType::Layer;
        std::vector<std::string> path;
        // A moved folder must be a folder of the same type, not the root, and neither the target
        // nor one of the target's ancestors, so that no folder moves into itself.
        if (!ResolveFolder(folder, &folderType, &path) || folderType != type || path.empty() ||
            StartsWith(targetPath, path))
            return APIERR_BADPARS;
        // No moved folder may lie in another, and the same folder given twice is refused, as each
        // path starts with itself.
        for (const std::vector<std::string>& other : moved)
            if (StartsWith(path, other) || StartsWith(other, path))
                return APIERR_BADPARS;
        std::vector<std::string> destination = targetPath;
        destination.push_back(path.back());
        // The folder lands in the target under its last name. A folder already at that path is
        // refused unless it is the moved folder itself, as when a folder moves to the parent it
        // already has.
        if (destination != path && Index().FindFolder(type, destination) >= 0)
            return APIERR_NAMEALREADYUSED;
        moved.push_back(path);
    }

    std::vector<Attribute>& list = project_.attributes[NameOf(type)];
    for (const std::vector<std::string>& path : moved) {
        // Replaces a path's moved prefix with the target. Moving {"A", "B"} into {"X"}: {"A", "B",
        // "C"} keeps its names from position 1 on and becomes {"X", "B", "C"}, while {"A", "D"}
        // does not start with the moved path and stays.
        const auto rebase = [&](std::vector<std::string>& inner) {
            if (!StartsWith(inner, path))
                return;
            std::vector<std::string> rebased = targetPath;
            rebased.insert(rebased.end(), inner.begin() + static_cast<std::ptrdiff_t>(path.size()) - 1, inner.end());
            inner = std::move(rebased);
        };
        // Folders of other types are left alone; every folder and attribute of this type inside a
        // moved folder moves with it.
        for (AttributeFolder& folder : project_.attributeFolders)
            if (folder.attributeType == NameOf(type))
                rebase(folder.path);
        for (Attribute& attribute : list)
            rebase(attribute.folder);
    }
    // The index knows the folders by their paths and the attributes that lie in each.
    if (!moved.empty())
        indexDirty_ = true;
    // Once folders have moved the index is rebuilt anyway, so the update per attribute is skipped.
    // An attribute named in the call lands directly in the target, even if it lay in a moved
    // folder.
    for (std::size_t position : attributes) {
        if (!indexDirty_)
            index_.MoveAttribute(type, position, list[position].folder, targetPath);
        list[position].folder = targetPath;
    }
    return NoError;
}

bool Host::ResolveFolder(const API_AttributeFolder& folder, AttributeType* type, std::vector<std::string>* path)
{
    // A non-null GUID decides alone: the type comes from the found folder, and the record's type
    // number and path are ignored.
    if (folder.guid != APINULLGuid) {
        const std::ptrdiff_t position = Index().FindFolder(FromRecord(folder.guid));
        if (position < 0)
            return false;
        const AttributeFolder& found = project_.attributeFolders[static_cast<std::size_t>(position)];
        *path = found.path;
        return AttributeTypeFromName(found.attributeType, type);
    }
    // Without a GUID the type number and the path decide; the empty path, the root of the type,
    // always resolves.
    if (!TypeFromRecord(folder.typeID, type))
        return false;
    *path = PathFromRecord(folder.path);
    return path->empty() || Index().FindFolder(*type, *path) >= 0;
}

// ---- Priorities ----

GSErrCode Host::ConvertPriority(const Int32* uiPriority, Int32* elemPriority) const
{
    // User-interface priorities 0 to 999 become odd element priorities: 0 gives 1, 999 gives 1999.
    if (uiPriority == nullptr || elemPriority == nullptr || *uiPriority < 0 || *uiPriority > 999)
        return APIERR_BADPARS;
    *elemPriority = 2 * *uiPriority + 1;
    return NoError;
}

// The way back: an element priority (odd, 1 to 1999) to what the user interface shows.
GSErrCode Host::ConvertElementPriority(const Int32* elemPriority, Int32* uiPriority) const
{
    // Integer halving: 1999 gives 999 and 1 gives 0. Even values in the range are accepted as
    // well, 4 giving 2 just as 5 does.
    if (elemPriority == nullptr || uiPriority == nullptr || *elemPriority < 0 || *elemPriority > 1999)
        return APIERR_BADPARS;
    *uiPriority = *elemPriority / 2;
    return NoError;
}

// ---- Libraries ----

GSErrCode Host::GetLibraries(GS::Array<API_LibraryInfo>* libraries, Int32* embeddedLibraryIndex) const
{
    if (libraries == nullptr)
        return APIERR_BADPARS;
    // The embedded index is the position in the array of the first embedded library, counting the
    // entries the array held before the call; it is -1 when there is none. Libraries are appended
    // to the array.
    Int32 embedded = -1;
    for (const Library& library : project_.libraries) {
        API_LibraryInfo info;
        info.location = IO::Location(library.path.c_str());
        info.name = GS::UniString(fs::path(library.path).filename().string());
        // Only the type text "embedded" gives type 4; every other type gives 1.
        info.libraryType = library.type == "embedded" ? 4 : 1;
        if (info.libraryType == 4 && embedded < 0)
            embedded = static_cast<Int32>(libraries->GetSize());
        libraries->Push(info);
    }
    if (embeddedLibraryIndex != nullptr)
        *embeddedLibraryIndex = embedded;
    return NoError;
}

GSErrCode Host::CopyFilesIntoLibrary(const IO::Location* folder, const GS::Array<IO::Location>* files,
                                     const bool* overwrite)
{
    if (folder == nullptr || files == nullptr || overwrite == nullptr)
        return APIERR_BADPARS;
    // The target must be a directory that lies in one of the project's libraries.
    const std::string target = folder->ToNativePath();
    std::error_code error;
    if (!LiesInALibrary(project_, target) || !fs::is_directory(target, error))
        return APIERR_BADPARS;
    // Every source must be a regular file before the first one is copied.
    for (const IO::Location& file : *files)
        if (!fs::is_regular_file(file.ToNativePath(), error))
            return APIERR_BADPARS;
    for (const IO::Location& file : *files) {
        const fs::path source = file.ToNativePath();
        const fs::path destination = fs::path(target) / source.filename();
        // Without overwrite, a file already there is kept and journaled; with it, the file is
        // replaced. A failed copy answers APIERR_GENERAL and leaves the files copied before it in
        // place.
        if (fs::exists(destination, error) && !*overwrite) {
            host::JournalEvent(host::JournalEntry::Kind::Event, "library file kept", destination.string());
            continue;
        }
        fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
        if (error)
            return APIERR_GENERAL;
        host::JournalEvent(host::JournalEntry::Kind::Event, "library file copied",
                           source.string() + " -> " + destination.string());
    }
    return NoError;
}

GSErrCode Host::RegisterLibraryPart(API_LibPart* libPart)
{
    if (const GSErrCode scope = RequireUndoScope(); scope != NoError)
        return scope;
    if (libPart == nullptr || libPart->location == nullptr)
        return APIERR_BADPARS;
    // The location is normalised first, so the same file reached through another form of its path
    // is found as the same part.
    const std::string path = NormalPath(libPart->location->ToNativePath());
    std::error_code error;
    if (!fs::is_regular_file(path, error) || !LiesInALibrary(project_, path))
        return APIERR_BADPARS;
    // A file already registered answers its part's index, its position from 1, and nothing is
    // added.
    for (std::size_t i = 0; i < project_.libraryParts.size(); ++i) {
        if (project_.libraryParts[i].location == path) {
            libPart->index = static_cast<Int32>(i + 1);
            return NoError;
        }
    }
    // The name comes from the record's name field, else from the file's stem, so /lib/Chair.gsm
    // gives Chair. The part's index is its position from 1, the new size of the list.
    LibraryPart part;
    part.guid = FreshGuid(project_);
    part.name = TextOf(libPart->name, std::size(libPart->name));
    if (part.name.empty())
        part.name = fs::path(path).stem().string();
    part.location = path;
    part.typeID = libPart->typeID;
    project_.libraryParts.push_back(part);
    libPart->index = static_cast<Int32>(project_.libraryParts.size());
    return NoError;
}

std::string NormalPath(const std::string& path)
{
    std::error_code error;
    // Relative paths become absolute against the current folder; if that fails, the path is
    // normalised as given.
    const fs::path absolute = fs::absolute(path, error);
    std::string normal = (error ? fs::path(path) : absolute).lexically_normal().string();
    // lexically_normal leaves a trailing slash, which is stripped here, though a lone / stays:
    // with /w as the current folder, lib/./x/ becomes /w/lib/x.
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

}  // namespace hostsim
