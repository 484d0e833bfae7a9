#pragma once

#include <windows.h>

// Where the minimised window draws its icon: centred in the client area, with the
// half-pixel rounded up and the division truncating toward zero, so that a client
// narrower than the icon gives -15 rather than -16 for a 32-pixel icon in no space.
constexpr POINT MinimisedIconOrigin(const RECT& client, int iconWidth, int iconHeight) {
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;
    return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}
