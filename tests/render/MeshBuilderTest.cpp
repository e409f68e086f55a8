/*
 * Checks MeshBuilder's shapes on the CPU alone, straight from their vertex and index arrays. Where
 * winding is tested, the rule is the same: for a triangle a, b, c the cross product of b - a and c
 * - a must point out of the solid, or up for flat pieces. Expected counts and sizes follow from
 * the arguments, so a change in how faces are cut or corners shared shows up here. Tables of cases
 * run one shape after another under a trace that names the failing one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

struct Primitive {
    std::string name;
    // A factory rather than a finished mesh, so each shape is built inside its own trace.
    std::function<MeshPtr()> make;
    Vec3 size;
};

// Every primitive is convex and centred, so each triangle's winding normal must point
// away from the centre, and every vertex normal must agree with its triangle.
void ExpectWellFormed(const Mesh& m) {
    // A failed ASSERT leaves only this helper; the caller goes on with its size checks.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_FALSE(m.indices.empty());
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        // Indices are checked before they are used to read positions.
        for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.positions.size());
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-7f) continue;  // the rounded box's corner seams may be slivers
        // With the shape centred on the origin, the way to the triangle's middle is also the way
        // out. This holds for convex shapes only.
        const Vec3 centroid = (a + b + c) / 3.f;
        EXPECT_GT(glm::dot(n, centroid), 0.f) << "triangle " << i / 3 << " winds inward";
        EXPECT_GT(glm::dot(n, m.normals[m.indices[i]]), 0.f) << "vertex normal against triangle " << i / 3;
    }
}

}  // namespace

TEST(MeshBuilder, PrimitivesAreClosedOutwardAndSized) {
    const Primitive cases[] = {
        {"box",
         [] {
             return MeshBuilder::Box({2.f, 1.f, 4.f});
         },
         {2.f, 1.f, 4.f}},
        {"rounded box",
         [] {
             return MeshBuilder::RoundedBox({2.f, 1.f, 4.f}, 0.3f, 3);
         },
         {2.f, 1.f, 4.f}},
        {"fully rounded box",
         [] {
             // A radius of 5 is far more than half the side. The expected size stays 1, so the
             // radius has to be limited to what fits.
             return MeshBuilder::RoundedBox({1.f, 1.f, 1.f}, 5.f, 4);
         },
         {1.f, 1.f, 1.f}},
        {"box cut into cells",
         [] {
             return MeshBuilder::Box({2.f, 1.f, 9.f}, 2.f);
         },
         {2.f, 1.f, 9.f}},
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 3.f, 16); }, {1.f, 3.f, 1.f}},
        {"cone", [] { return MeshBuilder::Cone(1.f, 2.f, 16); }, {2.f, 2.f, 2.f}},
        {"sphere", [] { return MeshBuilder::Sphere(1.5f, 12); }, {3.f, 3.f, 3.f}},
    };
    for (const Primitive& p : cases) {
        SCOPED_TRACE(p.name);
        MeshPtr mesh = p.make();
        ExpectWellFormed(*mesh);
        const Aabb box = MeshBuilder::LocalBounds(*mesh);
        for (int k = 0; k < 3; ++k) {
            // Round shapes are built from flat facets and may fall slightly short of the ideal
            // size, hence the wider tolerance than for the centre.
            EXPECT_NEAR(box.size[k], p.size[k], 0.02f) << "axis " << k;
            EXPECT_NEAR(box.center[k], 0.f, 1e-4f) << "axis " << k;
        }
    }
}

TEST(MeshBuilder, PlaneFacesUp) {
    MeshPtr plane = MeshBuilder::Plane(4.f, 2.f);
    const Aabb box = MeshBuilder::LocalBounds(*plane);
    EXPECT_NEAR(box.size.x, 4.f, 1e-5f);
    EXPECT_NEAR(box.size.z, 2.f, 1e-5f);
    const Vec3 a = plane->positions[plane->indices[0]], b = plane->positions[plane->indices[1]],
               c = plane->positions[plane->indices[2]];
    // A positive y means the triangle's front faces up.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.f);
}

TEST(MeshBuilder, PatchIsCutIntoCellsAndFacesUpEitherWayRound) {
    struct Case {
        const char* name;
        std::array<Vec3, 4> corners;
    };
    // A 10 x 4 strip, its corners listed one way round and the other.
    const Case cases[] = {
        {"clockwise from above", {Vec3(0, 1, 0), Vec3(0, 1, 4), Vec3(10, 1, 4), Vec3(10, 1, 0)}},
        {"counter-clockwise", {Vec3(0, 1, 0), Vec3(10, 1, 0), Vec3(10, 1, 4), Vec3(0, 1, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr patch = MeshBuilder::Patch(c.corners, 3.f);
        // ceil(10 / 3) = 4 cells along, ceil(4 / 3) = 2 across: 5 x 3 corners, 16 triangles.
        EXPECT_EQ(patch->positions.size(), 15u);
        EXPECT_EQ(patch->indices.size(), 16u * 3u);
        const Aabb box = MeshBuilder::LocalBounds(*patch);
        EXPECT_NEAR(box.size.x, 10.f, 1e-5f);
        EXPECT_NEAR(box.size.z, 4.f, 1e-5f);
        EXPECT_NEAR(box.center.y, 1.f, 1e-5f);
        for (size_t i = 0; i < patch->indices.size(); i += 3) {
            const Vec3 a = patch->positions[patch->indices[i]], b = patch->positions[patch->indices[i + 1]],
                       d = patch->positions[patch->indices[i + 2]];
            EXPECT_GT(glm::cross(b - a, d - a).y, 0.f) << "triangle " << i / 3;
        }
        for (const Vec3& n : patch->normals) EXPECT_EQ(n, Vec3(0, 1, 0));
    }
}

TEST(MeshBuilder, CutBoxHasNoCellLongerThanAsked) {
    MeshPtr m = MeshBuilder::Box({2.f, 1.f, 9.f}, 2.f);
    // Along z: ceil(9 / 2) = 5 cells on the four long faces; the ends are 2 x 1, one cell.
    EXPECT_EQ(m->indices.size(), (4u * 5u + 2u) * 6u);
    for (size_t i = 0; i < m->indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            // The modulo wraps from the last corner to the first, so all three edges are measured.
            const Vec3 a = m->positions[m->indices[i + k]], b = m->positions[m->indices[i + (k + 1) % 3]];
            // A cell's diagonal is the longest edge a triangle has.
            EXPECT_LE(glm::distance(a, b), std::sqrt(2.f * 2.f + 2.f * 2.f) + 1e-4f) << "triangle " << i / 3;
        }
}

TEST(MeshBuilder, WithoutFacingDropsTheFacesTurnedThatWayAndTheirCorners) {
    // Merging a single part gives the box vertex colours, which must survive the removal of faces.
    // It starts with 12 triangles and 24 vertices, four per face.
    MeshPtr box =
        MeshBuilder::Merge({{MeshBuilder::Box({1.f, 1.f, 1.f}), Mat4(1.f), Vec4(0.5f, 0.6f, 0.7f, 1.f)}});
    struct Case {
        const char* name;
        Vec3 direction;
        size_t triangles, vertices;
    };
    // A face goes when the dot product of its normal and the direction exceeds 0.5, the cosine of
    // 60 degrees. Straight down removes one face, 2 triangles and 4 vertices. The edge diagonal
    // gives 0.707 for two faces and the corner diagonal 0.577 for three.
    const Case cases[] = {
        {"down", Vec3(0, -1, 0), 10, 20},
        {"up", Vec3(0, 1, 0), 10, 20},
        {"diagonal, within 60 degrees of two faces", glm::normalize(Vec3(1, 1, 0)), 8, 16},
        {"a corner's diagonal, 55 degrees from three faces", glm::normalize(Vec3(1, 1, 1)), 6, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr m = MeshBuilder::WithoutFacing(*box, c.direction);
        EXPECT_EQ(m->indices.size(), c.triangles * 3);
        EXPECT_EQ(m->positions.size(), c.vertices) << "only the corners still used are kept";
        ASSERT_EQ(m->normals.size(), m->positions.size());
        ASSERT_EQ(m->colors.size(), m->positions.size());
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                       d = m->positions[m->indices[i + 2]];
            EXPECT_LE(glm::dot(glm::normalize(glm::cross(b - a, d - a)), c.direction), 0.5f);
            // Colours must be renumbered together with the positions, or an index would pick the
            // wrong one.
            EXPECT_EQ(m->colors[m->indices[i]], Vec4(0.5f, 0.6f, 0.7f, 1.f));
        }
    }
}

TEST(MeshBuilder, RoundedBoxNormalsPointAwayFromTheInnerBox) {
    MeshPtr m = MeshBuilder::RoundedBox({2.f, 2.f, 2.f}, 0.5f, 4);
    for (size_t i = 0; i < m->positions.size(); ++i) {
        // Half the side less the radius is 1 - 0.5 = 0.5, the inner box's half size. Clamping
        // finds its nearest point, for example (0.2, 1, 0.3) gives (0.2, 0.5, 0.3). On flat faces,
        // edges and corners alike the surface lies one radius from there, along the normal.
        const Vec3 inner = glm::clamp(m->positions[i], Vec3(-0.5f), Vec3(0.5f));
        EXPECT_NEAR(glm::distance(m->positions[i], inner), 0.5f, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(m->positions[i] - inner), m->normals[i]), 1.f, 1e-4f);
    }
}

TEST(MeshBuilder, MergeTintsPlacesAndKeepsMirroredPartsOutward) {
    MeshPtr box = MeshBuilder::Box({1.f, 1.f, 1.f});
    const Vec4 red(1.f, 0.f, 0.f, 1.f), blue(0.f, 0.f, 1.f, 1.f);
    // The second part is scaled by -1 along x, which turns its triangles inside out unless Merge()
    // reverses their order. A mirrored cube has the same corners, so only the winding check at the
    // end can tell.
    MeshPtr merged = MeshBuilder::Merge({
        {box, MeshBuilder::Placement({-2.f, 0.f, 0.f}), red},
        {box, MeshBuilder::Placement({2.f, 0.f, 0.f}, Vec3(0.f), {-1.f, 1.f, 1.f}), blue},
    });
    ASSERT_EQ(merged->positions.size(), 2 * box->positions.size());
    ASSERT_EQ(merged->colors.size(), merged->positions.size());
    const size_t half = box->positions.size();
    for (size_t i = 0; i < merged->positions.size(); ++i) {
        // Vertices keep the order of the parts: the first half is red, the second blue.
        const bool first = i < half;
        EXPECT_EQ(merged->colors[i], first ? red : blue);
        EXPECT_NEAR(merged->positions[i].x, first ? -2.f : 2.f, 0.51f);
    }
    const Aabb bounds = MeshBuilder::LocalBounds(*merged);
    // The parts reach from -2.5 to 2.5.
    EXPECT_NEAR(bounds.size.x, 5.f, 1e-5f);
    for (size_t i = 0; i < merged->indices.size(); i += 3) {
        const Vec3 a = merged->positions[merged->indices[i]], b = merged->positions[merged->indices[i + 1]],
                   c = merged->positions[merged->indices[i + 2]];
        // The merged mesh isn't convex, so outward is measured from each part's own centre. The
        // sign of x tells the parts apart, as neither comes nearer to zero than 1.5.
        const Vec3 partCenter(a.x < 0.f ? -2.f : 2.f, 0.f, 0.f);
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.f - partCenter), 0.f);
    }
}
