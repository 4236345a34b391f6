/*
 * Checks a described scene against rules that span several components, without running it.
 * SceneWalk first flattens the object tree into a list of the components that will be live, and
 * CheckLevelScene then queries that list by type for each rule. Breaches are added to the caller's
 * problem list with the file and pointer of the component at fault, and no breach stops the later
 * rules. The list borrows from the scene description, which must outlive the check.
 */
#include "game/setup/scene_rules.h"

#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/scene_description.h"
#include "engine/core/bounded_file.h"
#include "engine/paths/spline_path.h"
#include "engine/ui/text.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/elements/abstract_element.h"
#include "foundation/elements/element_manager.h"
#include "foundation/kit/cubes.h"
#include "foundation/kit/passers.h"
#include "foundation/kit/win_coin_manager.h"
#include "foundation/scenes/scene_begin_c.h"
#include "game/flow/counters.h"
#include "game/flow/game_manager.h"
#include "game/spider/pl_data.h"
#include "game/spider/pl_main.h"
#include "game/spider/spider_web_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_manager2.h"
#include "game/world/flying_object_manager.h"
#include "game/world/tree_manager.h"

namespace silkgrove {
namespace {

using Foundation::ConfigElement;

// One component of the scene as the game will meet it.
struct Seen {
    // Both pointers are borrowed from the scene's descriptions; nothing here owns them.
    const sg::ComponentDescription* description;
    const sg::Component* proto;
    bool underCatalogue;  // on an object at or below an element catalogue
};

// Finish all walking before calling All: it returns pointers into `live`, and a further push_back
// could move the elements.
struct SceneWalk {
    std::vector<Seen> live;  // components of active objects, enabled
    // Walks `object` and its children; what is switched off in the file is not met at start.
    void Walk(const sg::ObjectDescription& object, bool underCatalogue) {
        // Returning here drops the whole subtree, so an active child of an inactive parent is not
        // counted either.
        if (!object.active) return;
        // A pass of its own, before anything is recorded, so that a component listed ahead of the
        // catalogue on the same object is marked too. The flag is passed by value, so it reaches
        // the children but not the siblings.
        for (const auto& c : object.components)
            if (c.proto && dynamic_cast<const Foundation::ElementManager*>(c.proto.get()))
                underCatalogue = true;
        for (const auto& c : object.components)
            if (c.proto && c.enabled) live.push_back({&c, c.proto.get(), underCatalogue});
        for (const auto& child : object.children) Walk(*child, underCatalogue);
    }
    // Matches by dynamic_cast, so asking for a base class also finds its derived components.
    // Results keep the walk's order, parents before children.
    template <class T>
    std::vector<std::pair<const T*, const Seen*>> All() const {
        std::vector<std::pair<const T*, const Seen*>> found;
        for (const Seen& s : live)
            if (const T* t = dynamic_cast<const T*>(s.proto)) found.push_back({t, &s});
        return found;
    }
};

void Add(sg::ContentProblems& problems, const Seen& at, const std::string& message) {
    problems.Add(at.description->where.file, at.description->where.pointer, message);
}

template <class... T>
bool IsAny(const sg::Component* c) {
    return (... || (dynamic_cast<const T*>(c) != nullptr));
}

}  // namespace

void CheckLevelScene(const std::filesystem::path& contentDir, const sg::DescriptionSet& scene,
                     sg::ContentProblems& problems) {
    SceneWalk walk;
    for (const auto& root : scene.roots) walk.Walk(*root, false);

    // The element templates the catalogue finds at start, by type; a second of one type stops it.
    std::map<ConfigElement::TypeElement, const Seen*> templates;
    // Elements outside a catalogue are ignored. emplace leaves the first template of a type in
    // place, so with three of one type the second and third are reported.
    for (const auto& [element, seen] : walk.All<Foundation::AbstractElement>()) {
        if (!seen->underCatalogue) continue;
        auto [it, fresh] = templates.emplace(element->typeElement, seen);
        if (!fresh)
            Add(problems, *seen,
                std::string("a second element template of type ") +
                    ConfigElement::NameOf(element->typeElement) +
                    "; the catalogue keeps one template per type");
    }
    // Reports at the component that needs the type, not at the catalogue. The value `not_` stands
    // for no type and needs no template.
    const auto needTemplate = [&](ConfigElement::TypeElement type, const Seen& by, const std::string& why) {
        if (type == ConfigElement::TypeElement::not_ || templates.count(type)) return;
        Add(problems, by,
            why + " " + ConfigElement::NameOf(type) +
                ", but no active element template of that type lies under an element catalogue");
    };

    // A spawner sends creatures of its types along a spline path of the scene.
    for (const auto& [spawner, seen] : walk.All<FlyingObjectManager>()) {
        // A spawner with no types sends nothing, so it needs neither path nor templates.
        if (spawner->_flyingObjects.empty()) continue;
        bool path = false;
        // One path with two or more points anywhere in the scene satisfies every spawner; paths of
        // one point do not add up.
        for (const auto& [p, s] : walk.All<sg::SplinePath>()) path = path || p->points.size() >= 2;
        if (!path)
            Add(problems, *seen,
                "the spawner needs a spline path with at least two points to send creatures along; the "
                "scene has none that is switched on");
        for (auto type : spawner->_flyingObjects) needTemplate(type, *seen, "the spawner spawns");
    }

    // One spider, whose webs come from the catalogue.
    const auto spiders = walk.All<PL_Main>();
    // Starts at 1 so that the first spider is taken as the rightful one: three spiders give two
    // problems.
    for (std::size_t i = 1; i < spiders.size(); ++i)
        Add(problems, *spiders[i].second, "a second spider; a level has one");
    if (spiders.empty())
        for (const auto& [tree, seen] : walk.All<TreeManager>())
            Add(problems, *seen, "a level with a tree needs a spider (a PL_Main); the scene has none");
    // The current web and the available ones are tested separately, so a missing type named in
    // both is reported twice.
    for (const auto& [data, seen] : walk.All<PL_Data>()) {
        needTemplate(data->CurrentWeb, *seen, "the spider lays webs of type");
        for (auto type : data->_availableWebtypes)
            needTemplate(type, *seen, "the spider may lay webs of type");
    }

    // One progress store where something reads or writes progress.
    const auto stores = walk.All<Foundation::DataMainManager>();
    for (std::size_t i = 1; i < stores.size(); ++i)
        Add(problems, *stores[i].second, "a second progress store (DataMainManager); a scene binds one");
    // With no store, the first reader met in the walk is reported and the loop ends, as one
    // missing store would otherwise repeat the message for each reader.
    if (stores.empty())
        for (const Seen& s : walk.live)
            if (IsAny<GameManager, UI_nLevel, UI_coin, UI_LineLevels, SpiderWebManager,
                      Foundation::SceneBegin_C, TutorialManager, TutorialManager2, Foundation::WinCoinManager,
                      Foundation::PasserManager, Foundation::CubeManager>(s.proto)) {
                Add(problems, s,
                    s.description->typeName +
                        " reads the progress, but the scene has no progress store "
                        "(DataMainManager)");
                break;
            }

    // A text's font is a font of fonts/, named without its extension, never a path.
    for (const auto& [text, seen] : walk.All<sg::Text>()) {
        // An empty font name is accepted as it is, without looking for a file.
        if (text->font.empty()) continue;
        bool plain = text->font != "." && text->font != "..";
        // Read as unsigned char so that the bytes of non-ASCII UTF-8 names, 0x80 and up, pass the
        // control character test; as negative signed values they would fail it.
        for (unsigned char c : text->font) plain = plain && c != '/' && c != '\\' && c >= 0x20 && c != 0x7f;
        std::error_code ec;
        // The name is tested before a path is built from it, so one with a separator never reaches
        // the disk. "Title" looks for fonts/Title.ttf. The error_code form makes a failed lookup
        // return false instead of throwing, and it is reported like a missing file.
        if (!plain || !std::filesystem::is_regular_file(contentDir / "fonts" / (text->font + ".ttf"), ec))
            Add(problems, *seen,
                "field \"font\": expected the name of a font of fonts/ (a .ttf file there, named without "
                "\".ttf\"), not \"" +
                    sg::PrintableForMessage(text->font) + "\"");
    }
}

}  // namespace silkgrove
