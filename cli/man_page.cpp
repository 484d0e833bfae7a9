/*
 * Builds mdoc text from the option and exit status tables and puts it into a page template.
 * ManPage copies the template, and ReplaceLine swaps each marker line for a block of whole lines
 * from Synopsis, OptionList or ExitStatusList. Flag and Argument word an option for both the
 * synopsis and the option list, so the two agree. Option texts are mdoc already and only have
 * their placeholders filled; exit status sentences are plain words with backquotes and go through
 * Mdoc.
 */
#include "man_page.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <vector>

#include "option_table.h"

namespace vandrel::cli {
namespace {

// An option's names in mdoc: "Fl -seed", "Fl o".
std::string Flag(std::string_view name) { return "Fl " + std::string(name.substr(1)); }

// What an option takes, in mdoc: " Cm text | csv | json", " Ar N", or "".
std::string Argument(const OptionSpec& option) {
    if (!option.choices.empty()) {
        std::string choices = " Cm";
        for (std::size_t i = 0; i < option.choices.size(); ++i) {
            choices.append(i == 0 ? " " : " | ").append(option.choices[i]);
        }
        return choices;
    }
    if (option.argument.empty()) {
        return {};
    }
    // manArgument takes precedence, so --output is shown with Ar output here, while --seed, which
    // has none, keeps its N.
    return " Ar " + std::string(option.manArgument.empty() ? option.argument : option.manArgument);
}

// `form` points to the member that tells an option's part in this form, draw or standings. The
// table is gone through once per kind, so the option that chooses the form leads, required ones
// follow and optional ones come last, in table order within a kind. For standings the lines start
// with .Fl -standings and .Fl -avoid Ar earlier ...
std::string SynopsisForm(InForm OptionSpec::*form) {
    std::string text = ".Nm\n";
    for (const InForm wanted : {InForm::kChooses, InForm::kRequired, InForm::kOptional}) {
        for (const OptionSpec& option : OptionTable()) {
            if (option.*form != wanted) {
                continue;
            }
            text += wanted == InForm::kOptional ? ".Op " : ".";
            text += Flag(ShortestName(option)) + Argument(option);
            text += option.repeatable ? " ...\n" : "\n";
        }
    }
    return text + ".Op Ar " + std::string(kFileOperandInManPage) + "\n";
}

// The third form: the options that act alone, ".Fl h | V".
std::string ActingAlone() {
    std::string text = ".Nm\n.Fl";
    bool first = true;
    for (const OptionSpec& option : OptionTable()) {
        if (option.action != ParsedArguments::Action::kRun) {
            text.append(first ? " " : " | ").append(1, option.shortName);
            first = false;
        }
    }
    return text + "\n";
}

std::string Synopsis() {
    return SynopsisForm(&OptionSpec::draw) + SynopsisForm(&OptionSpec::standings) + ActingAlone();
}

std::string OptionList() {
    std::string text = ".Bl -tag -width Ds\n";
    for (const OptionSpec& option : OptionTable()) {
        text += ".It ";
        if (option.shortName != 0) {
            // The comma stands as a word of its own, which mdoc sets as punctuation: .It Fl o Ar
            // output , Fl -output Ar output.
            text += Flag(ShortestName(option)) + Argument(option) + " , ";
        }
        text += Flag(option.name) + Argument(option) + "\n";
        text += FilledIn(option.man, option.defaultValue) + "\n";
    }
    return text + ".El\n";
}

// An option and its value as a macro line's words: "--pair-by score" is
// "Fl -pair-by Cm score".
std::string QuotedOption(std::string_view quoted) {
    std::string macro = "Fl";
    for (std::size_t at = 0; at < quoted.size();) {
        const std::size_t end = std::min(quoted.find(' ', at), quoted.size());
        const std::string_view word = quoted.substr(at, end - at);
        macro.append(at == 0 ? " " : " Cm ").append(at == 0 ? word.substr(1) : word);
        at = end + 1;
    }
    return macro;
}

// Words with options in backquotes as mdoc lines: "or an `--avoid` file." becomes "or an",
// ".Fl -avoid", "file.". Punctuation right after an option ends its macro line, as mdoc
// wants it.
std::string Mdoc(std::string_view words) {
    std::string text;
    const auto addLine = [&text](std::string_view line) {
        while (line.starts_with(' ')) {
            line.remove_prefix(1);
        }
        while (line.ends_with(' ')) {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            text.append(line).append("\n");
        }
    };
    std::size_t at = 0;
    for (std::size_t open = words.find('`'); open != std::string_view::npos;
         open = words.find('`', at)) {
        addLine(words.substr(at, open - at));
        const std::size_t close = words.find('`', open + 1);
        const std::string_view quoted = words.substr(open + 1, close - open - 1);
        std::string macro = QuotedOption(quoted);
        at = close + 1;
        // Everything up to the next space joins the macro line as one word, and the text resumes
        // at that space, which addLine trims.
        const std::size_t punctuationEnd = std::min(words.find(' ', at), words.size());
        if (punctuationEnd > at) {
            macro.append(1, ' ').append(words.substr(at, punctuationEnd - at));
            at = punctuationEnd;
        }
        text.append(1, '.').append(macro).append(1, '\n');
    }
    addLine(words.substr(at));
    return text;
}

std::string ExitStatusList() {
    std::string text = ".Bl -tag -width Ds -compact\n";
    for (const ExitStatusSpec& status : ExitStatusTable()) {
        const std::vector<std::string_view> causes = CausesOf(status);
        std::string sentence(status.man);
        for (std::size_t i = 0; i < causes.size(); ++i) {
            // The test for the first cause comes before the one for the last, so a single cause
            // gets no "or". With an opening sentence S and causes a, b, c the result is S: a, b,
            // or c.
            sentence.append(i == 0                   ? (status.man.empty() ? "" : ": ")
                            : i + 1 == causes.size() ? ", or "
                                                     : ", ");
            sentence.append(causes[i]);
        }
        // Without an opening sentence the first cause begins the sentence and needs the capital.
        // The cast is there because toupper is undefined for negative char values other than EOF.
        if (status.man.empty() && !sentence.empty()) {
            sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
        }
        text += ".It " + std::to_string(status.status) + "\n" + Mdoc(FilledIn(sentence + "."));
    }
    return text + ".El\n";
}

// Replaces the line `marker` of `page` by `lines`; false when there is none.
bool ReplaceLine(std::string& page, std::string_view marker, std::string_view lines) {
    // The line feed is part of the search, so text after the marker on its line prevents a match;
    // the test below asks for a line start as well. Only the first match counts.
    const std::string line = std::string(marker) + "\n";
    const std::size_t at = page.find(line);
    if (at == std::string::npos || (at > 0 && page[at - 1] != '\n')) {
        return false;
    }
    page.replace(at, line.size(), lines);
    return true;
}

}  // namespace

std::optional<std::string> ManPage(std::string_view page, std::string_view version) {
    std::string text(page);
    // The chain stops at the first missing marker, and the half-filled copy is dropped.
    if (!ReplaceLine(text, "@SYNOPSIS@", Synopsis()) ||
        !ReplaceLine(text, "@OPTIONS@", OptionList()) ||
        !ReplaceLine(text, "@EXIT_STATUS@", ExitStatusList())) {
        return std::nullopt;
    }
    const std::string_view mark = "@PROJECT_VERSION@";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.replace(at, mark.size(), version);
    }
    return text;
}

}  // namespace vandrel::cli
