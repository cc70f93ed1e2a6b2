// The object tool's defaults, the library parts' parameters, the toolbox and the object settings
// dialog, as far as an add-on reaches them: the dialog answers what a test scripted.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "BM/Memory.hpp"
#include "Simulator.hpp"

namespace hostsim {

namespace {

// The whole record is zeroed before it is filled, so unset fields and the rest of the name are
// zero. strncpy stops one short of the buffer, so a name that is too long is cut and still ends in
// a zero.
API_AddParType Parameter(const char* name, double value)
{
    API_AddParType parameter{};
    std::memset(static_cast<void*>(&parameter), 0, sizeof parameter);
    std::strncpy(parameter.name, name, sizeof parameter.name - 1);
    parameter.value = value;
    return parameter;
}

// What every library part has.
std::vector<API_AddParType> PartParameters()
{
    // A comes first, then B. GetLibraryPartParameters reports this list's length as addParNum.
    return {Parameter("A", Host::PartSizeA), Parameter("B", Host::PartSizeB)};
}

// A unique identifier without braces, in upper case.
std::string IdentifierKey(std::string text)
{
    // Only a matching pair of braces is stripped: "{ab}" gives "AB", while "{ab" keeps its brace
    // and gives "{AB". SearchLibraryPart passes both sides through here, so case and braces never
    // decide a match.
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, text.size() - 2);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// Frees each handle that Release has not already freed, so handles a caller never disposed are
// freed when the set goes.
ParameterHandles::~ParameterHandles()
{
    for (API_AddParType** handle : live_) {
        GSHandle block = reinterpret_cast<GSHandle>(handle);
        BMKillHandle(&block);
    }
}

// One block is sized for the whole list and the records are copied in. An empty list still gets a
// zero-sized block and a handle. The handle is remembered in live_, so that IsLive, Read and
// Release accept it later.
API_AddParType** ParameterHandles::Make(const std::vector<API_AddParType>& parameters)
{
    GSHandle block = BMAllocateHandle(static_cast<GSSize>(parameters.size() * sizeof(API_AddParType)), 0, 0);
    if (!parameters.empty())
        std::memcpy(*block, parameters.data(), parameters.size() * sizeof(API_AddParType));
    API_AddParType** handle = reinterpret_cast<API_AddParType**>(block);
    live_.insert(handle);
    return handle;
}

// Only handles this set made and has not released are read; any other answers an empty list. The
// count is the block size divided by the record size, so a block resized by its holder is read at
// its new length, rounded down.
std::vector<API_AddParType> ParameterHandles::Read(API_AddParType** handle) const
{
    if (!IsLive(handle))
        return {};
    const std::size_t count =
        static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(API_AddParType);
    return std::vector<API_AddParType>(*handle, *handle + count);
}

void ParameterHandles::Release(API_AddParType** handle)
{
    // A handle that is not in live_, because it was never made here or was already released, is
    // left alone, so releasing it twice frees it once.
    if (live_.erase(handle) == 0)
        return;
    GSHandle block = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&block);
}

API_Element Host::InitialObjectDefaults()
{
    // The tool's defaults start from this: zeroed, typed as an object, with both ratios at 1.
    API_Element defaults{};
    std::memset(static_cast<void*>(&defaults), 0, sizeof defaults);
    defaults.header.typeID = API_ObjectID;
    defaults.object.xRatio = 1.0;
    defaults.object.yRatio = 1.0;
    return defaults;
}

GSErrCode Host::GetElementDefaults(API_Element* element, API_ElementMemo* memo)
{
    // Only the object tool's defaults are modelled; any other element type is refused.
    if (element == nullptr || element->header.typeID != API_ObjectID)
        return APIERR_BADPARS;
    *element = objectDefaults_;
    if (memo != nullptr)
        memo->params = parameterHandles_.Make(objectDefaultParameters_);
    return NoError;
}

GSErrCode Host::ChangeElementDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask)
{
    if (element == nullptr || element->header.typeID != API_ObjectID)
        return APIERR_BADPARS;
    // A parameter handle this host did not make is refused before anything changes, so a refused
    // call leaves the defaults as they were.
    if (memo != nullptr && memo->params != nullptr && !parameterHandles_.IsLive(memo->params))
        return APIERR_BADPARS;
    // Byte by byte: a marked field has every byte of it marked.
    unsigned char* target = reinterpret_cast<unsigned char*>(&objectDefaults_);
    const unsigned char* source = reinterpret_cast<const unsigned char*>(element);
    const unsigned char* marks = reinterpret_cast<const unsigned char*>(mask);
    // With no mask every byte is copied; with a mask, only the bytes whose mask byte is nonzero.
    for (std::size_t i = 0; i < sizeof(API_Element); ++i)
        if (marks == nullptr || marks[i] != 0)
            target[i] = source[i];
    // The type is forced back after the copy, so neither the element nor the mask can change what
    // the defaults are for.
    objectDefaults_.header.typeID = API_ObjectID;
    if (memo != nullptr && memo->params != nullptr)
        objectDefaultParameters_ = parameterHandles_.Read(memo->params);
    return NoError;
}

