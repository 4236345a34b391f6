/*
 * Supplies what the content tests share: component types with many kinds of field, a valid project
 * and a throwaway content folder. A test first calls RegisterTestComponents, since content files
 * name types by text, and then fills a ContentDir. Some components write to the list behind Calls
 * when they wake, are enabled or are destroyed, which shows a test what came to life. That list
 * lives as long as the program, so a test that reads it should clear it just before the step it
 * watches.
 */
#pragma once
// Test components and a content folder in a temporary directory.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/project_settings.h"
#include "engine/content/transform_types.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/di/container.h"
#include "engine/di/pool.h"
#include "tests/support/temp_dir.h"

namespace sg::test {

// A static inside an inline function is one object for the whole program, so the components and
// the tests see the same list.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct IFace {
    virtual ~IFace() = default;
    virtual int Id() const = 0;
};

// The values have gaps, so a number such as 3 lies between valid ones and still has no name.
enum class Mode { Idle = 0, Walk = 5, Jump = 7 };

// Can be referred to by its own type or through IFace, and so fits both the target and the face
// field of Everything.
class Target : public Component, public IFace {
public:
    int id = 0;
    void Fields(FieldVisitor& v) override { v.Field("id", id); }
    int Id() const override { return id; }
};

class Other : public Component {
public:
    void Fields(FieldVisitor&) override {}
};

class Everything : public Component {
public:
    bool flag = false;
    int count = 1;
    float speed = 0.5f;
    std::string label = "none";
    Vector2 size{1, 1};
    Vector3 offset;
    Quaternion turn;
    Color tint = Color::white();
    LayerMask mask;
    Mode mode = Mode::Idle;
    std::vector<float> steps;
    std::vector<Ref<GameObject>> points;
    Ref<GameObject> object;
    Ref<Target> target;
    Ref<IFace> face;
    Ref<Transform> place;
    // These two are not listed in Fields, so content can't set them. They record what Awake saw:
    // -1 means it has not run, -2 in the second means it ran without a target.
    int seenCountAtAwake = -1;
    int seenTargetAtAwake = -1;

    void Fields(FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        // The broken files test both ends of this range with -1 and 101.
        v.Field("speed", speed).Range(0, 100);
        v.Field("label", label);
        v.Field("size", size);
        v.Field("offset", offset);
        v.Field("turn", turn);
        v.Field("tint", tint);
        v.Field("mask", mask);
        // The pairs repeat the values of Mode and must be changed together with it.
        v.Field("mode", mode, {{"Idle", 0}, {"Walk", 5}, {"Jump", 7}});
        v.Field("steps", steps);
        v.Field("points", points);
        v.Field("object", object);
        v.Field("target", target);
        v.Field("face", face);
        v.Field("place", place);
    }
    void Awake() override {
        seenCountAtAwake = count;
        seenTargetAtAwake = target ? target->id : -2;
        Calls().push_back("awake " + gameObject()->name);
    }
    void OnEnable() override { Calls().push_back("enable " + gameObject()->name); }
    void OnDestroy() override { Calls().push_back("destroy " + gameObject()->name); }
    void OnSpawned(IDespawner&) {}
    void OnDespawned() {}
};

class WideTransform : public Transform {
public:
    float width = 100;
    // The base call keeps the ordinary transform fields readable; width only adds to them.
    void Fields(FieldVisitor& v) override {
        Transform::Fields(v);
        v.Field("width", width);
    }
};

struct ISettled {
    virtual ~ISettled() = default;
};
// Binds itself when built; a copy of a template with it binds where the copy goes.
class Settled : public Component, public IInstaller, public ISettled {
public:
    void InstallBindings(DiContainer& c) override { c.Bind<ISettled>(this); }
};
// Needs a binding that a held template never has.
class Needy : public Component {
public:
    Ref<ISettled> settled;
    void Inject(Injector& in) override { in.Require(settled); }
    void Awake() override { Calls().push_back("awake needy " + gameObject()->name); }
};

// Tests call this at their start, so it has to bear being run many times in one program.
inline void RegisterTestComponents() {
    RegisterCoreComponents();
    ComponentRegistry::Register<Target>("Target");
    ComponentRegistry::Register<Other>("Other");
    ComponentRegistry::Register<Everything>("Everything");
    ComponentRegistry::Register<WideTransform>("WideTransform");
    ComponentRegistry::Register<Settled>("Settled");
    ComponentRegistry::Register<Needy>("Needy");
    RegisterContentTransform<WideTransform>();
}

// Parsed anew at each call, so a test may alter its copy without touching another's.
inline nlohmann::json ProjectJson() {
    return nlohmann::json::parse(R"({
      "fixedTimestep": 0.02,
      "referenceResolution": [1080, 1920],
      "layers": {"Default": 0, "UI": 5, "Tree": 8, "PL": 9, "Web": 10, "FlyingObject": 11},
      "collisionMatrix": {"ignore": [["Web", "Web"], ["Tree", "FlyingObject"]]},
      "tags": ["Player", "MainCamera"],
      "scenes": ["Start", "Level1", "Level2"],
      "gameSettings": {"checkBase": 1234, "name": "silk"}
    })");
}

// A content folder in a fresh temporary directory, removed at the end.
class ContentDir {
public:
    ContentDir() {
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
    }
    // A copy would point to the same folder, which goes away with its first owner.
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    // Binary mode keeps line breaks and NUL bytes as given. The stream closes on return, so the
    // text can be read at once.
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream out(root / relative, std::ios::binary | std::ios::trunc);
        out << text;
    }
    void WriteJson(const std::string& relative, const nlohmann::json& j) const { Write(relative, j.dump(2)); }
    // Reads the built-in JSON, not the project.json in the folder, so changes a test wrote there
    // don't show here.
    ProjectSettings Project() const {
        ContentProblems p;
        return ProjectSettings::Parse(ProjectJson(), "project.json", p);
    }

    sg::test::TempDir folder{"content"};

    // Must stay below folder: members are initialised in order of declaration, and this one asks
    // folder for its path.
    std::filesystem::path root = folder.Path();
};

}  // namespace sg::test
