/*
 * Turns a playoffs setup into its JSON object and back, and holds a history to a single setup.
 * Reading checks the members and how they combine before it assigns anything, so a failed read
 * leaves the caller's setup as it was. KeepPlayoffs uses the written form to show both setups when
 * they differ.
 */
#include "io/playoff_setup.h"

#include <cstddef>
#include <string_view>

namespace vandrel::tourney {
namespace {

constexpr std::string_view kSingle = "single";
constexpr std::string_view kDouble = "double";

std::string_view Bool(bool value) { return value ? "true" : "false"; }

// A member that is true, false or absent (false); none when it is anything else.
std::optional<bool> Flag(const Json& member) {
    if (member.Absent()) {
        return false;
    }
    // An empty optional keeps a wrong kind, such as the string "true", apart from a plain false,
    // so the caller can refuse it.
    if (member.kind() != Json::Kind::kBool) {
        return std::nullopt;
    }
    return member.Text() == "true";
}

// A whole JSON number from 2 to 2^31 - 1, digits only.
std::optional<std::size_t> CutSize(const Json& cut) {
    // Anything but a number becomes empty text, which the next test refuses together with signs,
    // fractions, exponents and leading zeros.
    const std::string text =
        cut.Absent() || cut.kind() != Json::Kind::kNumber ? std::string() : cut.Text();
    if (text.empty() || text.size() > 10 || text.front() == '0' ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    std::size_t size = 0;
    for (const char digit : text) {
        size = size * 10 + static_cast<std::size_t>(digit - '0');
    }
    // 2147483647 passes and 2147483648 does not; 1 is refused here, 0 already by its leading zero.
    if (size < 2 || size > 0x7FFFFFFF) {
        return std::nullopt;
    }
    return size;
}

}  // namespace

std::string PlayoffsObject(const playoffs::Setup& setup) {
    const bool single = setup.options.elimination == playoffs::Elimination::kSingle;
    return "{\"cut\": " + std::to_string(setup.cut) + ", \"elimination\": \"" +
           std::string(single ? kSingle : kDouble) +
           "\", \"third_place\": " + std::string(Bool(setup.options.thirdPlace)) +
           ", \"single_grand_final\": " + std::string(Bool(setup.options.singleGrandFinal)) + "}";
}

std::string ReadPlayoffsObject(const Json& object, playoffs::Setup& setup) {
    const std::string wrong =
        "expected \"playoffs\" as {\"cut\": a number from 2, \"elimination\": \"single\" or "
        "\"double\", \"third_place\", \"single_grand_final\": true or false}";
    if (object.kind() != Json::Kind::kObject) {
        return wrong;
    }
    const std::optional<std::size_t> cut = CutSize(object.Member("cut"));
    const Json elimination = object.Member("elimination");
    // An absent elimination means single. One of the wrong kind gets that word too, so the test
    // below must look at the kind again to refuse it.
    const std::string word = !elimination.Absent() && elimination.kind() == Json::Kind::kString
                                 ? elimination.Text()
                                 : std::string(kSingle);
    const std::optional<bool> thirdPlace = Flag(object.Member("third_place"));
    const std::optional<bool> singleGrandFinal = Flag(object.Member("single_grand_final"));
    if (!cut || (word != kSingle && word != kDouble) || !thirdPlace || !singleGrandFinal ||
        (!elimination.Absent() && elimination.kind() != Json::Kind::kString)) {
        return wrong;
    }
    const bool single = word == kSingle;
    // Each flag belongs to one kind of elimination. Absent flags count as false, so {"cut": 8}
    // alone passes as single elimination.
    if ((*thirdPlace && !single) || (*singleGrandFinal && single)) {
        return "expected \"third_place\" only with single elimination, \"single_grand_final\" "
               "only with double";
    }
    setup = {*cut,
             {single ? playoffs::Elimination::kSingle : playoffs::Elimination::kDouble, *thirdPlace,
              *singleGrandFinal}};
    return {};
}

std::string KeepPlayoffs(const std::optional<playoffs::Setup>& read, History& history) {
    // A round without a setup neither sets the history's playoffs nor contradicts them.
    if (!read.has_value()) {
        return {};
    }
    // The first setup given binds the later ones: an equal one passes, and a different one leaves
    // the history's unchanged.
    if (history.playoffs.has_value() && *history.playoffs != *read) {
        return "its playoffs (" + PlayoffsObject(*read) + ") are not those of the rounds read " +
               "before it (" + PlayoffsObject(*history.playoffs) + ")";
    }
    history.playoffs = read;
    return {};
}

}  // namespace vandrel::tourney
