/*
 * Builds the text of --help, the one-line synopses and the exit-status paragraph from the option
 * and exit-status tables, plus two fixed paragraphs. HelpText puts the parts together: Usage wraps
 * the items that SynopsisItems makes for each form, OptionWords lays out one option, and Wrapped
 * also breaks the exit-status paragraph into lines. SynopsisForms takes its items from the same
 * SynopsisItems but leaves its lines unwrapped. Nothing here keeps state between calls.
 */
#include "usage.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "messages_cli.h"
#include "option_table.h"

namespace vandrel::cli {
namespace {

constexpr std::size_t kWidth = 80;
// Where an option's words start in the list of options.
constexpr std::size_t kWordsColumn = 20;

constexpr std::string_view kProgram = tourney::messages::command_line::kProgram;

// HelpText inserts this text as it stands, without Wrapped, so its line breaks are set by hand and
// each line has to stay within kWidth.
constexpr std::string_view kAbout =
    "Pairs the players of a two-player tourney, read one per line from FILE, or\n"
    "from standard input when FILE is absent or '-'. The text is UTF-8. A '*' at the\n"
    "end of a name marks a player who cannot host.\n";

constexpr std::string_view kWhereOutputGoes =
    "The pairs go to standard output (or FILE), the host named first; the seed of the\n"
    "draw goes to standard error as 'seed: N', so that '--seed N' repeats the draw\n"
    "(together with the same --avoid files, for a later round).\n";

// `words` without the backquotes that mark options.
std::string Plain(std::string_view words) {
    std::string plain;
    for (const char c : words) {
        if (c != '`') {
            plain += c;
        }
    }
    return plain;
}

// "[--seed N]", "--avoid FILE...", "[--format text|csv|json]".
std::string SynopsisItem(const OptionSpec& option, InForm form) {
    std::string item = ShortestName(option);
    // A list of choices takes the place of the argument's name. The dots of a repeatable option
    // come after the closing bracket, as in "[--avoid FILE]...".
    if (!option.choices.empty()) {
        item += ' ';
        for (std::size_t i = 0; i < option.choices.size(); ++i) {
            item.append(i == 0 ? "" : "|").append(option.choices[i]);
        }
    } else if (!option.argument.empty()) {
        item.append(" ").append(option.argument);
    }
    if (form == InForm::kOptional) {
        item.insert(0, 1, '[').append(1, ']');
    }
    return option.repeatable ? item.append("...") : item;
}

// The items of a form: the required options first, then the optional ones, each in the
// table's order, then FILE.
std::vector<std::string> SynopsisItems(InForm OptionSpec::*form) {
    std::vector<std::string> items;
    // Only kOptional items get brackets; kChooses and kRequired differ in order alone. An option
    // whose value for this form is none of the three is left out.
    for (const InForm wanted : {InForm::kChooses, InForm::kRequired, InForm::kOptional}) {
        for (const OptionSpec& option : OptionTable()) {
            if (option.*form == wanted) {
                items.push_back(SynopsisItem(option, wanted));
            }
        }
    }
    items.push_back(std::string(1, '[').append(kFileOperand).append(1, ']'));
    return items;
}

// `items` after `first`, blank between them, in lines of at most kWidth characters; the
// lines after the first start at the column where the items start.
std::string Wrapped(std::string_view first, const std::vector<std::string>& items) {
    const std::string indent(first.size(), ' ');
    std::string text(first);
    std::size_t lineStart = 0;
    bool lineEmpty = true;
    for (const std::string& item : items) {
        // The 1 is the blank before the item: on a line of 70 characters an item of 9 still fits
        // (70 + 1 + 9 = 80), one of 10 starts a new line. The first item of a line is never moved,
        // so one too long for any line overruns kWidth rather than being split.
        if (!lineEmpty && text.size() - lineStart + 1 + item.size() > kWidth) {
            text += '\n';
            // Taken before the indent is added, so that the indent counts towards the line's
            // width.
            lineStart = text.size();
            text += indent;
            lineEmpty = true;
        }
        text.append(lineEmpty ? "" : " ").append(item);
        lineEmpty = false;
    }
    return text + '\n';
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        // After the last blank find returns npos, which min turns into the end of the text. Blanks
        // in a row give no empty words.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) {
            words.emplace_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return words;
}

std::string Usage() {
    const std::string usage = "Usage: " + std::string(kProgram) + " ";
    // Seven blanks, as wide as "Usage: ", so that the program's name stands in the same column in
    // both forms.
    const std::string again =
        std::string(usage.size() - kProgram.size() - 1, ' ') + std::string(kProgram) + " ";
    return Wrapped(usage, SynopsisItems(&OptionSpec::draw)) +
           Wrapped(again, SynopsisItems(&OptionSpec::standings));
}

// "  --seed N          draw with seed N ...", its lines after the first indented as far.
std::string OptionWords(const OptionSpec& option) {
    std::string names = "  ";
    if (option.shortName != 0) {
        names.append(ShortestName(option)).append(", ");
    }
    names.append(option.name);
    if (!option.argument.empty()) {
        names.append(" ").append(option.argument);
    }
    const std::string indent(kWordsColumn, ' ');
    // Two blanks at least between the names and the words, or the words on a line below.
    std::string text = names.size() + 2 <= kWordsColumn
                           ? names + std::string(kWordsColumn - names.size(), ' ')
                           : names + '\n' + indent;
    // The help is not wrapped here: it breaks only at its own newlines, and each of its lines has
    // kWidth - kWordsColumn = 60 characters to fit in. Names of 10 characters, such as "  --seed
    // N", are padded with 10 blanks; from 19 on the words go below.
    const std::string words = FilledIn(option.help, option.defaultValue);
    for (const char c : words) {
        text += c;
        if (c == '\n') {
            text += indent;
        }
    }
    return text + '\n';
}

}  // namespace

std::string HelpText() {
    std::string help = Usage() + std::string(kAbout) + "\nOptions:\n";
    for (const OptionSpec& option : OptionTable()) {
        help += OptionWords(option);
    }
    help += '\n';
    help += kWhereOutputGoes;
    help += '\n';
    const std::string exits = Plain(ExitStatusParagraph(false));
    // The paragraph is one long line, so it is cut into words for Wrapped; the empty first part
    // leaves its lines without an indent.
    help += Wrapped("", Words(exits));
    return help;
}

std::vector<std::string> SynopsisForms() {
    std::vector<std::string> forms;
    for (InForm OptionSpec::*form : {&OptionSpec::draw, &OptionSpec::standings}) {
        std::string line(kProgram);
        for (const std::string& item : SynopsisItems(form)) {
            line.append(" ").append(item);
        }
        forms.push_back(line);
    }
    return forms;
}

std::string ExitStatusParagraph(bool markdown) {
    std::string text = "Exit status:";
    const std::span<const ExitStatusSpec> statuses = ExitStatusTable();
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        const ExitStatusSpec& status = statuses[i];
        const std::vector<std::string_view> causes = CausesOf(status);
        text.append(" ").append(std::to_string(status.status)).append(" ").append(status.help);
        std::string listed;
        for (std::size_t c = 0; c < causes.size(); ++c) {
            listed.append(c == 0 ? "" : ", ").append(causes[c]);
        }
        if (!causes.empty()) {
            // With the help "failed" and the causes "a" and "b" this gives "failed (a, b)";
            // without a help text the causes stand alone, without parentheses.
            text.append(status.help.empty() ? listed : " (" + listed + ")");
        }
        text.append(i + 1 == statuses.size() ? "." : ";");
    }
    return markdown ? FilledIn(text) : Plain(FilledIn(text));
}

}  // namespace vandrel::cli
