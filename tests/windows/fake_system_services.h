#pragma once

#include <cstdint>
#include <optional>

// Test control over the system services the dialog's commands use (see
// system_services.h). By default all behave as the system does.
namespace vandrel::testing {

// While set, every tick count read returns `ticks`.
void FixTickCount(std::optional<std::uint32_t> ticks);

// While true, every global memory allocation fails, as when memory runs out.
void RefuseGlobalAllocations(bool refuse);

// While true, the clipboard refuses every block handed to it.
void RefuseClipboardData(bool refuse);

}  // namespace vandrel::testing
