#pragma once

#include <windows.h>

#include <cstdint>

// The few system services whose results the dialog's commands depend on and that
// tests must control: the tick count that seeds a draw and the allocation of the
// clipboard's memory block. The program links system_services.cpp, which calls
// Windows; the tests link their own definitions instead.
std::uint32_t ReadTickCount();
HGLOBAL AllocateGlobal(UINT flags, SIZE_T bytes);
