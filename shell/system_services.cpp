/*
 * Forwards each call straight to Windows and hands back its result unchanged.
 */
#include "system_services.h"

std::uint32_t ReadTickCount() { return GetTickCount(); }

HGLOBAL AllocateGlobal(UINT flags, SIZE_T bytes) { return GlobalAlloc(flags, bytes); }

HANDLE HandToClipboard(UINT format, HANDLE block) { return SetClipboardData(format, block); }
