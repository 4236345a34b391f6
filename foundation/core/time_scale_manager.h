#pragma once
// The engine's time scale as the product of every active request: each holder of a
// TimeScaleHandle contributes one factor, and ending one request never undoes another's.
#include <vector>

#include "engine/core/component.h"
#include "foundation/core/abstract_service.h"

namespace Foundation {

class ITimeScaleHandleInternal {
public:
    virtual ~ITimeScaleHandleInternal() = default;
    virtual void Init(float scale) = 0;
    virtual void Reset() = 0;
};

class TimeScaleHandle : public ITimeScaleHandleInternal {
public:
    // True while the handle is active in the manager.
    bool IsValid() const { return isValid; }
    // The factor this handle contributes while active.
    float Scale() const { return scale; }

private:
    void Init(float s) override {
        scale = s;
        isValid = true;
    }
    void Reset() override {
        scale = 0;
        isValid = false;
    }
    bool isValid = false;
    float scale = 0;
};

class ITimeScaleManager {
public:
    virtual ~ITimeScaleManager() = default;
    virtual void BeginTimeScale(TimeScaleHandle* handle, float scale) = 0;
    virtual void EndTimeScale(TimeScaleHandle* handle) = 0;
};

class TimeScaleManager : public AbstractService<ITimeScaleManager>, public ITimeScaleManager {
public:
    static constexpr std::string_view kTypeName = "TimeScaleManager";
    TimeScaleManager() { handles.reserve(10); }
    void Awake() override;
    void BeginTimeScale(TimeScaleHandle* handle, float scale) override;
    void EndTimeScale(TimeScaleHandle* handle) override;

private:
    void Recompute();
    std::vector<TimeScaleHandle*> handles;  // active handles, in the order begun
};

// Applies a configured factor while it is enabled; it switches itself off at creation, so it
// acts only when something enables it later.
class TimeScaleDebug : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "TimeScaleDebug";
    // Authored factor.
    float scale = 0.5f;

    void Fields(sg::FieldVisitor& v) override { v.Field("scale", scale); }
    void Inject(sg::Injector& in) override { in.Require(timeScaleManager); }
    void Awake() override { SetEnabled(false); }
    void OnEnable() override;
    void OnDisable() override;

private:
    sg::Ref<ITimeScaleManager> timeScaleManager;
    std::unique_ptr<TimeScaleHandle> timeScaleHandle;
};

// "TimeScale: {0}" with the engine's time scale in its shortest general form.
std::string FormatTimeScale(float timeScale);

}  // namespace Foundation
