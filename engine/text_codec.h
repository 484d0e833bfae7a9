#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vandrel {

// The pair of conversions between wide (UTF-16) text and the 8-bit text the engine
// stores. The caller chooses it: the Windows program converts with the thread's ANSI
// code page, the command line with UTF-8. One and the same pair must serve intake,
// the duplicate report and the output.
struct TextCodec {
    std::function<std::string(std::u16string_view)> narrow;
    std::function<std::u16string(std::string_view)> widen;
};

}  // namespace vandrel
