#pragma once
// Floating texts: pooled labels that rise a little above a point and are deleted when the rise
// ends. A text deleted early is not deleted again: its tweens stop when its pool takes it back.
// Labels are drawn only on a canvas: a text made without a parent goes onto the manager's screen
// canvas (when it has one), at the screen point of its world point, and rises there as far as
// its height in world units rises on the screen at that point.
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/di/pool.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/abstract_service.h"
#include "foundation/kit/kit_set.h"
#include "foundation/kit/kit_pooled.h"
#include "foundation/kit/pool_installer.h"

namespace Foundation {

// The configuration of the texts (an asset: an object with this component).
class TextConfig : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "TextConfig";
    // How far a text rises, local units.
    float HightAnim = 2.0f;
    // Seconds the rise takes.
    float TimeAmin = 4.0f;
    void Fields(sg::FieldVisitor& v) override {
        v.Field("HightAnim", HightAnim);
        v.Field("TimeAmin", TimeAmin).Min(0);
    }
};

class AbstractText : public KitPooled {
public:
    class Factory : public sg::MemoryPool<AbstractText> {};
    // Local units of the rise per unit of height: 1 in the world, canvas units per world unit
    // on the manager's canvas (set by the manager when it places the text).
    float riseScale = 1.0f;

    // Taken back: the rise stops.
    void OnDespawned() override;
    virtual void GoToUp(const std::string& textToUp) = 0;
    virtual void GoToUp(const std::string& textToUp, float sizeText, float HightAnim) = 0;
};

class ITextManager;

class TextStd : public AbstractText {
public:
    static constexpr std::string_view kTypeName = "TextStd";
    sg::Ref<ITextManager> textManager;
    // The label in its object or children, found at creation.
    sg::Ref<sg::Text> tmp_Text;

    void GoToUp(const std::string& textToUp) override;
    void GoToUp(const std::string& textToUp, float sizeText, float HightAnim) override;
    void Inject(sg::Injector& in) override;
    void Awake() override;

private:
    void Rise(float height);
    void Done();
};

class TextFactory : public PoolInstaller<AbstractText::Factory, 100> {
public:
    static constexpr std::string_view kTypeName = "TextFactory";
};

class ITextManager {
public:
    virtual ~ITextManager() = default;
    virtual TextConfig* textConfig() = 0;
    virtual AbstractText* Creat(sg::Transform* parent, sg::Vector3 posMir, const std::string& textToUp) = 0;
    virtual AbstractText* Creat(sg::Transform* parent, sg::Vector3 posMir, const std::string& textToUp,
                                float sizeText, float HightAnim) = 0;
    // Returns a shown text to its pool; a text not shown (deleted already) is left alone.
    virtual void Del(AbstractText* text) = 0;
};

class TextManager : public AbstractService<ITextManager>, public ITextManager {
public:
    static constexpr std::string_view kTypeName = "TextManager";
    sg::Ref<TextConfig> _textConfig;
    // Authored, optional: the screen canvas of the texts made without a parent.
    sg::Ref<sg::Canvas> canvas;
    sg::Ref<AbstractText::Factory> textFactory;
    // The texts shown.
    KitSet<AbstractText> ListText;

    TextConfig* textConfig() override { return _textConfig.get(); }
    AbstractText* Creat(sg::Transform* parent, sg::Vector3 posMir, const std::string& textToUp) override;
    AbstractText* Creat(sg::Transform* parent, sg::Vector3 posMir, const std::string& textToUp,
                        float sizeText, float HightAnim) override;
    void Del(AbstractText* text) override;

    void Fields(sg::FieldVisitor& v) override {
        v.Field("_textConfig", _textConfig);
        v.Field("canvas", canvas);
    }
    void Inject(sg::Injector& in) override { in.Require(textFactory); }
    void Awake() override;

private:
    AbstractText* Place(sg::Transform* parent, sg::Vector3 posMir);
};

}  // namespace Foundation
