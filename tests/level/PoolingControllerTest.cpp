/*
 * Checks the object pool from scene start to growth: it makes inactive copies for each record,
 * hands out the first free one that matches, and adds a copy when none is free. Being active is
 * what marks a copy as taken, so callers take and return copies by switching them on and off.
 * Copies are matched to their template by name, which is why the tests also pin the clone name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/PoolingController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

using nebula::PoolingController;
using nebula::PoolingObjects;

namespace {

class PoolingControllerTest : public ::testing::Test {
protected:
    // Made like a scene's pool: the records are in place before its hooks run.
    PoolingController& pool(std::vector<PoolingObjects> records) {
        rt.beginBuild();
        engine::SceneObject& o = rt.createObject("Pool");
        auto& p = o.addComponent<PoolingController>();
        p.poolingObjectsClass = std::move(records);
        rt.endBuild();
        rt.step();  // the scene starts: copies are made
        return p;
    }
    // Entries of destroyed copies stay in the list as empty references, so each must be tested
    // before its name is read.
    int copiesOf(const PoolingController& p, const engine::Template& t) const {
        int n = 0;
        for (const auto& o : p.pooledObjectsList)
            if (o && o->name == PoolingController::GetCloneName(t)) ++n;
        return n;
    }

    engine::Runtime rt;
    engine::LogCapture log;
    engine::Template bolt = engine::makeTemplate("Bolt", nullptr);
    // Its name starts with "Bolt", so a pool that compared only the beginning of names would hand
    // it out as a Bolt.
    engine::Template boltBig = engine::makeTemplate("BoltBig", nullptr);
    engine::Template spark = engine::makeTemplate("Spark", nullptr);
};

TEST_F(PoolingControllerTest, SceneStartMakesInactiveChildrenInRecordOrder) {
    PoolingController& p = pool({{bolt, 2}, {spark, 1}});
    ASSERT_EQ(p.pooledObjectsList.size(), 3u);
    const std::vector<std::string> names = {"Bolt(Clone)", "Bolt(Clone)", "Spark(Clone)"};
    // Record order fixes the positions: two Bolts at 0 and 1, then the Spark at 2.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const engine::SceneObject& copy = *p.pooledObjectsList[i];
        EXPECT_EQ(copy.name, names[i]);
        EXPECT_FALSE(copy.activeSelf());
        EXPECT_EQ(copy.parent(), &p.object());
    }
    EXPECT_EQ(PoolingController::instance.get(), &p);
}

TEST_F(PoolingControllerTest, HandsOutFreeCopiesAndGrowsByOneWhenDry) {
    PoolingController& p = pool({{bolt, 2}, {boltBig, 1}});
    engine::SceneObject* first = p.GetPoolingObject(bolt);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, p.pooledObjectsList[0].get());
    EXPECT_EQ(p.GetPoolingObject(bolt), first) << "not taken until the caller activates it";

    first->setActive(true);
    engine::SceneObject* second = p.GetPoolingObject(bolt);
    EXPECT_EQ(second, p.pooledObjectsList[1].get());
    second->setActive(true);

    // Every Bolt copy is out; the BoltBig copy is free but is not a Bolt.
    engine::SceneObject* third = p.GetPoolingObject(bolt);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->name, "Bolt(Clone)");
    EXPECT_FALSE(third->activeSelf());
    EXPECT_EQ(third->parent(), &p.object());
    EXPECT_EQ(copiesOf(p, bolt), 3);
    // Three copies from the records plus one grown. The new copy goes to the back, so existing
    // positions don't shift.
    EXPECT_EQ(p.pooledObjectsList.size(), 4u);
    EXPECT_EQ(p.pooledObjectsList.back().get(), third);

    // Given back by deactivating: handed out again, no growth.
    first->setActive(false);
    EXPECT_EQ(p.GetPoolingObject(bolt), first);
    EXPECT_EQ(p.pooledObjectsList.size(), 4u);
}

TEST_F(PoolingControllerTest, CopyDestroyedElsewhereIsSkipped) {
    PoolingController& p = pool({{bolt, 1}});
    // Destroyed behind the pool's back; the step lets the destruction take effect and the pool's
    // reference turn empty.
    rt.destroy(p.pooledObjectsList[0].get());
    rt.step();
    engine::SceneObject* fresh = p.GetPoolingObject(bolt);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->alive());
    // The dead entry is not removed: one empty reference plus one fresh copy makes two.
    EXPECT_EQ(p.pooledObjectsList.size(), 2u);
}

TEST_F(PoolingControllerTest, CloneNameIsTheEnginesCopyName) {
    EXPECT_EQ(PoolingController::GetCloneName(bolt), "Bolt(Clone)");
    // Compared with a real copy too, because a difference would leave the pool unable to recognise
    // its own copies and make it grow on every request.
    EXPECT_EQ(PoolingController::GetCloneName(bolt), rt.instantiate(bolt)->name);
}

TEST_F(PoolingControllerTest, FirstLivePoolStaysTheInstance) {
    PoolingController& first = pool({});
    // The second pool exists beside the first but must not replace it.
    pool({});
    EXPECT_EQ(PoolingController::instance.get(), &first);
}

TEST_F(PoolingControllerTest, UnsetPrefabIsLoggedAndGivesNothing) {
    PoolingController& p = pool({{nullptr, 3}, {bolt, 1}});
    EXPECT_TRUE(log.contains("Pooled prefab is not assigned."));
    // The unset record asked for three copies and gave none, without stopping the Bolt record
    // after it.
    EXPECT_EQ(p.pooledObjectsList.size(), 1u);
    EXPECT_EQ(p.GetPoolingObject(nullptr), nullptr);
    EXPECT_TRUE(log.contains("Pool asked for a prefab that is not assigned."));
    // Asking for an unset prefab must not grow the pool either.
    EXPECT_EQ(p.pooledObjectsList.size(), 1u);
}

}  // namespace
