#pragma once
// The host's view of its memory manager.
#include "BM/Memory.hpp"

// Handles and pointers allocated and not yet released, for leak checks.
Int32 BMLiveBlockCount();
