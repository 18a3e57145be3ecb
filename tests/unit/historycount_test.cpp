#include "core/history/historyw.h"

#include <gtest/gtest.h>

// The count under a history list names the changes, and the lines when some change
// lists several fields.
TEST(HistoryCount, NamesTheChangesAndTheLinesWhenTheyDiffer)
{
    const struct {
        int changes, lines;
        const char* want;
    } cases[] = {
        {0, 0, "0 changes"},
        {1, 1, "1 change"},
        {1, 3, "1 change (3 lines)"},
        {10, 10, "10 changes"},
        {10, 25, "10 changes (25 lines)"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::changeCount(c.changes, c.lines), QString::fromLatin1(c.want)) << c.want;
}
