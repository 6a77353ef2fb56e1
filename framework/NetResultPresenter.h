// What the player sees of the game server's answers: the network layer hands
// each request's typed result here once the request's own caller had it.
//   - a fatal result (the connector stopped): a one-button box that ignores
//     the back key, with the block's text (maintenance, version, block,
//     kick) or "could not connect" and its error code; its button goes back
//     to "Title" with a fade;
//   - what an accepted answer asks to show: a scene change, an instant
//     message or a one-button box, the server's words shown without markup;
//   - a failed reachability check asks the player to retry.
// The framework registers the one instance with NetPresenter at start.
#pragma once

#include <string>

#include "network/NetPresenter.h"

class NetResult;
class GameObject;

class NetResultPresenter : public NetPresenter {
  public:
    void Present(const NetResult& result) override;
    void AskRetry(std::function<void()> retry) override;
    GameObject* MakeIndicator() override;

    // The text of the fatal box for `result`.
    static std::string FatalText(const NetResult& result);
    // A scene named by the server: itself when the game has it, else "Title"
    // with a warning line ("Title" too when empty).
    static std::string SceneFromServer(const std::string& name);
    // Turns off markup on the "Msg" label of a shown box or message.
    static void ShowPlain(GameObject* shown);

  private:
    void ShowFatal(const NetResult& result);
};
