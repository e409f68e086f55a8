// The bots' grid of grapple points answers exactly as a scan of the list: the nearest
// live point in reach, ties to the earlier one, also after points move or die.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/bots/GrapPointIndex.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

// The reference answer. It walks the list in order and keeps the first live point at the smallest
// distance, which fixes the rule for ties. With a NaN position each distance is NaN and both
// comparisons are false, so the first live point is taken and no later one replaces it.
GameObject* ScanNearest(const std::vector<Ref<GameObject>>& points, const Vec3& at, float reach) {
    GameObject* best = nullptr;
    float bestDistance = 0.f;
    for (const auto& r : points) {
        GameObject* p = r.Get();
        // A destroyed object leaves its Ref empty, so dead points drop out here without being
        // removed from the list.
        if (!p) continue;
        float d = glm::distance(at, p->transform.Position());
        // Strictly greater, so a point exactly at the reach still counts.
        if (d > reach) continue;
        // Strictly less, so an equally near later point cannot displace an earlier one.
        if (!best || d < bestDistance) best = p, bestDistance = d;
    }
    return best;
}

struct Layout {
    const char* name;
    // Used as a half-width: coordinates are drawn from -spread to spread on both x and z.
    float spread;   // points scattered over a square this wide
    float outlier;  // and one far away at this distance (0: none)
    float cellSize;
};

class GrapPointIndexTest : public ::testing::Test {
protected:
    engine::Engine e{1};
    std::vector<Ref<GameObject>> points;

    // Appends to `points` in creation order, the order that decides ties. With a spread of 60 the
    // whole-number coordinates give about 121 values an axis.
    void Scatter(const Layout& l, engine::Random& rnd) {
        for (int i = 0; i < 300; ++i) {
            // Coarse coordinates make many points share a position or a distance.
            Vec3 p{std::round(rnd.Range(-l.spread, l.spread)), 0.f,
                   std::round(rnd.Range(-l.spread, l.spread))};
            GameObject& o = e.CreateObject("Post");
            o.transform.SetPosition(p);
            points.emplace_back(&o);
        }
        // The far point comes last, at index 300. At 1e7 and 28 units a cell, the span would need
        // over 350,000 cells along each axis, which is why that layout is in the list.
        if (l.outlier > 0.f) {
            GameObject& o = e.CreateObject("Far");
            o.transform.SetPosition({l.outlier, 0.f, -l.outlier});
            points.emplace_back(&o);
        }
    }

    // Queries reach 1.3 times beyond the scatter, so some start outside it. They lie 0.6 above the
    // points, so a rounded reach of 0 must find nothing. A failed ASSERT leaves this helper only;
    // the calling test goes on.
    void ExpectSameAsScan(game::GrapPointIndex& index, engine::Random& rnd, float spread, long long frame) {
        for (int q = 0; q < 400; ++q) {
            Vec3 at{std::round(rnd.Range(-spread * 1.3f, spread * 1.3f)), 0.6f,
                    std::round(rnd.Range(-spread * 1.3f, spread * 1.3f))};
            float reach = q % 4 == 0 ? 28.f : std::round(rnd.Range(0.f, spread));
            ASSERT_EQ(index.Nearest(at, reach, frame), ScanNearest(points, at, reach))
                << "at " << at.x << "," << at.z << " reach " << reach;
        }
    }
};

TEST_F(GrapPointIndexTest, AnswersAsTheScanDoesThroughMovesAndDeaths) {
    const Layout layouts[] = {
        {"dense, reach-sized cells", 60.f, 0.f, 28.f},
        {"sparse, small cells", 400.f, 0.f, 5.f},
        {"one point very far: coarser cells", 100.f, 1e7f, 28.f},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        // The engine is shared by the layouts, so objects of an earlier one still exist; clearing
        // the list keeps them out of both answers.
        points.clear();
        engine::Random rnd(7);
        Scatter(l, rnd);
        game::GrapPointIndex index(points, l.cellSize);
        ExpectSameAsScan(index, rnd, l.spread, 1);

        // Points moved by code are found at their new places from the next frame on.
        for (int i = 0; i < 20; ++i)
            points[static_cast<size_t>(i * 7)]->transform.SetPosition(
                {rnd.Range(-l.spread, l.spread), 0.f, 0.f});
        // The frame number goes up with each round of changes; it is how the index learns that
        // positions may have changed.
        ExpectSameAsScan(index, rnd, l.spread, 2);

        // Destroys points 1, 6, 11 up to 196. Four of them, 21, 56, 91 and 126, were also moved
        // above, so a point that moved and then died is covered too.
        for (int i = 0; i < 40; ++i) e.Destroy(*points[static_cast<size_t>(i * 5 + 1)]);
        e.Frame(0.02);
        ExpectSameAsScan(index, rnd, l.spread, 3);
    }
}

TEST_F(GrapPointIndexTest, EdgeCases) {
    game::GrapPointIndex empty({}, 28.f);
    EXPECT_EQ(empty.Nearest({0, 0, 0}, 28.f, 1), nullptr);

    GameObject& a = e.CreateObject("A");
    GameObject& b = e.CreateObject("B");
    a.transform.SetPosition({0, 0, -20});
    b.transform.SetPosition({20, 0, 0});
    // Both points are exactly 20 from the origin, so only the list order can choose between them.
    points = {Ref<GameObject>(&a), Ref<GameObject>(&b)};
    game::GrapPointIndex index(points, 28.f);
    EXPECT_EQ(index.Nearest({0, 0, 0}, 20.f, 1), &a) << "a tie goes to the earlier point, exactly at reach";
    EXPECT_EQ(index.Nearest({0, 0, 0}, 19.99f, 1), nullptr);
    // No distance is below zero, so a negative reach excludes even a point at the query position.
    EXPECT_EQ(index.Nearest({0, 0, 0}, -1.f, 1), nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The scan returns `a` here, so the index must do the same rather than return null.
    EXPECT_EQ(index.Nearest({nan, 0, 0}, 20.f, 1), ScanNearest(points, {nan, 0, 0}, 20.f));
}

}  // namespace
