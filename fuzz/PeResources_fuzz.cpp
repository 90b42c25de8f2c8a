// Feeds arbitrary bytes to the resource-library reader as if they were
// brinmor.dll. Every byte of a resource it gives back is read, so a view that
// strays outside the input shows up under AddressSanitizer.
#include "platform/PeResources.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> image(data, size);
    unsigned sum = 0;
    for (std::uint32_t id : {1u, 2u, 12u}) {
        if (const auto found = platform::FindPeResource(image, platform::kRtRcData, id)) {
            for (std::uint8_t byte : *found)
                sum += byte;
        }
    }
    if (const auto other = platform::FindPeResource(image, 300, 7))
        sum += other->size();
    // Stored where the optimiser must keep it, so the bytes are really read.
    static volatile unsigned sink;
    sink = sum;
    (void)sink;
    return 0;
}
