/*
 * Keeps parameters in one flat list searched by name. The setters and the trigger calls that
 * change state go through Get, which adds a missing entry, while the const readers go through
 * Find, which leaves the list as it is and gives false or zero for an unknown name.
 */
#include "engine/graphics/animator.h"

namespace sg {

Animator::Parameter& Animator::Get(std::string_view name, Kind kind) {
    for (auto& p : parameters)
        if (p.name == name) {
            // The last call decides the kind: after SetBool("x", true), SetFloat("x", 2) makes
            // GetBool("x") false, though the stored b stays true.
            p.kind = kind;
            return p;
        }
    parameters.push_back({std::string(name), kind});
    // The reference lasts only until another parameter is added, since growing the vector may move
    // the entries.
    return parameters.back();
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter& p = Get(name, Kind::Trigger);
    p.b = true;
    ++p.count;
}

void Animator::ResetTrigger(std::string_view name) {
    Get(name, Kind::Trigger).b = false;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    Parameter& p = Get(name, Kind::Trigger);
    const bool was = p.b;
    p.b = false;
    return was;
}

bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->kind == Kind::Trigger && p->b;
}

// Counts SetTrigger calls; resetting or consuming the trigger does not lower it.
int Animator::TriggerCount(std::string_view name) const {
    const Parameter* p = Find(name);
    return p ? p->count : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    Get(name, Kind::Bool).b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->kind == Kind::Bool && p->b;
}

void Animator::SetFloat(std::string_view name, float value) {
    Get(name, Kind::Float).f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->kind == Kind::Float ? p->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    Get(name, Kind::Int).i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->kind == Kind::Int ? p->i : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}

void Animator::Play(std::string_view name) {
    stateName.assign(name);
}

void Animator::Fields(FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("speed", speed);
}

}  // namespace sg
