// Holds the clipboard open for the given number of seconds (default 5), as another
// program might, so that Vandrel's Copy command meets a clipboard it cannot open.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    HWND window = CreateWindowExW(0, L"STATIC", L"clipboard holder", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, nullptr, nullptr);
    if (window == nullptr || !OpenClipboard(window)) return 1;
    Sleep(static_cast<DWORD>(seconds) * 1000);
    CloseClipboard();
    DestroyWindow(window);
    return 0;
}
