// Feeds arbitrary bytes to the update checker's reading of the service's answer, as the add-on's
// own version 1.0.2 would judge it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Updater.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string answer(reinterpret_cast<const char*>(data), size);
    ulbar::Updater::ReadAnswer(answer, 1, 0, 2);
    return 0;
}
