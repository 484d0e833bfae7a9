#include <windows.h>

#include "framework/app.h"

// The program's entry: the application object already exists.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunApplication(); }
