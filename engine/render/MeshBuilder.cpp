/*
 * Builds indexed triangle meshes: each shape lays its vertices out as grids or fans, then indexes
 * them so that triangles run counter-clockwise seen from outside. The shapes are centred on the
 * origin, except Patch, which spans the corners it is given, and they fill positions and normals
 * but no colours. Merge bakes placement and colour into one combined mesh, calling ComputeNormals
 * for parts that lack normals, and Filtered copies a chosen subset of triangles. Both leave their
 * sources untouched and, like the shapes, return a new mesh.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// The order of u and v decides the winding, so swapping them turns a face inside out. Both point
// along positive axes because BuildBox reads the half lengths as Dot(f.u, half) and Dot(f.v,
// half); only n may be negative.
struct Face {
    Vec3 n, u, v;  // u × v = n
};
// The six faces of an axis-aligned box.
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

void AddVertex(Mesh& m, const Vec3& p, const Vec3& n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
}

// Takes the corners counter-clockwise as seen from the front and splits the quad along a-c.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t q[6] = {a, b, c, a, c, d};
    m.indices.insert(m.indices.end(), q, q + 6);
}

float Dot(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}

// Grid coordinates along one side of a rounded box: the flat middle is one span (or
// spans at most `cell` long), each rounded end is split so that the facets after
// projection cover equal angles.
std::vector<float> RoundedCoordinates(float half, float radius, int segments, float cell) {
    // With half 1, radius 0.5 and 2 segments the result is -1, -0.707, -0.5, 0.5, 0.707, 1. The
    // rounded ends leave out their inner limit (i = 0), since the flat span supplies it. Values
    // rise from -half to half, which the winding in BuildBox relies on.
    std::vector<float> c;
    if (radius > 0.f)
        for (int i = segments; i > 0; --i)
            c.push_back(-half + radius - radius * std::tan(0.25f * kPi * static_cast<float>(i) / segments));
    const float flat = half - radius;
    // A flat part 1 long with cell 0.3 gets 4 spans; a cell of 0 gives one. At least one span
    // remains even when the rounding uses up the whole side, and the cap of 1024 bounds the vertex
    // count for tiny cells.
    const int spans = cell > 0.f ? std::clamp(static_cast<int>(std::ceil(2.f * flat / cell)), 1, 1024) : 1;
    for (int i = 0; i <= spans; ++i)
        c.push_back(-flat + 2.f * flat * static_cast<float>(i) / static_cast<float>(spans));
    if (radius > 0.f)
        for (int i = 1; i <= segments; ++i)
            c.push_back(half - radius + radius * std::tan(0.25f * kPi * static_cast<float>(i) / segments));
    return c;
}

MeshPtr BuildBox(const Vec3& size, float radius, int segments, float cell, bool sidesOnly = false) {
    auto m = std::make_shared<Mesh>();
    // Taking the absolute size keeps the faces pointing outwards when a component is negative.
    const Vec3 half = glm::abs(size) * 0.5f;
    // A radius above the smallest half side would turn the inner box inside out and break the
    // clamp below. At exactly that limit the inner box is flat along that axis.
    radius = std::clamp(radius, 0.f, std::min({half.x, half.y, half.z}));
    segments = std::max(segments, 1);
    const Vec3 inner = half - Vec3(radius);
    for (const Face& f : kFaces) {
        if (sidesOnly && f.n.y != 0) continue;
        const float hn = Dot(glm::abs(f.n), half);
        const std::vector<float> cu = RoundedCoordinates(Dot(f.u, half), radius, segments, cell);
        const std::vector<float> cv = RoundedCoordinates(Dot(f.v, half), radius, segments, cell);
        // Each face starts its own block of vertices, so sharp boxes keep a separate flat normal
        // per face at their edges.
        const uint32_t base = static_cast<uint32_t>(m->positions.size());
        for (float a : cu)
            for (float b : cv) {
                const Vec3 p = f.n * hn + f.u * a + f.v * b;
                if (radius <= 0.f) {
                    AddVertex(*m, p, f.n);
                    continue;
                }
                // Project the flat grid onto the rounded surface: the point keeps its
                // direction from the nearest point of the inner box.
                const Vec3 core = glm::clamp(p, -inner, inner);
                // p lies on the face plane, a full radius outside the inner box along f.n, so p -
                // core cannot be zero here. At the outermost grid line tan(45°) puts p equally far
                // out along both axes, so neighbouring faces meet at the same point with the same
                // normal.
                const Vec3 n = glm::normalize(p - core);
                AddVertex(*m, core + n * radius, n);
            }
        const uint32_t nv = static_cast<uint32_t>(cv.size());
        // Vertices were added with cv running fastest, so a step in u is nv indices and a step in
        // v is one.
        for (uint32_t i = 0; i + 1 < cu.size(); ++i)
            for (uint32_t j = 0; j + 1 < nv; ++j)
                AddQuad(*m, base + i * nv + j, base + (i + 1) * nv + j, base + (i + 1) * nv + j + 1,
                        base + i * nv + j + 1);
    }
    return m;
}

}  // namespace

MeshPtr MeshBuilder::Box(const Vec3& size, float cell) {
    return BuildBox(size, 0.f, 1, cell);
}

// Leaves out the top and bottom faces, so the result is an open tube.
MeshPtr MeshBuilder::BoxSides(const Vec3& size, float cell) {
    return BuildBox(size, 0.f, 1, cell, true);
}

// A cell of 0 keeps the flat parts in one span; only the rounded edges are subdivided.
MeshPtr MeshBuilder::RoundedBox(const Vec3& size, float radius, int segments) {
    return BuildBox(size, radius, segments, 0.f);
}

MeshPtr MeshBuilder::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // The last column repeats the first, so the wall closes without wrapping indices. Each column
    // adds its bottom vertex at 2i and its top one at 2i + 1.
    for (int i = 0; i <= segments; ++i) {
        const float t = 2.f * kPi * static_cast<float>(i) / segments;
        const Vec3 n(std::sin(t), 0.f, std::cos(t));
        AddVertex(*m, n * radius + Vec3(0, -h, 0), n);
        AddVertex(*m, n * radius + Vec3(0, h, 0), n);
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
        AddQuad(*m, 2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);
    // The caps get vertices of their own because their normals point straight up or down, while
    // the wall's point outwards at the same rim.
    for (int side = -1; side <= 1; side += 2) {
        const Vec3 n(0.f, static_cast<float>(side), 0.f);
        const uint32_t center = static_cast<uint32_t>(m->positions.size());
        AddVertex(*m, n * h, n);
        for (int i = 0; i <= segments; ++i) {
            const float t = 2.f * kPi * static_cast<float>(i) / segments;
            AddVertex(*m, Vec3(std::sin(t) * radius, side * h, std::cos(t) * radius), n);
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            const uint32_t a = center + 1 + i, b = center + 2 + i;
            // Angles run from +z towards +x, which is counter-clockwise seen from above; the
            // bottom cap swaps two corners to face down.
            const uint32_t tri[3] = {center, side > 0 ? a : b, side > 0 ? b : a};
            m->indices.insert(m->indices.end(), tri, tri + 3);
        }
    }
    return m;
}

MeshPtr MeshBuilder::Cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // The side normal is at right angles to the slope: the slope runs (radius, -height) outwards
    // and down, the normal (height, radius), and their dot product is zero. Radius and height must
    // not both be zero, or there is nothing to normalise.
    auto slant = [&](float t) {
        return glm::normalize(Vec3(std::sin(t) * height, radius, std::cos(t) * height));
    };
    for (int i = 0; i < segments; ++i) {
        const float t0 = 2.f * kPi * static_cast<float>(i) / segments;
        const float t1 = 2.f * kPi * static_cast<float>(i + 1) / segments;
        const uint32_t base = static_cast<uint32_t>(m->positions.size());
        AddVertex(*m, Vec3(std::sin(t0) * radius, -h, std::cos(t0) * radius), slant(t0));
        AddVertex(*m, Vec3(std::sin(t1) * radius, -h, std::cos(t1) * radius), slant(t1));
        // One tip vertex per facet, its normal between the two edges, keeps the shading smooth.
        AddVertex(*m, Vec3(0.f, h, 0.f), slant(0.5f * (t0 + t1)));
        const uint32_t tri[3] = {base, base + 1, base + 2};
        m->indices.insert(m->indices.end(), tri, tri + 3);
    }
    const Vec3 down(0.f, -1.f, 0.f);
    const uint32_t center = static_cast<uint32_t>(m->positions.size());
    AddVertex(*m, Vec3(0.f, -h, 0.f), down);
    for (int i = 0; i <= segments; ++i) {
        const float t = 2.f * kPi * static_cast<float>(i) / segments;
        AddVertex(*m, Vec3(std::sin(t) * radius, -h, std::cos(t) * radius), down);
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        // Corners go in falling angle order, so the base faces down.
        const uint32_t tri[3] = {center, center + 2 + i, center + 1 + i};
        m->indices.insert(m->indices.end(), tri, tri + 3);
    }
    return m;
}

MeshPtr MeshBuilder::Plane(float width, float depth) {
    auto m = std::make_shared<Mesh>();
    // u runs along z and v along x because z × x is +y; with the two exchanged the plane would
    // face down.
    const Vec3 n(0.f, 1.f, 0.f), u(0.f, 0.f, depth * 0.5f), v(width * 0.5f, 0.f, 0.f);
    AddVertex(*m, -u - v, n);
    AddVertex(*m, u - v, n);
    AddVertex(*m, u + v, n);
    AddVertex(*m, -u + v, n);
    AddQuad(*m, 0, 1, 2, 3);
    return m;
}

MeshPtr MeshBuilder::Patch(const std::array<Vec3, 4>& corners, float cell) {
    auto m = std::make_shared<Mesh>();
    const Vec3 &a = corners[0], &b = corners[1], &c = corners[2], &d = corners[3];
    // A length of 10 with cell 3 gives 4 cuts. The floor of 1e-3 keeps a zero or negative cell
    // from dividing by zero or going negative.
    auto cuts = [cell](float length) {
        return std::clamp(static_cast<int>(std::ceil(length / std::max(cell, 1e-3f))), 1, 1024);
    };
    // Rows run from edge a-b to edge d-c.
    const int across = cuts(std::max(glm::distance(a, b), glm::distance(d, c)));
    // The longer of two opposite edges sets the count, so cells stay within the wanted length on
    // both, up to the cap.
    const int along = cuts(std::max(glm::distance(a, d), glm::distance(b, c)));
    // Every vertex gets this normal, even when the corners slope, so the patch is lit like level
    // ground.
    const Vec3 up(0.f, 1.f, 0.f);
    for (int j = 0; j <= along; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(along);
        const Vec3 left = glm::mix(a, d, t), right = glm::mix(b, c, t);
        for (int i = 0; i <= across; ++i)
            AddVertex(*m, glm::mix(left, right, static_cast<float>(i) / static_cast<float>(across)), up);
    }
    // The corners may come in either order round the patch. For a (0,0,0), b (1,0,0), d (0,0,1)
    // the cross product points down, so the quads below are wound the other way and the patch
    // still faces up.
    const bool turned = glm::cross(b - a, d - a).y < 0.f;
    const auto row = static_cast<uint32_t>(across + 1);
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            const uint32_t p = static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
            if (turned)
                AddQuad(*m, p, p + row, p + row + 1, p + 1);
            else
                AddQuad(*m, p, p + 1, p + row + 1, p + row);
        }
    return m;
}

MeshPtr MeshBuilder::Sphere(float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 4);
    // Half as many rings as segments keeps the angular steps about equal: 8 segments give 4 rings,
    // at latitudes -90, -45, 0, 45 and 90 degrees. All vertices of a pole row share one position,
    // so one triangle of each quad there has no area.
    const int rings = segments / 2;
    for (int j = 0; j <= rings; ++j) {
        const float phi = kPi * (static_cast<float>(j) / rings - 0.5f);
        for (int i = 0; i <= segments; ++i) {
            const float t = 2.f * kPi * static_cast<float>(i) / segments;
            const Vec3 n(std::cos(phi) * std::sin(t), std::sin(phi), std::cos(phi) * std::cos(t));
            AddVertex(*m, n * radius, n);
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(rings); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
            AddQuad(*m, j * row + i, j * row + i + 1, (j + 1) * row + i + 1, (j + 1) * row + i);
    return m;
}

MeshPtr MeshBuilder::Merge(const std::vector<Part>& parts) {
    auto m = std::make_shared<Mesh>();
    // Sized once: a merged scene mesh is large, and growing it would hold up to twice its size.
    size_t vertices = 0, indices = 0;
    for (const Part& part : parts)
        if (part.mesh) {
            vertices += part.mesh->positions.size();
            // Counts whole triangles only, as the copying loop does: 7 indices reserve room for 6.
            indices += part.mesh->indices.size() / 3 * 3;
        }
    m->positions.reserve(vertices);
    m->normals.reserve(vertices);
    m->colors.reserve(vertices);
    m->indices.reserve(indices);
    Mesh withNormals;
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        const Mesh* from = part.mesh.get();
        if (from->normals.size() != from->positions.size()) {
            // The normals are worked out on a copy, because the part's mesh is only borrowed and
            // may be in use elsewhere.
            withNormals = *from;
            ComputeNormals(withNormals);
            from = &withNormals;
        }
        const Mesh& source = *from;
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale:
        // stretching x by 2 turns (1, 1, 0) into (0.5, 1, 0) before normalising. The transform
        // must be invertible, so no axis may be scaled to zero.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.f;
        // Read before this part's vertices are added; it shifts the part's indices to where they
        // land in the merged mesh.
        const uint32_t base = static_cast<uint32_t>(m->positions.size());
        for (size_t i = 0; i < source.positions.size(); ++i) {
            m->positions.push_back(Vec3(part.transform * Vec4(source.positions[i], 1.f)));
            m->normals.push_back(SafeNormalize(normalMatrix * source.normals[i]));
            // Vertices without a colour count as white, so they take on the part's colour
            // unchanged.
            const Vec4 c = i < source.colors.size() ? source.colors[i] : Vec4(1.f);
            m->colors.push_back(c * part.color);
        }
        for (size_t i = 0; i + 2 < source.indices.size(); i += 3) {
            // A mirroring placement turns the winding inside out: swap two corners back.
            m->indices.push_back(base + source.indices[i]);
            m->indices.push_back(base + source.indices[i + (mirrored ? 2 : 1)]);
            m->indices.push_back(base + source.indices[i + (mirrored ? 1 : 2)]);
        }
    }
    return m;
}

MeshPtr MeshBuilder::Filtered(const Mesh& mesh,
                              const std::function<bool(const Vec3&, const Vec3&, const Vec3&)>& keep) {
    auto m = std::make_shared<Mesh>();
    // Maps each source vertex to its new index, with UINT32_MAX for not copied yet. Shared
    // vertices are copied once, at first use, and those no kept triangle uses are left behind.
    std::vector<uint32_t> remap(mesh.positions.size(), UINT32_MAX);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t t[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        // This check must come before the positions are read for `keep`; a triangle with an index
        // out of range is dropped.
        if (t[0] >= remap.size() || t[1] >= remap.size() || t[2] >= remap.size()) continue;
        if (!keep(mesh.positions[t[0]], mesh.positions[t[1]], mesh.positions[t[2]])) continue;
        for (uint32_t v : t) {
            if (remap[v] == UINT32_MAX) {
                remap[v] = static_cast<uint32_t>(m->positions.size());
                m->positions.push_back(mesh.positions[v]);
                if (v < mesh.normals.size()) m->normals.push_back(mesh.normals[v]);
                if (v < mesh.colors.size()) m->colors.push_back(mesh.colors[v]);
            }
            m->indices.push_back(remap[v]);
        }
    }
    // Attributes the source lacked for some vertices are dropped whole, not left ragged.
    if (m->normals.size() != m->positions.size()) m->normals.clear();
    if (m->colors.size() != m->positions.size()) m->colors.clear();
    return m;
}

// Drops triangles facing within 60 degrees of `direction`, since cos 60° is 0.5; one at exactly
// 0.5 stays. `direction` must have unit length for that angle to hold. The facing comes from the
// winding, not from the stored normals.
MeshPtr MeshBuilder::WithoutFacing(const Mesh& mesh, const Vec3& direction) {
    return Filtered(mesh, [&direction](const Vec3& a, const Vec3& b, const Vec3& c) {
        return glm::dot(SafeNormalize(glm::cross(b - a, c - a)), direction) <= 0.5f;
    });
}

// Scale acts first, then rotation, then the move: unrotated, with scale 2 and position (5, 0, 0),
// the point (1, 0, 0) lands at (7, 0, 0).
Mat4 MeshBuilder::Placement(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
    return glm::translate(Mat4(1.f), position) * glm::mat4_cast(FromEuler(eulerDegrees)) *
           glm::scale(Mat4(1.f), scale);
}

// Replaces any normals already there. Triangles that share a vertex blend into a smooth normal, so
// a hard edge needs separate vertices on each side.
void MeshBuilder::ComputeNormals(Mesh& mesh) {
    mesh.normals.assign(mesh.positions.size(), Vec3(0.f));
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size()) continue;
        // The unnormalised cross product weighs each face by its area.
        const Vec3 n =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // A triangle of area 3 pulls three times as hard as one of area 1, so slivers hardly tilt
        // the result.
        mesh.normals[a] += n;
        mesh.normals[b] += n;
        mesh.normals[c] += n;
    }
    for (Vec3& n : mesh.normals) n = SafeNormalize(n);
}

Aabb MeshBuilder::LocalBounds(const Mesh& mesh) {
    // An empty mesh gives a box of zero size at the origin.
    if (mesh.positions.empty()) return {};
    // Starting from a real vertex, not from zero, keeps the origin out of the box when the mesh
    // lies away from it. Vertices that no triangle uses still count.
    Vec3 lo = mesh.positions[0], hi = mesh.positions[0];
    for (const Vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Aabb::FromMinMax(lo, hi);
}

}  // namespace engine