GSErrCode Host::SearchLibraryPart(API_LibPart* libPart) const
{
    if (libPart == nullptr)
        return APIERR_BADPARS;
    // strnlen stops at the field's size, so an identifier that fills the field without a
    // terminating zero is still read.
    const std::string uniqueId(libPart->uniqueId, strnlen(libPart->uniqueId, sizeof libPart->uniqueId));
    if (uniqueId.empty())
        return APIERR_NOTSUPPORTED;
    const std::string key = IdentifierKey(uniqueId);
    for (std::size_t i = 0; i < project_.libraryParts.size(); ++i) {
        if (IdentifierKey(project_.libraryParts[i].guid.ToUniString().ToUtf8()) != key)
            continue;
        // Indexes are one-based: the first part in the project answers 1, which is the range
        // GetLibraryPartParameters and OpenObjectSettings accept.
        libPart->index = static_cast<Int32>(i + 1);
        libPart->typeID = project_.libraryParts[i].typeID;
        return NoError;
    }
    return APIERR_BADNAME;
}

GSErrCode Host::GetLibraryPartParameters(Int32 libInd, double* a, double* b, Int32* addParNum,
                                         API_AddParType*** addPars)
{
    if (a == nullptr || b == nullptr || addParNum == nullptr || addPars == nullptr)
        return APIERR_BADPARS;
    // Index 0 and any index past the last part are refused.
    if (libInd < 1 || static_cast<std::size_t>(libInd) > project_.libraryParts.size())
        return APIERR_BADINDEX;
    const std::vector<API_AddParType> parameters = PartParameters();
    *a = PartSizeA;
    *b = PartSizeB;
    *addParNum = static_cast<Int32>(parameters.size());
    *addPars = parameterHandles_.Make(parameters);
    return NoError;
}

GSErrCode Host::DisposeParameterHandle(API_AddParType*** addPars)
{
    // Disposing of nothing is not an error, and nothing changes.
    if (addPars == nullptr || *addPars == nullptr)
        return NoError;
    // An unknown handle is refused, and the caller's pointer is left as it was.
    if (!parameterHandles_.IsLive(*addPars))
        return APIERR_BADPARS;
    parameterHandles_.Release(*addPars);
    *addPars = nullptr;
    return NoError;
}

GSErrCode Host::GetToolBoxMode(API_ToolBoxItem* item) const
{
    if (item == nullptr)
        return APIERR_BADPARS;
    *item = toolBoxMode_;
    return NoError;
}

GSErrCode Host::SetToolBoxMode(const API_ToolBoxItem* item)
{
    if (item == nullptr)
        return APIERR_BADPARS;
    toolBoxMode_ = *item;
    return NoError;
}

GSErrCode Host::OpenObjectSettings(API_ObjectSettingsPars* pars)
{
    if (pars == nullptr)
        return APIERR_BADPARS;
    // Each opening is recorded before an answer is taken, so a test also sees the openings that
    // were cancelled.
    ObjectSettingsOpening opening;
    opening.type = pars->element.header.typeID;
    opening.text.assign(pars->text, strnlen(pars->text, sizeof pars->text));
    objectSettingsOpenings_.push_back(opening);

    ObjectSettingsAnswer answer;
    // Scripted answers are used in order, one per opening. Once none are left, the
    // default-constructed answer applies.
    if (!objectSettingsAnswers_.empty()) {
        answer = objectSettingsAnswers_.front();
        objectSettingsAnswers_.pop_front();
    }
    // A cancel may still hand back the default parameters when the script asks for it. The caller
    // then gets a handle it must dispose of, even though the call fails.
    if (!answer.confirm) {
        if (answer.leaveParameters)
            pars->addPars = parameterHandles_.Make(objectDefaultParameters_);
        return APIERR_CANCEL;
    }
    // An answer with libInd 0 keeps the defaults' part. For example, answer 0 with defaults at 2
    // gives 2, while answer 3 gives 3.
    const Int32 libInd = answer.libInd != 0 ? answer.libInd : objectDefaults_.object.libInd;
    const bool known = libInd >= 1 && static_cast<std::size_t>(libInd) <= project_.libraryParts.size();
    pars->element = objectDefaults_;
    // The element is the stored defaults, but it keeps the element type the dialog was opened
    // with.
    pars->element.header.typeID = opening.type;
    pars->element.object.libInd = libInd;
    // A part inside the project answers the part parameters A and B. An index outside it falls
    // back to the stored default parameters.
    pars->addPars = parameterHandles_.Make(known ? PartParameters() : objectDefaultParameters_);
    return NoError;
}

}  // namespace hostsim
