/*
 * Builds the command line's messages, each as a new string that owns its text, so the views passed
 * in need to live only until the call returns. Option names, rejected values and the two names in
 * MoreThanOneFile are quoted here; sources and targets go in exactly as given, since they arrive
 * quoted or as "standard input". Messages about a line of the players share one wording for the
 * line and one for the byte.
 */
#include "messages_cli.h"

#include "messages.h"

namespace vandrel::tourney::messages::command_line {
namespace {

// The two extra bytes reserved are for the quotes. Nothing is escaped: a quote inside the text
// stays as it is, and an empty text gives ''.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

// Starts with a space, so callers append it straight after a word.
std::string AtByte(std::size_t byte) { return " at byte " + std::to_string(byte); }

std::string OfLine(std::string_view source, std::size_t line) {
    return "line " + std::to_string(line) + " of " + std::string(source);
}

}  // namespace

std::string UnknownOption(std::string_view argument) {
    return "unknown option " + Quoted(argument);
}

std::string NeedsValue(std::string_view option) {
    return "option " + Quoted(option) + " needs a value";
}

std::string NeedsFileName(std::string_view option) {
    return "option " + Quoted(option) + " needs a file name";
}

std::string GivenTwice(std::string_view option) {
    return "option " + Quoted(option) + " given more than once";
}

std::string InvalidValue(std::string_view noun, std::string_view value, std::string_view expected) {
    return "invalid " + std::string(noun) + " " + Quoted(value) + ": expected " +
           std::string(expected);
}

// Takes bare names, unlike SameFileTwice and OutputIsAnInput, whose names must come already quoted
// or they would show without quotes.
std::string MoreThanOneFile(std::string_view first, std::string_view second) {
    return "more than one FILE given (" + Quoted(first) + " and " + Quoted(second) + ")";
}

std::string CannotRead(std::string_view source, std::string_view reason) {
    return "cannot read " + std::string(source) + ": " + std::string(reason);
}

std::string CannotWrite(std::string_view target, std::string_view reason) {
    return "cannot write " + std::string(target) + ": " + std::string(reason);
}

std::string CannotWriteStandardOutput(std::string_view reason) {
    return "cannot write to standard output: " + std::string(reason);
}

std::string SameFileTwice(std::string_view first, std::string_view second) {
    return "--avoid names the same file twice (" + std::string(first) + " and " +
           std::string(second) + "): each earlier round counts once";
}

std::string OutputIsAnInput(std::string_view output, std::string_view input) {
    return "-o names a file that is read too (" + std::string(output) + " and " +
           std::string(input) + "): writing it would lose what it holds";
}

std::string NoEarlierPairings(std::string_view source, std::string_view why) {
    return std::string(source) + " does not hold earlier pairings: " + std::string(why);
}

std::string NulByte(std::string_view source, std::size_t line, std::size_t byte) {
    return OfLine(source, line) + " holds a NUL byte" + AtByte(byte);
}

std::string NotUtf8(std::string_view source, std::size_t line, std::string_view fault,
                    std::size_t byte) {
    return OfLine(source, line) + " is not valid UTF-8: " + std::string(fault) + AtByte(byte);
}

// The position stands before the colon here, because the text of kLoneCr closes the message.
std::string LoneCr(std::string_view source, std::size_t line, std::size_t byte) {
    return OfLine(source, line) + AtByte(byte) + ": " + std::string(kLoneCr);
}

std::string ReadingFromKeyboard(std::string_view endKeys) {
    return "reading players from the keyboard; end with " + std::string(endKeys);
}

std::string SeedLine(std::uint32_t seed) { return "seed: " + std::to_string(seed); }

std::string VersionLine(std::string_view version) {
    return std::string(kProgram) + " " + std::string(version);
}

}  // namespace vandrel::tourney::messages::command_line
