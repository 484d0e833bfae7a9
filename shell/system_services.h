#pragma once

#include <windows.h>

#include <cstdint>

// The few system services whose results the dialog's commands depend on and that
// tests must control: the tick count that seeds a draw, the allocation of the
// clipboard's memory block and the clipboard's taking of it. The program links
// system_services.cpp, which calls Windows; the tests link their own definitions instead.
std::uint32_t ReadTickCount();
HGLOBAL AllocateGlobal(UINT flags, SIZE_T bytes);
// SetClipboardData: the clipboard, open and owned by the caller, takes `block` as its
// data in `format`. Returns null when it refuses the block, which then stays the caller's.
HANDLE HandToClipboard(UINT format, HANDLE block);
