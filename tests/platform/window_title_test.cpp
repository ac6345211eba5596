// The title of the window and of the page: the file's name as the console
// prints it, so that nothing in the name can reorder or hide the rest.

#include <gtest/gtest.h>

#include <string>

#include "platform/pure/window_title.h"

namespace tervok {
namespace {

TEST(WindowTitle, NamesTheFileWithItsControlAndDirectionCharactersEscaped) {
    struct Case {
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {"models/knight.mdl", "tervok - models/knight.mdl"},
        {"ab\xe2\x80\xaelpm.mdl", "tervok - ab\\xE2\\x80\\xAElpm.mdl"}, // U+202E
        {"new\nline.mdl", "tervok - new\\nline.mdl"},
        {"\xc3\xa9t\xc3\xa9.mdl", "tervok - \xc3\xa9t\xc3\xa9.mdl"}, // letters stay
        {"a\\nb.mdl", "tervok - a\\\\nb.mdl"},                            // not a line break
        {"word\xe2\x81\xa0joiner.mdl", "tervok - word\\xE2\\x81\\xA0joiner.mdl"}, // U+2060
        {"tag\xf3\xa0\x81\x81.mdl", "tervok - tag\\xF3\\xA0\\x81\\x81.mdl"},     // U+E0041
        {"line\xe2\x80\xa8sep.mdl", "tervok - line\\xE2\\x80\\xA8sep.mdl"},       // U+2028
    };
    for (const Case& c : cases) {
        WindowTitle title(c.name);
        EXPECT_STREQ(title.text(), c.title) << c.title;
        // The mark and the outcome follow the escaped name.
        title.showUnsaved(true);
        EXPECT_EQ(std::string(title.text()), std::string(c.title) + "*");
    }
}

} // namespace
} // namespace tervok
