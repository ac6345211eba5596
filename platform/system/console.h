#pragma once
// The text console: messages to standard output and the key wait.

namespace tervok {

// Writes the text as it stands to standard output and flushes it.
void printToConsole(const char* text);
// Reads one key from the terminal without echo and without Enter; where
// standard input is not a terminal it returns at once, so scripts never hang.
void waitForConsoleKey();

} // namespace tervok
