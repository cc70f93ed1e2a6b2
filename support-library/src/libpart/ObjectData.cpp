/*
 * Builds an object's settings holder from an element and a shared parameter holder, or by taking
 * over a settings record's parameter handle.
 */
#include "libpart/ObjectData.hpp"

#include <utility>

UL_AddParT::~UL_AddParT()
{
    ACAPI_DisposeAddParHdl(&handle);
}

ObjectData::ObjectData(API_Element objectElement, std::shared_ptr<UL_AddParT> sharedParameters)
    : element(objectElement), parameters(std::move(sharedParameters))
{
}

ObjectData::ObjectData(API_ObjectSettingsPars& settings)
    : element(settings.element), parameters(std::make_shared<UL_AddParT>(settings.addPars))
{
    settings.addPars = nullptr;
}
