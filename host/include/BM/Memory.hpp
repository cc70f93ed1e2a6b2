#pragma once
// Host memory: handles (a pointer to a movable block) and pointers with a known size.
#include "GS/Types.hpp"

constexpr GSFlags ALLCLEAR = 2;  // zero the new block

GSHandle BMAllocateHandle(GSSize size, GSFlags flags, Int32 reserved);
void BMKillHandle(GSHandle* handle);
GSSize BMGetHandleSize(GSConstHandle handle);
GSErrCode BMReallocHandle(GSHandle handle, GSSize newSize, GSFlags flags, Int32 reserved);
GSPtr BMAllocatePtr(GSSize size, GSFlags flags, Int32 reserved);
void BMKillPtr(GSPtr* pointer);
GSSize BMGetPtrSize(GSConstPtr pointer);

void* GS_malloc(std::size_t size);
void GS_free(void* pointer);
