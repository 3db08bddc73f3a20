/*
 * Checks that a lock file has one holder at a time, even between two objects in the same process,
 * and that releasing it lets the next one in.
 */
#include "engine/storage/InstanceLock.h"

#include <gtest/gtest.h>

#include "engine/TempFolder.h"

using engine::InstanceLock;

TEST(InstanceLockTest, OneHolderAtATimeAndTheNextOnceItLetsGo) {
    harness::TempFolder folder;
    const std::string path = folder.file("game.lock");
    InstanceLock first;
    InstanceLock second;
    ASSERT_EQ(first.acquire(path), InstanceLock::Result::Held);
    EXPECT_EQ(second.acquire(path), InstanceLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.isHeld());
    first.release();
    EXPECT_EQ(second.acquire(path), InstanceLock::Result::Held);
    // The missing folders are not created, and the result differs from a lock held by someone
    // else.
    EXPECT_EQ(InstanceLock().acquire(folder.file("no/such/folder.lock")),
              InstanceLock::Result::NoLockFile);
}
