/*
 * Provides the host memory manager's handles and pointers on top of malloc: every block has a
 * header recording its size, a handle is a separately malloc'd cell pointing at such a block, and
 * a counter of live blocks is read by BMLiveBlockCount. Each allocation first asks the fault hook
 * about its operation, so a planned fault fails it just as a real shortage would.
 */
#include "HostMemory.hpp"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "FaultHook.hpp"
#include "GS/Array.hpp"

// Every block carries its size in a header in front of the caller's bytes.

namespace {

// Aligned to max_align_t so the bytes right after it are aligned for any type.
struct alignas(std::max_align_t) BlockHeader {
    GSSize size;
};

std::atomic<Int32> liveBlocks{0};

char* AllocateBlock(GSSize size, GSFlags flags, host::Operation operation)
{
    // Negative sizes and injected faults fail before malloc; size 0 still gets a block with its
    // header.
    if (size < 0 || host::InjectedFault(operation) != 0)
        return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + static_cast<std::size_t>(size)));
    if (header == nullptr)
        return nullptr;
    header->size = size;
    char* bytes = reinterpret_cast<char*>(header + 1);
    if ((flags & ALLCLEAR) != 0)
        std::memset(bytes, 0, static_cast<std::size_t>(size));
    ++liveBlocks;
    return bytes;
}

BlockHeader* HeaderOf(const char* bytes)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(bytes)) - 1;
}

void FreeBlock(char* bytes)
{
    if (bytes == nullptr)
        return;
    std::free(HeaderOf(bytes));
    --liveBlocks;
}

}  // namespace

GSHandle BMAllocateHandle(GSSize size, GSFlags flags, Int32 /*reserved*/)
{
    // The handle cell is freed again when its block cannot be made, so a failed call leaks
    // nothing.
    auto* handle = static_cast<char**>(std::malloc(sizeof(char*)));
    if (handle == nullptr)
        return nullptr;
    *handle = AllocateBlock(size, flags, host::Operation::AllocateHandle);
    if (*handle == nullptr) {
        std::free(handle);
        return nullptr;
    }
    return handle;
}

void BMKillHandle(GSHandle* handle)
{
    if (handle == nullptr || *handle == nullptr)
        return;
    FreeBlock(**handle);
    std::free(*handle);
    *handle = nullptr;
}

GSSize BMGetHandleSize(GSConstHandle handle)
{
    return handle == nullptr || *handle == nullptr ? 0 : HeaderOf(*handle)->size;
}

GSErrCode BMReallocHandle(GSHandle handle, GSSize newSize, GSFlags flags, Int32 /*reserved*/)
{
    if (handle == nullptr || *handle == nullptr || newSize < 0)
        return static_cast<GSErrCode>(0x80030001);
    // A new block is made before the old one is touched, so on failure the handle still holds its
    // old bytes.
    char* bigger = AllocateBlock(newSize, flags, host::Operation::ReallocHandle);
    if (bigger == nullptr)
        return static_cast<GSErrCode>(0x80030002);
    const GSSize oldSize = HeaderOf(*handle)->size;
    // Copies the smaller of the two sizes: growing 8 to 16 copies 8 bytes, shrinking 16 to 8
    // copies 8.
    std::memcpy(bigger, *handle, static_cast<std::size_t>(oldSize < newSize ? oldSize : newSize));
    FreeBlock(*handle);
    *handle = bigger;
    return 0;
}

GSPtr BMAllocatePtr(GSSize size, GSFlags flags, Int32 /*reserved*/)
{
    return AllocateBlock(size, flags, host::Operation::AllocatePtr);
}

void BMKillPtr(GSPtr* pointer)
{
    if (pointer == nullptr)
        return;
    FreeBlock(*pointer);
    *pointer = nullptr;
}

GSSize BMGetPtrSize(GSConstPtr pointer)
{
    return pointer == nullptr ? 0 : HeaderOf(pointer)->size;
}

// Plain malloc without a header or count, so its pointers go to GS_free, not BMKillPtr.
void* GS_malloc(std::size_t size)
{
    if (host::InjectedFault(host::Operation::Malloc) != 0)
        return nullptr;
    return std::malloc(size);
}

void GS_free(void* pointer)
{
    std::free(pointer);
}

Int32 BMLiveBlockCount()
{
    return liveBlocks.load();
}

// False when a fault is planned for array capacity changes, letting array growth fail on demand.
bool GS::Internal::MayReserve()
{
    return host::InjectedFault(host::Operation::ArraySetCapacity) == 0;
}
