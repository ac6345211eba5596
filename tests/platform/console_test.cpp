// The key wait never waits where standard input is not a terminal.

#include "platform/system/console.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace tervok {
namespace {

TEST(WaitForConsoleKey, ReturnsAtOnceWithoutReadingWhenInputIsNotATerminal) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "k", 1), 1);
    const int savedInput = ::dup(STDIN_FILENO);
    ASSERT_GE(savedInput, 0);
    ASSERT_EQ(::dup2(ends[0], STDIN_FILENO), STDIN_FILENO);

    waitForConsoleKey();
    // The key is still there: nothing was read.
    char key = 0;
    const ssize_t got = ::read(STDIN_FILENO, &key, 1);

    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(key, 'k');
}

} // namespace
} // namespace tervok
