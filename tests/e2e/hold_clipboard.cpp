// Holds the clipboard open, as another program might, so that Vandrel's Copy command
// meets a clipboard it cannot open. Prints "holding the clipboard" once it has it and
// lets go when its standard input closes; exits 1 if it could not open the clipboard.
#include <windows.h>

#include <cstdio>

int main() {
    HWND window = CreateWindowExW(0, L"STATIC", L"clipboard holder", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, nullptr, nullptr);
    if (window == nullptr || !OpenClipboard(window)) return 1;
    std::puts("holding the clipboard");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    const bool closed = CloseClipboard() != FALSE;
    DestroyWindow(window);
    return closed ? 0 : 1;
}
