#pragma once

#include <string>

// The text of the last generation that got past the duplicate check: what the output
// box was filled with and what "Copy to clipboard" puts on the clipboard.
const std::string& StoredPairingText();
