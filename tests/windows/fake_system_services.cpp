/*
 * Passes three Win32 services, the tick count, GlobalAlloc and SetClipboardData, through to the
 * system until a test sets the matching switch. The switches are process-wide atomics: any thread
 * may flip them, and a setting lasts until it is changed again.
 */
#include "fake_system_services.h"

#include <atomic>

#include "system_services.h"

namespace {

std::atomic<bool> g_tickFixed{false};
std::atomic<std::uint32_t> g_fixedTicks{0};
std::atomic<bool> g_refuseAllocations{false};
std::atomic<bool> g_refuseClipboardData{false};

}  // namespace

namespace vandrel::testing {

void FixTickCount(std::optional<std::uint32_t> ticks) {
    g_fixedTicks = ticks.value_or(0);
    g_tickFixed = ticks.has_value();
}

void RefuseGlobalAllocations(bool refuse) { g_refuseAllocations = refuse; }

void RefuseClipboardData(bool refuse) { g_refuseClipboardData = refuse; }

}  // namespace vandrel::testing

std::uint32_t ReadTickCount() { return g_tickFixed ? g_fixedTicks.load() : GetTickCount(); }

HGLOBAL AllocateGlobal(UINT flags, SIZE_T bytes) {
    if (g_refuseAllocations) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return GlobalAlloc(flags, bytes);
}

// A refused block was never handed over, so it still belongs to the caller.
HANDLE HandToClipboard(UINT format, HANDLE block) {
    if (g_refuseClipboardData) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return SetClipboardData(format, block);
}
