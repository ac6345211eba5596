#pragma once
// What opening or saving the model had to say, on the console.

#include "model/model_file.h"
#include "machine/console.h"

namespace tervok {

// Prints the line, then the reason, each as a line of its own.
inline void printMessage(Console& console, const ModelMessage& message) {
    if (message.line[0] != '\0') {
        console.print(message.line);
    }
    if (message.reason[0] != '\0') {
        console.print(message.reason);
    }
}

} // namespace tervok
