#pragma once
// References as content files write them, in one grammar:
//
//   [template:name/]Root/Child[#TypeName[n]]
//
// A path of object names from a root ("Root/Child", names separated by '/'), or from the root of
// a template file ("template:name" alone is that root, "template:name/Child" below it); then,
// after '#', a component type, the n-th of that type on the object with "[n]" (0 is the first).
// A reference field holds one; the override keys of a template instance use the same grammar
// without "template:" and with the path below the instance's root ("Child/Path#TypeName", or
// "#TypeName" for the root itself).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sg {

struct ContentReference {
    bool toTemplate = false;
    std::string templateName;  // with toTemplate
    std::string path;          // the object path (below the template's root with toTemplate)
    bool belowTemplateRoot = false;  // "template:name/..." (a '/' after the name), not the root
    bool hasType = false;      // a '#' was written
    std::string type;          // the component type after '#', without "[n]"
    int index = 0;             // the n of "TypeName[n]"
};

enum class ReferenceFault {
    None,
    BadIndex,   // "[n]" is not a closing bracket around up to nine decimal digits
    EmptyType,  // nothing (or only "[n]") after '#'
};

// Splits `text` into its parts; the path's own names are not checked here (an empty, doubled or
// leading '/' is the caller's to refuse, as lookups treat them differently).
ReferenceFault ParseContentReference(std::string_view text, ContentReference& out);

// Follows `path` ("A/B/C") down from `from`, one name at a time. `named(node, name)` gives the
// child of `node` called `name` and how many children are so called. Returns the node reached
// (count 1), or the first step that named none (count 0) or several (count above 1), with a null
// node. An empty path is `from` itself.
template <class Node, class Named>
std::pair<Node*, int> FollowObjectPath(Node* from, std::string_view path, Named named) {
    if (path.empty()) return {from, 1};
    Node* at = from;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view name =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const auto [next, count] = named(*at, name);
        if (count != 1) return {nullptr, count};
        at = next;
        if (slash == std::string_view::npos) return {at, 1};
        start = slash + 1;
    }
}

}  // namespace sg
