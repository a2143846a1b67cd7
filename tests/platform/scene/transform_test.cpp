/*
 * Checks that the world matrices, positions and rotations a transform hands out stay right after
 * the tree around it changes. The test builds a small tree with two roots, reads every world
 * matrix so that there are kept values to go stale, and then lets one CacheCase move, turn, scale
 * or reparent something. Each object is then compared with a reference worked out from local
 * values alone by walking up its parents. The read before the change is essential: without it the
 * values could be computed fresh and a missed update would go unseen.
 */
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "support/SceneFixture.h"

namespace {

using namespace engine;
using testsupport::SceneFixture;

// The world matrix as a walk up the parents gives it, without anything kept on the way.
glm::mat4 walkedWorld(const Transform& t) {
    // Parents multiply from the left, so a point goes through the object's own matrix first and
    // the root's last.
    glm::mat4 m = t.localMatrix();
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

// Multiplies the local rotations alone, because a matrix that also holds scale does not give its
// rotation directly.
glm::quat walkedRotation(const Transform& t) {
    glm::quat q = t.localRotation();
    for (const Transform* p = t.parent(); p; p = p->parent())
        q = p->localRotation() * q;
    return q;
}

// glm stores columns first, so a[c][r] is column c, row r; the message names the entry that
// differs.
void expectNear(const glm::mat4& a, const glm::mat4& b, const std::string& what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << what << " [" << c << "][" << r << "]";
}

// The pointers do not own the objects, and they go on naming the same ones after a case reparents
// them.
struct Chain {
    // Root / A / B / Leaf, and a second root Other with a child OtherKid.
    Object *root, *a, *b, *leaf, *other, *otherKid;
};

struct CacheCase {
    const char* name;
    std::function<void(Chain&)> act;
};

class TransformCache : public SceneFixture, public ::testing::WithParamInterface<CacheCase> {};

} // namespace

// After every kind of change, each transform's kept world values are what a fresh walk up its
// parents gives, also two and three levels below the change.
TEST_P(TransformCache, WorldValuesFollowEveryChangeAbove) {
    Scene& s = makeScene();
    Chain ch;
    ch.root = &s.createObject("Root");
    ch.a = &s.createObject("A", ch.root);
    ch.b = &s.createObject("B", ch.a);
    ch.leaf = &s.createObject("Leaf", ch.b);
    ch.other = &s.createObject("Other");
    ch.otherKid = &s.createObject("OtherKid", ch.other);
    // A's quarter turn and B's scale make the order of multiplication matter; with plain moves
    // alone, a wrong order would give the same result.
    ch.root->transform().setPosition({1, 2, 3});
    ch.a->transform().setLocalEulerAngles({0, 90, 0});
    ch.b->transform().setLocalPosition({0, 0, 2});
    ch.b->transform().setLocalScale({2, 2, 2});
    ch.leaf->transform().setLocalPosition({1, 0, 0});
    ch.other->transform().setPosition({-5, 0, 0});
    ch.otherKid->transform().setLocalEulerAngles({30, 0, 0});
    std::vector<Object*> all{ch.root, ch.a, ch.b, ch.leaf, ch.other, ch.otherKid};
    // Read everything once, so that every value is kept before the change.
    for (Object* o : all)
        (void)o->transform().localToWorldMatrix();

    GetParam().act(ch);

    for (Object* o : all) {
        const Transform& t = o->transform();
        glm::mat4 walked = walkedWorld(t);
        expectNear(t.localToWorldMatrix(), walked, o->name());
        // The fourth column of a world matrix is the position.
        EXPECT_NEAR(glm::length(t.position() - glm::vec3(walked[3])), 0.0f, 1e-4f) << o->name();
        // q and -q are the same rotation, so only the size of the dot product counts: 1 means
        // equal.
        EXPECT_NEAR(std::abs(glm::dot(t.rotation(), walkedRotation(t))), 1.0f, 1e-5f) << o->name();
        expectNear(t.worldToLocalMatrix(), glm::inverse(walked), o->name() + " inverse");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCache,
    ::testing::Values(CacheCase{"RootMoves",
                                [](Chain& c) {
                                    c.root->transform().setPosition({4, 0, -1});
                                }},
                      CacheCase{"RootTurns",
                                [](Chain& c) {
                                    c.root->transform().setEulerAngles({10, 20, 30});
                                }},
                      CacheCase{"MiddleScales",
                                [](Chain& c) {
                                    // Uneven scale gives the axes of the matrices different
                                    // lengths, while the world rotations must not change.
                                    c.a->transform().setLocalScale({1, 3, 0.5f});
                                }},
                      CacheCase{"LeafMovesInWorld",
                                [](Chain& c) {
                                    c.leaf->transform().setPosition({0, 0, 0});
                                }},
                      CacheCase{"DeepMoveThenRootMove",
                                [](Chain& c) {
                                    // Nothing is read between the two changes, so the second
                                    // arrives while B and Leaf are already out of date; it must
                                    // still reach A.
                                    c.b->transform().setLocalPosition({0, 5, 0});
                                    c.root->transform().setLocalPosition({0, -1, 0});
                                }},
                      CacheCase{"ReparentKeepingWorld",
                                [](Chain& c) { c.b->transform().setParent(&c.otherKid->transform()); }},
                      CacheCase{
                          "ReparentKeepingLocal",
                          [](Chain& c) { c.b->transform().setParent(&c.otherKid->transform(), false); }},
                      CacheCase{"ReparentThenOldParentMoves",
                                [](Chain& c) {
                                    c.b->transform().setParent(&c.other->transform(), false);
                                    // B and Leaf hang under Other by now, so this move must leave
                                    // them where they are.
                                    c.a->transform().setLocalPosition({9, 9, 9});
                                }},
                      CacheCase{"ReparentThenNewParentMoves",
                                [](Chain& c) {
                                    c.b->transform().setParent(&c.other->transform(), false);
                                    // Reaches B and Leaf only if the reparenting also made B known
                                    // to its new parent.
                                    c.other->transform().setEulerAngles({0, 45, 0});
                                }},
                      CacheCase{"DetachToRoot", [](Chain& c) { c.leaf->transform().setParent(nullptr); }},
                      CacheCase{"LookAtAndRotate",
                                [](Chain& c) {
                                    c.a->transform().lookAt({10, 5, 0});
                                    c.b->transform().rotate({0, 0, 45}, true);
                                }}),
    [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });
