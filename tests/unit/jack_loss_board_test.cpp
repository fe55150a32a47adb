#include "platform/devices/jack_loss_board.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tempolan;

namespace {
void Record(void* arg) {
    static_cast<std::vector<int>*>(arg)->push_back(1);
}
}  // namespace

// Every report counts, with or without a listener; a listener hears its own client's report
// until it is forgotten, and a report for a forgotten token never reaches the listener that
// took over its slot.
TEST(JackLossBoard, countsEveryReportAndTellsOnlyTheCurrentListener) {
    JackLossBoard board;
    std::vector<int> first, second;
    const std::uintptr_t a = board.listen(&Record, &first);
    const std::uintptr_t silent = board.listen(nullptr, nullptr);
    board.heard(a);
    board.heard(silent);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(board.losses(), 2u);

    board.forget(a);
    board.forget(silent);
    const std::uintptr_t b = board.listen(&Record, &second);  // reuses a freed slot
    board.heard(a);                                           // a late report of the old client
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(board.losses(), 3u);
    board.heard(b);
    EXPECT_EQ(second.size(), 1u);

    board.forget(a);  // twice, or after the slot was taken over: leaves the new listener
    board.heard(b);
    EXPECT_EQ(second.size(), 2u);
}

// More clients than the table holds: the rest are counted, and the table's listeners still hear.
TEST(JackLossBoard, aFullTableStillCounts) {
    JackLossBoard board;
    std::vector<int> heard;
    std::vector<std::uintptr_t> tokens;
    for (int i = 0; i < 40; ++i) tokens.push_back(board.listen(&Record, &heard));
    for (std::uintptr_t t : tokens) board.heard(t);
    EXPECT_EQ(board.losses(), 40u);
    EXPECT_EQ(heard.size(), 32u);
    for (std::uintptr_t t : tokens) board.forget(t);
    board.heard(tokens.front());
    EXPECT_EQ(heard.size(), 32u);
}
