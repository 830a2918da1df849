#pragma once
// A scene change through a colour (black by default): over the first half of the duration
// the old scene fades out to the colour, over the second half the new one fades in. As a
// phone engine does it: the old scene gets onExitTransitionDidStart and the new one onEnter
// at the start; at the end the old one gets onExit and the new one
// onEnterTransitionDidFinish and becomes the running scene. Touches are off meanwhile.
#include "engine/Color.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

namespace lx {

class LayerColor;

class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    Scene* getInScene() const { return inScene_.get(); }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(DrawContext& context, const Mat4& parentTransform, bool parentDirty = true) override;
    // Director: the scene being left (set when the transition starts).
    void setOutScene(Scene* scene);

public:
    TransitionFade();
    ~TransitionFade() override;

protected:
    void finish();
    void switchScenes();

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    LayerColor* fadeLayer_ = nullptr;
    float duration_ = 0.0f;
    bool inSceneShown_ = false;
    bool finished_ = false;
};

}  // namespace lx
