#pragma once
// An animation controller's parameter store: named triggers, booleans, floats and integers that
// game code sets and a renderer's animation (or a test) reads, a playback speed and the name of
// the state it shows. Setting a parameter that does not exist yet creates it. A trigger stays set
// until ResetTrigger or ConsumeTrigger; TriggerCount says how often it was set.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace sg {

class Animator : public Component {
public:
    static constexpr std::string_view kTypeName = "Animator";
    // Name of the controller asset the renderer animates with (authored; may be empty).
    std::string controller;
    // Playback speed factor.
    float speed = 1.0f;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // True when the trigger was set, and clears it (what a state transition does).
    bool ConsumeTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    int TriggerCount(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // The state shown, as a name ("" until Play is called).
    const std::string& state() const { return stateName; }
    void Play(std::string_view stateName);

    void Fields(FieldVisitor& v) override;

private:
    enum class Kind { Trigger, Bool, Float, Int };
    struct Parameter {
        std::string name;
        Kind kind;
        bool b = false;
        float f = 0;
        int i = 0;
        int count = 0;
    };
    Parameter& Get(std::string_view name, Kind kind);
    const Parameter* Find(std::string_view name) const;
    std::vector<Parameter> parameters;
    std::string stateName;
};

}  // namespace sg
