/*
 * Follows one entry of the EntryPoints registry through its life: empty, it is listed as pending
 * with a reason and call returns false; filled, its hook gets the arguments and hands back a
 * result; cleared, it is empty again.
 */
#include "shell/EntryPoints.h"

#include <gtest/gtest.h>

using zalp::shell::EntryContext;
using zalp::shell::EntryPoints;

TEST(EntryPoints, FilledEntryIsCalledWithItsArgumentsAndLeavesThePendingList) {
    EntryPoints& e = EntryPoints::instance();
    // The registry outlives a single test, so entries filled elsewhere have to go first.
    e.clearAll();
    EXPECT_FALSE(e.has("AtivaTriggersBloqConversao"));
    EXPECT_FALSE(e.pendingReason("AtivaTriggersBloqConversao").isEmpty());
    EXPECT_TRUE(e.pending().contains("AtivaTriggersBloqConversao"));
    EXPECT_FALSE(e.call("AtivaTriggersBloqConversao", {}));

    QVariantMap visto;
    e.setHook("AtivaTriggersBloqConversao", [&](const EntryContext& c) {
        visto = c.args;
        return QVariant(7);
    });
    QVariant r;
    EXPECT_TRUE(e.call("AtivaTriggersBloqConversao", {nullptr, {}, {{"ano", "2026"}}}, &r));
    EXPECT_EQ(r.toInt(), 7);
    EXPECT_EQ(visto.value("ano").toString(), "2026");
    EXPECT_TRUE(e.pendingReason("AtivaTriggersBloqConversao").isEmpty());
    EXPECT_FALSE(e.pending().contains("AtivaTriggersBloqConversao"));

    e.clear("AtivaTriggersBloqConversao");
    EXPECT_FALSE(e.has("AtivaTriggersBloqConversao"));
    EXPECT_TRUE(EntryPoints::documentedNames().contains("OrcDespesa"));
}
