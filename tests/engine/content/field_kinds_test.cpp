// The kinds of authored fields beyond plain values (record lists, curves, enum lists) and the
// limits declared on fields: read from files, written back, copied, and refused at the JSON
// pointer of the value that breaks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content_fixture.h"
#include "engine/content/content_schema.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_store.h"
#include "engine/core/curve.h"
#include "engine/core/field_copy.h"

using namespace sg;
using namespace sg::test;

namespace {

// The numbers must agree with the name lists passed to the visitor in Row and Authored, because a
// file may give either the name or the number.
enum class Kind { Fly = 0, Enemy = 1, Coin = 2 };

// A plain struct, not a component: it can be the element of a record list because it has a Fields
// method. The initial values are what a row keeps for the fields its file leaves out.
struct Row {
    std::string name;
    int count = 1;
    float weight = 1;
    std::vector<Kind> kinds;
    void Fields(FieldVisitor& v) {
        // The limit concerns a name that is written. The row with the misspelt "nmae" below has to
        // give the unknown key as its one problem, with no second one for the name it leaves
        // empty.
        v.Field("name", name).NotEmpty();
        v.Field("count", count).Min(0);
        v.Field("weight", weight).Positive();
        v.Field("kinds", kinds, {{"Fly", 0}, {"Enemy", 1}, {"Coin", 2}});
    }
};

class Authored : public Component {
public:
    // Has to stay equal to the "type" text in SceneWith and to the key looked up in the schema
    // test.
    static constexpr std::string_view kTypeName = "Authored";
    std::vector<Row> rows;
    Curve widthCurve;
    std::vector<Kind> order;
    float alpha = 1;
    Vector3 scale{1, 1, 1};
    Color tint = Color::white();
    std::vector<float> delays;
    std::string label = "x";
    // One description serves reading, saving, copying and the schema, so a field left out here
    // would be missing from all four. A limit on a list or a color applies to each element, so
    // tint [1, 2, 0] is refused at /tint/1. NotZero looks at the whole vector: [0, 0, 1] passes
    // and [0, 0, 0] is refused at /scale.
    void Fields(FieldVisitor& v) override {
        v.Field("rows", rows);
        v.Field("widthCurve", widthCurve);
        v.Field("order", order, {{"Fly", 0}, {"Enemy", 1}, {"Coin", 2}});
        v.Field("alpha", alpha).Range(0, 1);
        v.Field("scale", scale).NotZero();
        v.Field("tint", tint).Range(0, 1);
        v.Field("delays", delays).Min(0);
        v.Field("label", label).NotEmpty();
    }
};

// The component starts without a "fields" key, and the assignment adds it. With one object and one
// component, every field lies below /objects/0/components/0/fields, the prefix the refusal test
// relies on.
nlohmann::json SceneWith(const nlohmann::json& fields) {
    nlohmann::json doc =
        nlohmann::json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Authored"}]}]})");
    doc["objects"][0]["components"][0]["fields"] = fields;
    return doc;
}

// Holds the less usual forms on purpose: a "//" key that is ignored, a row with only a name, an
// enum list mixing names with the number 1, and a color of three values. The keys "scale" and
// "label" are absent and keep their defaults.
const char* kAuthored = R"({
  "rows": [{"name": "first", "count": 3, "weight": 0.5, "kinds": ["Fly", "Coin"]},
           {"name": "second", "// the rest": "left at their defaults"}],
  "widthCurve": {"keys": [{"time": 0, "value": 0, "outTangent": 0},
                          {"time": 1, "value": 2, "inTangent": 0}]},
  "order": ["Coin", "Fly", 1],
  "alpha": 0, "tint": [0, 1, 0.5], "delays": [0, 0.25]
})";

class FieldKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        ComponentRegistry::Register<Authored>();
    }
    // Throws ContentError when a value is refused, which the refusal test depends on. The returned
    // reference points into the scene held by the fixture's engine, so it must not outlive that
    // engine.
    Authored& Load(const nlohmann::json& fields) {
        Scene& scene = LoadSceneJson(store, SceneWith(fields), "scenes/Test.json", "Test");
        return *scene.Find("A")->GetComponent<Authored>();
    }
    ContentDir dir;
    Engine engine;
    TemplateStore store{engine, dir.root, dir.Project()};
};

TEST_F(FieldKindsTest, RecordListsCurvesAndEnumListsLoadFromAFile) {
    // This test goes through a real file and LoadSceneFile; the others hand the JSON over
    // directly.
    dir.WriteJson("scenes/Level1.json", SceneWith(nlohmann::json::parse(kAuthored)));
    Scene& scene = LoadSceneFile(store, dir.root / "scenes/Level1.json", "Level1");
    const Authored& a = *scene.Find("A")->GetComponent<Authored>();

    ASSERT_EQ(a.rows.size(), 2u);
    EXPECT_EQ(a.rows[0].name, "first");
    EXPECT_EQ(a.rows[0].count, 3);
    EXPECT_FLOAT_EQ(a.rows[0].weight, 0.5f);
    EXPECT_EQ(a.rows[0].kinds, (std::vector<Kind>{Kind::Fly, Kind::Coin}));
    EXPECT_EQ(a.rows[1].name, "second");
    // The second row gave only its name, so the count is the 1 from Row's own initializer.
    EXPECT_EQ(a.rows[1].count, 1);
    EXPECT_TRUE(a.rows[1].kinds.empty());

    ASSERT_EQ(a.widthCurve.keys.size(), 2u);
    // Both tangents facing the piece are 0, so the blend at s = 0.5 is 3s² - 2s³ = 0.5, and
    // between the values 0 and 2 that gives 1.
    EXPECT_FLOAT_EQ(a.widthCurve.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(a.widthCurve.Evaluate(1.0f), 2.0f);
    // The file's plain 1 has become Enemy.
    EXPECT_EQ(a.order, (std::vector<Kind>{Kind::Coin, Kind::Fly, Kind::Enemy}));
}

TEST_F(FieldKindsTest, WrittenBackAndCopiedTheyStayTheSame) {
    Authored& a = Load(nlohmann::json::parse(kAuthored));
    nlohmann::json saved = SaveScene(*engine.activeScene(), store);
    // The file listed only Authored, yet it is saved at index 1, because the object's transform is
    // written before it.
    const auto& fields = saved["objects"][0]["components"][1]["fields"];
    EXPECT_EQ(fields["rows"][0]["kinds"], nlohmann::json::parse(R"(["Fly", "Coin"])"));
    // The entry read as the number 1 comes back as its name: saving writes names whichever form
    // was read.
    EXPECT_EQ(fields["order"], nlohmann::json::parse(R"(["Coin", "Fly", "Enemy"])"));
    EXPECT_EQ(fields["widthCurve"]["keys"][1]["value"], 2);

    // The reload gets an engine of its own, so the first scene stays as it was. `a` refers into
    // that scene and is still compared below.
    Engine other;
    TemplateStore otherStore(other, dir.root, dir.Project());
    Scene& again = LoadSceneJson(otherStore, saved, "saved.json", "Test");
    const Authored& b = *again.Find("A")->GetComponent<Authored>();
    ASSERT_EQ(b.rows.size(), 2u);
    EXPECT_EQ(b.rows[0].kinds, a.rows[0].kinds);
    EXPECT_EQ(b.widthCurve, a.widthCurve);

    // A fresh component on no object, with empty lists and an empty curve, so everything found in
    // it below must have come from the copy.
    Authored copy;
    CopyFields(a, copy, {});
    ASSERT_EQ(copy.rows.size(), 2u);
    EXPECT_EQ(copy.rows[0].name, "first");
    EXPECT_EQ(copy.rows[0].kinds, a.rows[0].kinds);
    EXPECT_EQ(copy.widthCurve, a.widthCurve);
    EXPECT_EQ(copy.order, a.order);
}

struct RefusedCase {
    const char* fields;
    const char* pointer;   // below /objects/0/components/0/fields
    const char* expected;  // a fragment of the message
};

TEST_F(FieldKindsTest, ValuesOutsideTheirLimitsAreRefusedAtTheirPointer) {
    // Pointers follow the nesting: a bad weight in the second row is /rows/1/weight, and an
    // unknown key is reported under the name as written, /rows/0/nmae. Key times that decrease
    // concern a pair of keys, so the problem is placed at /widthCurve/keys and not at one of them.
    // The curve's time range of 0 to 1 comes from the curve, as Authored declares no limit on it.
    const RefusedCase cases[] = {
        {R"({"alpha": 1.5})", "/alpha", "field \"alpha\" of Authored: expected a value from 0 to 1, not 1.5"},
        {R"({"alpha": -0.01})", "/alpha", "from 0 to 1"},
        {R"({"tint": [1, 2, 0]})", "/tint/1", "from 0 to 1, not 2"},
        {R"({"tint": [1, 1, 1, -1]})", "/tint/3", "from 0 to 1, not -1"},
        {R"({"scale": [0, 0, 0]})", "/scale", "not zero in every component"},
        {R"({"delays": [0.5, -1]})", "/delays/1", "expected a value 0 or more, not -1"},
        {R"({"label": ""})", "/label", "expected a text that is not empty"},
        {R"({"rows": [{"name": ""}]})", "/rows/0/name", "not empty"},
        {R"({"rows": [{"name": "a"}, {"name": "b", "weight": 0}]})", "/rows/1/weight",
         "expected a value more than 0, not 0"},
        {R"({"rows": [{"name": "a", "count": -2}]})", "/rows/0/count", "0 or more"},
        {R"({"rows": [{"name": "a", "kinds": ["Fly", "Bee"]}]})", "/rows/0/kinds/1",
         "expected one of Fly, Enemy, Coin, not \"Bee\""},
        {R"({"rows": [{"nmae": "a"}]})", "/rows/0/nmae", "unknown field \"nmae\" of field \"rows\""},
        {R"({"rows": [7]})", "/rows/0", "expected an object of field names and values"},
        {R"({"order": ["Coin", 7]})", "/order/1", "7 is none of their values"},
        {R"({"widthCurve": {"keys": [{"time": 2}]}})", "/widthCurve/keys/0/time", "from 0 to 1, not 2"},
        {R"({"widthCurve": {"keys": [{"time": 0.5}, {"time": 0.25}]}})", "/widthCurve/keys",
         "key times that do not decrease"},
        {R"({"widthCurve": [0, 1]})", "/widthCurve", "expected an object"},
    };
    for (const auto& c : cases) {
        try {
            Load(nlohmann::json::parse(c.fields));
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.fields << " was loaded";
        } catch (const ContentError& e) {
            // Fatal, because problems()[0] is read next; it also stops a case that sets off more
            // than the one problem it was written for.
            ASSERT_EQ(e.problems().size(), 1u) << c.fields << ": " << e.what();
            EXPECT_EQ(e.problems()[0].pointer, std::string("/objects/0/components/0/fields") + c.pointer)
                << c.fields;
            EXPECT_NE(e.problems()[0].message.find(c.expected), std::string::npos)
                << c.fields << ": " << e.problems()[0].message;
        }
    }
}

TEST_F(FieldKindsTest, ValuesAtTheirLimitsLoad) {
    // The first two keys share the time 0, which is allowed because times only must not decrease.
    // The weight 1e-6 is just above its exclusive bound, and the scale needs a single component
    // other than zero.
    Authored& a = Load(nlohmann::json::parse(
        R"({"alpha": 1, "tint": [0, 0, 0, 0], "scale": [0, 0, 1], "delays": [0], "rows": [{"name": "r", "count": 0, "weight": 1e-6}],
            "widthCurve": {"keys": [{"time": 0}, {"time": 0}, {"time": 1}]}})"));
    EXPECT_FLOAT_EQ(a.alpha, 1);
    EXPECT_EQ(a.rows.at(0).count, 0);
}

TEST_F(FieldKindsTest, TheSchemaGivesEachKindWithItsLimitsAndDefaults) {
    const nlohmann::json schema = ContentSchema();
    // A const json does not add a missing key on lookup, and reading one with [] is undefined, so
    // the chained lookups below count on the schema having that shape.
    const nlohmann::json& p = schema["definitions"]["fields"]["Authored"]["properties"];
    using nlohmann::json;
    const json& row = p["rows"]["items"]["properties"];
    EXPECT_EQ(p["rows"]["type"], "array");
    EXPECT_EQ(row["name"]["minLength"], 1);
    EXPECT_EQ(row["count"]["minimum"], 0);
    // Positive() becomes an exclusive bound, unlike the Min(0) of the count, so that 0 itself is
    // ruled out.
    EXPECT_EQ(row["weight"]["exclusiveMinimum"], 0);
    // Names first, then their numbers, as a file may use either.
    EXPECT_EQ(row["kinds"]["items"]["enum"], json::parse(R"(["Fly", "Enemy", "Coin", 0, 1, 2])"));
    const json& key = p["widthCurve"]["properties"]["keys"]["items"]["properties"]["time"];
    EXPECT_EQ(key["minimum"], 0);
    EXPECT_EQ(key["maximum"], 1);
    EXPECT_EQ(p["order"]["items"]["enum"][0], "Fly");
    // Compared as a whole object, so an extra or missing keyword fails here as well as a wrong
    // number.
    EXPECT_EQ(p["alpha"], json::parse(R"({"type": "number", "minimum": 0, "maximum": 1, "default": 1.0})"));
    // A color has more than one accepted form, hence anyOf; the channel bound belongs to the form
    // written as a list of numbers.
    EXPECT_EQ(p["tint"]["anyOf"][0]["items"]["maximum"], 1);
    EXPECT_EQ(p["delays"]["items"]["minimum"], 0);
    // "Not all zero" is no bound on any single element, so it is expressed as an excluded value.
    EXPECT_TRUE(p["scale"].contains("not"));
    EXPECT_EQ(p["label"]["default"], "x");
    // Makes an editor flag a misspelt field, as the loader does.
    EXPECT_EQ(schema["definitions"]["fields"]["Authored"]["additionalProperties"], false);

    const json& types = schema["definitions"]["component"]["properties"]["type"]["enum"];
    EXPECT_NE(std::find(types.begin(), types.end(), "Authored"), types.end());
    // Override keys are an object path, "#", the type name and an optional index, so
    // "Root/B#Authored" and "Root/B#Authored[1]" both match, while "Root/B" without a type does
    // not.
    EXPECT_TRUE(schema["definitions"]["object"]["properties"]["overrides"]["patternProperties"].contains(
        "^[^#]*#Authored(\\[[0-9]+\\])?$"));
}

TEST(Curve, EvaluatesHermitePiecesOnZeroToOne) {
    const Curve smooth{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
    // Keys are time, value, in tangent, out tangent. Here the first key leaves at slope 4 and the
    // second is entered at slope 4, and both count: at s = 0.25 the parts are 0.140625 · 4 =
    // 0.5625, the value part 0.15625 and -0.046875 · 4 = -0.1875, together 0.53125.
    const Curve steep{{{0, 0, 0, 4}, {1, 1, 4, 0}}};
    // Two keys at 0.5 with different values make a jump. The cases look at 0.49 and 0.51, leaving
    // open which side 0.5 itself belongs to.
    const Curve step{{{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}}};
    struct Case {
        const Curve* curve;
        float time, value;
    };
    // Times outside 0 to 1 take the nearer end: Linear(1, 3) gives 1 at -1 and 3 at 2. A curve
    // without keys evaluates to 0.
    const Curve linear = Curve::Linear(1, 3), constant = Curve::Constant(7), none;
    const Case cases[] = {
        {&linear, 0.25f, 1.5f},    {&linear, 1, 3},       {&linear, -1, 1},
        {&linear, 2, 3},           {&smooth, 0.5f, 0.5f}, {&smooth, 0.25f, 0.15625f},  // 3s² - 2s³
        {&steep, 0.25f, 0.53125f},                                                     // h10 · 4 + h01
        {&step, 0.49f, 0},         {&step, 0.51f, 1},     {&constant, 0.3f, 7},
        {&none, 0.5f, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5) << c.time;
    // NaN compares false with everything and could slip past ordinary range checks; it has to give
    // the value at the start.
    EXPECT_EQ(linear.Evaluate(std::nanf("")), 1);
}

// Two distinct types without a name of their own, so each registration below passes one
// explicitly.
class FirstOfAName : public Component {};
class SecondOfAName : public Component {};

TEST(ComponentRegistryNames, ASecondTypeUnderATakenNameIsRefusedNamingBoth) {
    ComponentRegistry::Register<FirstOfAName>("TakenName");
    ComponentRegistry::Register<FirstOfAName>("TakenName");  // the same again is harmless
    try {
        ComponentRegistry::Register<SecondOfAName>("TakenName");
        ADD_FAILURE() << "a second type took the name";
    } catch (const EngineError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("FirstOfAName"), std::string::npos) << what;
        EXPECT_NE(what.find("SecondOfAName"), std::string::npos) << what;
        EXPECT_NE(what.find("TakenName"), std::string::npos) << what;
    }
    // The rule holds the other way round as well: a type that already has a name cannot take a
    // second one.
    EXPECT_THROW(ComponentRegistry::Register<FirstOfAName>("OtherName"), EngineError);
    // The refused attempts must leave the first registration in place.
    EXPECT_EQ(ComponentRegistry::Find("TakenName")->type, std::type_index(typeid(FirstOfAName)));
}

}  // namespace

namespace {

// A limit declared as a float is that float: the decimal it was written as is on it, not past it.
TEST(FieldLimitsOfFloats, AValueEqualToAFloatLimitIsAllowedAndOnlyValuesPastItAreRefused) {
    // The bounds are doubles filled from float literals, so 0.001f keeps its float rounding when
    // widened. Comparing 0.001 with it directly as doubles would refuse the very number that was
    // declared.
    struct Case {
        double min, max;
        bool minExclusive;
        double value;
        bool allowed;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity stands for a side without a limit. The value 999999999 would round to 1e9 as a
    // float and pass, which is why whole numbers are compared exactly. NaN is refused although it
    // is neither below nor above the bound.
    const Case cases[] = {
        {0.001f, inf, false, 0.001, true},  // 0.001f lies a little above 0.001
        {0.001f, inf, false, 0.0009999, false},
        {0.01f, inf, false, 0.01, true},  // 0.01f lies a little below
        {-inf, 0.3f, false, 0.3, true},
        {-inf, 0.3f, false, 0.30001, false},
        {0, inf, true, 1e-50, false},  // more than 0, but 0 as a float
        {0, inf, true, 1e-6, true},
        {1e9, inf, false, 999999999, false},  // whole numbers compare exactly
        {-inf, 1000, false, 1001, false},
        {0.001f, inf, false, std::nan(""), false},
    };
    for (const Case& c : cases) {
        FieldLimits limits;
        limits.min = c.min;
        limits.max = c.max;
        limits.minExclusive = c.minExclusive;
        EXPECT_EQ(limits.Allows(c.value), c.allowed) << c.min << ".." << c.max << ": " << c.value;
    }
}

}  // namespace
