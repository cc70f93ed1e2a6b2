#pragma once
// The host's view of its memory manager.
#include "BM/Memory.hpp"

// Handles and pointers allocated and not yet released, for leak checks.
Int32 BMLiveBlockCount();

// IO::Location objects alive, for checks that what the host hands out is deleted.
Int32 IOLiveLocationCount();
