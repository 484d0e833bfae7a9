/*
 * Converts text between UTF-16 and the thread's ANSI code page by calling the system converter
 * twice: first with no buffer, to learn the size, then to fill a string of exactly that size.
 */
#include "ansi_codec.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace {

// The converter takes its lengths as int, so a longer text throws here instead of being cut or
// turned negative by the cast.
int CheckedLength(std::size_t length) {
    if (length > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("text too long to convert");
    }
    return static_cast<int>(length);
}

}  // namespace

std::string NarrowToAnsi(std::u16string_view wide) {
    // The converter treats a source length of zero as an error.
    if (wide.empty()) return {};
    const auto* source = reinterpret_cast<const wchar_t*>(wide.data());
    const int sourceLength = CheckedLength(wide.size());
    const int size =
        WideCharToMultiByte(CP_THREAD_ACP, 0, source, sourceLength, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_THREAD_ACP, 0, source, sourceLength, narrow.data(), size, nullptr,
                        nullptr);
    return narrow;
}

std::u16string WidenFromAnsi(std::string_view narrow) {
    if (narrow.empty()) return {};
    const int sourceLength = CheckedLength(narrow.size());
    const int size = MultiByteToWideChar(CP_THREAD_ACP, 0, narrow.data(), sourceLength, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(size), u'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, narrow.data(), sourceLength,
                        reinterpret_cast<wchar_t*>(wide.data()), size);
    return wide;
}
