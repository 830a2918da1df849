/*
 * Checks that callbacks posted to ServiceQueue, from the test's thread or another, wait for a
 * frame and then run in posting order.
 */
#include "services/ServiceQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ServiceTestWorld.h"

TEST(ServiceQueueTest, AnswersFromAnyThreadRunInOrderOnTheNextFrame) {
    ServiceTestWorld world;
    ServiceQueue::install();
    std::vector<int> order;
    ServiceQueue::post([&order] { order.push_back(1); });
    std::thread service([&order] { ServiceQueue::post([&order] { order.push_back(2); }); });
    // Joining here fixes the place of 2 between 1 and 3; otherwise the order would depend on
    // thread timing.
    service.join();
    ServiceQueue::post([&order] {
        order.push_back(3);
        // Posted while draining: waits for the next frame.
        ServiceQueue::post([&order] { order.push_back(4); });
    });
    EXPECT_TRUE(order.empty());
    world.harness().step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    world.harness().step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}
