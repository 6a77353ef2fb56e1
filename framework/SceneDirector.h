// The scene director's current-scene record, reached through Instance. The
// scene changes, fades and back-key handling come with the director itself.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

class SceneBase;

class SceneDirector : public Component {
    QD_COMPONENT(SceneDirector)
public:
    static SceneDirector* Instance();
    // The current scene's component; null when there is none.
    static SceneBase* GetCurScene();
    void SetCurrentScene(SceneBase* curScene);

    Handle<SceneBase> _curScene;
};
