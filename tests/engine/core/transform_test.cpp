// World values are kept by each transform and must follow every change above it: a chain with a
// side branch, each link offset, turned and scaled, is changed at different depths and every
// node's world values are compared with the product of the local values up its chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/field_copy.h"

namespace sg {
namespace {

// The world matrix made from the local values up the chain, without the transforms' caches.
Matrix4x4 ChainMatrix(const Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    for (const Transform* p = t->parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

void ExpectFollowsChain(const Transform* t, const std::string& what) {
    SCOPED_TRACE(what + ": " + t->gameObject()->name);
    const Matrix4x4 want = ChainMatrix(t);
    const Matrix4x4 got = t->localToWorldMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], 1e-4f) << "entry " << i;
    const Vector3 p = want.MultiplyPoint3x4(Vector3());
    EXPECT_NEAR(Vector3::Distance(t->position(), p), 0.0f, 1e-4f);
    const Vector3 probe(0.3f, -1.2f, 2.0f);
    EXPECT_NEAR(Vector3::Distance(t->InverseTransformPoint(want.MultiplyPoint3x4(probe)), probe), 0.0f, 1e-3f);
    // Rotation and scale are the products of the local ones (under non-uniform scale they are
    // not the matrix's axes).
    Quaternion r = t->localRotation();
    Vector3 s = t->localScale();
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        r = p->localRotation() * r;
        s = Vector3::Scale(p->localScale(), s);
    }
    EXPECT_NEAR(Vector3::Distance(t->up(), r * Vector3::up()), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(t->lossyScale(), s), 0.0f, 1e-4f);
}

struct Tree {
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    // root > a > b > c, and root > side
    Transform* root = Make("root", nullptr, {1, 2, 3}, {0, 0, 30}, {2, 2, 2});
    Transform* a = Make("a", root, {0.5f, -1, 0}, {0, 20, 0}, {1, 0.5f, 1});
    Transform* b = Make("b", a, {2, 0, 1}, {10, 0, 45}, {1.5f, 1, 1});
    Transform* c = Make("c", b, {-1, 1, 0.25f}, {0, 0, -60}, {1, 1, 3});
    Transform* side = Make("side", root, {0, 4, 0}, {5, 5, 5}, {0.75f, 0.75f, 0.75f});
    std::vector<Transform*> all{root, a, b, c, side};

    Transform* Make(const char* name, Transform* parent, Vector3 p, Vector3 e, Vector3 s) {
        Transform* t = scene.CreateGameObject(name, parent)->transform();
        t->SetLocalPosition(p);
        t->SetLocalEulerAngles(e);
        t->SetLocalScale(s);
        return t;
    }
};

struct Change {
    const char* name;
    std::function<void(Tree&)> apply;
    // The nodes whose world values change (the others keep their change counts).
    std::vector<std::string> moved;
};

class TransformCache : public ::testing::TestWithParam<Change> {};

TEST_P(TransformCache, EveryNodeFollowsTheChangeAndOnlyTheMovedOnesCountIt) {
    Tree tree;
    // Read every world value first, so that the caches are filled before the change.
    for (Transform* t : tree.all) ExpectFollowsChain(t, "before");
    std::vector<std::uint64_t> counts;
    for (Transform* t : tree.all) counts.push_back(t->worldChangeCount());
    GetParam().apply(tree);
    for (std::size_t i = 0; i < tree.all.size(); ++i) {
        Transform* t = tree.all[i];
        ExpectFollowsChain(t, GetParam().name);
        const auto& moved = GetParam().moved;
        const bool shouldMove = std::find(moved.begin(), moved.end(), t->gameObject()->name) != moved.end();
        EXPECT_EQ(t->worldChangeCount() != counts[i], shouldMove) << t->gameObject()->name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCache,
    ::testing::Values(
        Change{"root moves", [](Tree& t) { t.root->SetLocalPosition({-4, 0, 1}); }, {"root", "a", "b", "c", "side"}},
        Change{"middle turns", [](Tree& t) { t.a->SetLocalRotation(Quaternion::Euler({0, 0, 90})); }, {"a", "b", "c"}},
        Change{"middle scales", [](Tree& t) { t.b->SetLocalScale({3, 1, 0.5f}); }, {"b", "c"}},
        Change{"leaf placed in the world", [](Tree& t) { t.c->SetPosition({7, 7, 7}); }, {"c"}},
        Change{"middle turned in the world", [](Tree& t) { t.b->SetRotation(Quaternion::Euler({0, 90, 0})); },
               {"b", "c"}},
        Change{"rotated about its own axes", [](Tree& t) { t.a->Rotate({0, 0, 15}); }, {"a", "b", "c"}},
        Change{"translated", [](Tree& t) { t.side->Translate({1, 0, 0}); }, {"side"}},
        Change{"looks at a point", [](Tree& t) { t.b->LookAt({5, -5, 2}); }, {"b", "c"}},
        Change{"moved under another parent, keeping its world values",
               [](Tree& t) { t.b->SetParent(t.side, true); }, {"b", "c"}},
        Change{"moved under another parent, keeping its local values",
               [](Tree& t) { t.b->SetParent(t.side, false); }, {"b", "c"}},
        Change{"made a root", [](Tree& t) { t.a->SetParent(nullptr, false); }, {"a", "b", "c"}},
        Change{"values written by a field copy",
               [](Tree& t) { CopyFields(*t.side, *t.a, {}); }, {"a", "b", "c"}},
        Change{"set to the values it has", [](Tree& t) {
                   t.a->SetLocalPosition(t.a->localPosition());
                   t.a->SetLocalScale(t.a->localScale());
                   t.root->SetPosition(t.root->position());
               }, {}},
        // Two changes above a node that is stale from the first: the second must still reach it.
        Change{"two changes, the middle read between them",
               [](Tree& t) {
                   t.root->SetLocalPosition({0, 0, 0});
                   (void)t.a->position();
                   t.root->SetLocalRotation(Quaternion::Euler({0, 0, -80}));
               },
               {"root", "a", "b", "c", "side"}}),
    [](const ::testing::TestParamInfo<Change>& info) {
        std::string n;
        for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST(TransformCache, ACountSeenWhileAnAncestorWasStaleStillSeesTheNextChange) {
    Tree tree;
    tree.root->SetLocalPosition({9, 9, 9});  // everything below is stale now
    const std::uint64_t seen = tree.c->worldChangeCount();
    const Vector3 before = tree.c->position();
    tree.a->SetLocalPosition({0, 0, 5});
    EXPECT_NE(tree.c->worldChangeCount(), seen);
    EXPECT_GT(Vector3::Distance(tree.c->position(), before), 0.1f);
    ExpectFollowsChain(tree.c, "after");
}

}  // namespace
}  // namespace sg
