/*
 * Tests the two halves of resolving a reference: splitting its text into template, path, type and
 * index, and following a path of names down a tree. Both are table-driven and need neither an
 * engine nor files. The second uses a tree of its own and passes in the child lookup as a
 * function.
 */
#include "engine/content/content_reference.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace sg {
namespace {

// One row per form of the grammar: what each part reads as, and the faults.
TEST(ContentReferenceTest, EveryFormSplitsIntoItsParts) {
    // The parts count only as far as the fault allows; the loop below decides which columns are
    // compared.
    struct Row {
        const char* text;
        ReferenceFault fault;
        bool toTemplate;
        const char* templateName;
        const char* path;
        bool below;
        bool hasType;
        const char* type;
        int index;
    };
    // "template:fly" and "template:fly/" both have an empty path and differ only in the below
    // flag. The largest index accepted is 999999999; one more is refused, though an int could hold
    // it.
    const Row rows[] = {
        {"Spider", ReferenceFault::None, false, "", "Spider", false, false, "", 0},
        {"Tree/Branch 2/Leaf", ReferenceFault::None, false, "", "Tree/Branch 2/Leaf", false, false, "", 0},
        {"Tree/Branch#MeshRenderer", ReferenceFault::None, false, "", "Tree/Branch", false, true, "MeshRenderer", 0},
        {"Tree#BoxCollider[2]", ReferenceFault::None, false, "", "Tree", false, true, "BoxCollider", 2},
        {"#Transform", ReferenceFault::None, false, "", "", false, true, "Transform", 0},
        {"Head/Eye#Light[0]", ReferenceFault::None, false, "", "Head/Eye", false, true, "Light", 0},
        {"template:fly", ReferenceFault::None, true, "fly", "", false, false, "", 0},
        {"template:fly/Mesh/Wing", ReferenceFault::None, true, "fly", "Mesh/Wing", true, false, "", 0},
        {"template:fly/", ReferenceFault::None, true, "fly", "", true, false, "", 0},
        {"template:web/Strand#TrailRenderer[1]", ReferenceFault::None, true, "web", "Strand", true, true, "TrailRenderer", 1},
        {"Tree#", ReferenceFault::EmptyType, false, "", "", false, true, "", 0},
        {"Tree#[3]", ReferenceFault::EmptyType, false, "", "", false, true, "", 3},
        {"Tree#Light[", ReferenceFault::BadIndex, false, "", "", false, true, "", 0},
        {"Tree#Light[]", ReferenceFault::BadIndex, false, "", "", false, true, "", 0},
        {"Tree#Light[x]", ReferenceFault::BadIndex, false, "", "", false, true, "", 0},
        {"Tree#Light[-1]", ReferenceFault::BadIndex, false, "", "", false, true, "", 0},
        {"Tree#Light[1000000000]", ReferenceFault::BadIndex, false, "", "", false, true, "", 0},
        {"Tree#Light[999999999]", ReferenceFault::None, false, "", "Tree", false, true, "Light", 999999999},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        ContentReference ref;
        // A leftover 77 would show in rows without a number, where the index must come out as 0.
        ref.index = 77;  // parsing starts afresh
        ASSERT_EQ(ParseContentReference(r.text, ref), r.fault);
        EXPECT_EQ(ref.hasType, r.hasType);
        // After a bad index only hasType is promised; type and index are left open.
        if (r.fault == ReferenceFault::BadIndex) continue;
        EXPECT_EQ(ref.type, r.type);
        EXPECT_EQ(ref.index, r.index);
        // An empty type still has its index checked, so "Tree#[3]" must give 3, but path and
        // template are not compared.
        if (r.fault != ReferenceFault::None) continue;
        EXPECT_EQ(ref.toTemplate, r.toTemplate);
        EXPECT_EQ(ref.templateName, r.templateName);
        EXPECT_EQ(ref.path, r.path);
        EXPECT_EQ(ref.belowTemplateRoot, r.below);
    }
}

struct Node {
    std::string name;
    std::vector<Node> children;
};

// A tree whose names repeat at different depths, and once among siblings.
TEST(ContentReferenceTest, APathIsFollowedOneNameAtATime) {
    Node root{"Root",
              {{"A", {{"B", {{"C", {}}}}, {"C", {}}}},
               {"B", {{"A", {}}}},
               {"Twin", {}},
               {"Twin", {}}}};
    // Counts all children of that name and keeps the last one found, so the pointer means
    // something only when the count is 1.
    const auto named = [](Node& at, std::string_view name) {
        std::pair<Node*, int> found{nullptr, 0};
        for (Node& c : at.children)
            if (c.name == name) {
                found.first = &c;
                ++found.second;
            }
        return found;
    };
    // The empty path is the root itself. "C" exists only deeper down, so it is not found from the
    // root. "Twin" gives no node but a count of 2, which tells an ambiguous name from a missing
    // one. "A//B" asks for a child with an empty name and finds none.
    const struct {
        const char* path;
        const Node* expected;
        int count;
    } cases[] = {
        {"", &root, 1},
        {"A", &root.children[0], 1},
        {"A/B/C", &root.children[0].children[0].children[0], 1},
        {"A/C", &root.children[0].children[1], 1},
        {"B/A", &root.children[1].children[0], 1},
        {"A/B/C/D", nullptr, 0},
        {"C", nullptr, 0},
        {"Twin", nullptr, 2},
        {"A//B", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto [node, count] = FollowObjectPath(&root, c.path, named);
        EXPECT_EQ(node, c.expected);
        EXPECT_EQ(count, c.count);
    }
}

}  // namespace
}  // namespace sg
