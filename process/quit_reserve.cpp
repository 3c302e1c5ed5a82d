#include "process/quit_reserve.h"

#include <cstdlib>

#include "platform/reserve.h"

namespace {

// Enough for the save's names and streams and a recovery copy, many times
// over. Taken from the system in one piece, so that it goes back to it when
// freed, where anything else may use it.
constexpr std::size_t kReservedMemory = 16u << 20;
// What the message box's toolkit takes to start, with room to spare.
constexpr std::size_t kMessageBoxMemory = 64u << 20;

void* reservedMemory = nullptr;

}  // namespace

void setAsideForQuit()
{
    reservedMemory = std::malloc(kReservedMemory);
    sys::setAsideDescriptors();
}

void releaseForQuit()
{
    std::free(reservedMemory);
    reservedMemory = nullptr;
    sys::releaseDescriptors();
}

bool roomForMessageBox()
{
    void* const room = std::malloc(kMessageBoxMemory);
    std::free(room);
    return room != nullptr && sys::descriptorsFreeForMessageBox();
}
