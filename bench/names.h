#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Realistic, distinct player names for the benchmarks: "First Last" from a list of first
// names and surnames made of syllables, about a third of them marked '*' (cannot host).
namespace vandrel::bench {

inline std::vector<std::string> MakeNames(std::size_t count, std::uint32_t seed = 2024) {
    static constexpr std::array<const char*, 64> kFirst = {
        "Anna", "Ben",   "Cleo", "Dan",  "Eve",  "Finn",  "Greta",  "Hal",   "Ines",  "Jonas",
        "Kira", "Lars",  "Mia",  "Noah", "Olga", "Paul",  "Quinn",  "Rosa",  "Sven",  "Tara",
        "Uwe",  "Vera",  "Wim",  "Xena", "Yara", "Zoe",   "Ada",    "Bruno", "Carla", "Dirk",
        "Elif", "Femi",  "Gus",  "Hana", "Ivo",  "Jana",  "Kemal",  "Lea",   "Marek", "Nina",
        "Omar", "Pia",   "Raul", "Sara", "Timo", "Ula",   "Viktor", "Wanda", "Yusuf", "Zeno",
        "Aiko", "Boris", "Chen", "Dora", "Emil", "Fatma", "Goran",  "Hugo",  "Ilse",  "Joao",
        "Kofi", "Lina",  "Mads", "Nils"};
    static constexpr std::array<const char*, 32> kSyllables = {
        "ber", "man", "sen", "ko",  "la",  "ri", "ston", "vik", "del", "mar", "no",
        "ta",  "gen", "hof", "lin", "dra", "wa", "ne",   "so",  "ki",  "tu",  "bel",
        "cor", "fa",  "mi",  "rat", "zen", "ol", "pe",   "gar", "dal", "us"};
    // Surnames of two or three syllables: 32^2 + 32^3 = 33,792; with 64 first names that
    // is 2,162,688 distinct names to choose from.
    const std::size_t surnames = 32 * 32 + 32 * 32 * 32;
    const std::size_t space = kFirst.size() * surnames;
    if (count > space) {
        count = space;
    }
    std::mt19937 random(seed);
    std::vector<std::uint32_t> picks(space);
    for (std::size_t i = 0; i < space; ++i) {
        picks[i] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t i = 0; i < count; ++i) {  // partial Fisher-Yates: the first count
        const std::size_t j = i + random() % (space - i);
        std::swap(picks[i], picks[j]);
    }
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t first = picks[i] / surnames;
        std::size_t last = picks[i] % surnames;
        std::string name = kFirst[first];
        name += ' ';
        std::string surname;
        const std::size_t syllables = last < 32 * 32 ? 2 : 3;
        if (syllables == 3) {
            last -= 32 * 32;
        }
        for (std::size_t k = 0; k < syllables; ++k) {
            surname += kSyllables[last % 32];
            last /= 32;
        }
        surname[0] = static_cast<char>(surname[0] - 'a' + 'A');
        name += surname;
        if (random() % 3 == 0) {
            name += '*';
        }
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace vandrel::bench
