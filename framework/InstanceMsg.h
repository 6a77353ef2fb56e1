// Short non-modal messages at the top, centre or bottom of the screen that
// open, wait and close by themselves. Lives on "InstanceMsg" under "Root".
//
//   InstanceMsg::Instance()->AddMsg("Saved", InstanceMsg::Position::Center, 1.0f);
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"

class TemplateAsset;
class UIPanel;

class InstanceMsg : public Component {
    QD_COMPONENT(InstanceMsg)
  public:
    enum class Position : int { Top = 0, Center = 1, Bottom = 2 };
    static const char* PositionName(Position pos);

    static constexpr int BaseDepth = 30000;
    static constexpr int DepthStep = 5;
    static constexpr float kOffsetY = 236.0f;

    // The one of the loaded scene: made there on the first ask, as the program
    // registered it (app/AppServices); null, with a warning, when nothing did.
    static InstanceMsg* Instance();
    // Makes it in the loaded scene; the registry calls it when Find has none.
    static InstanceMsg* MakeInScene();
    static InstanceMsg* Find();

    // The shown message, or null when the template is missing.
    GameObject* AddMsg(const std::string& msg, Position pos, float duration = 1.0f);
    GameObject* AddMsg(int languageID, Position pos, float duration = 1.0f);
    int GetLastDepth() const;
    UIPanel* getLastPanel() const;

    std::shared_ptr<TemplateAsset> _prefabInstanceMsg;
};

// One shown message: opens, waits `_duration` seconds, closes and removes itself.
class InstanceMsgData : public Component {
    QD_COMPONENT(InstanceMsgData)
  public:
    void Open(const std::string& msg, float duration);
    void CloseWaiting();

    float _duration = 1.0f;
};
