// What the network layer asks of the layer above it that faces the player:
// showing a request's typed result (the fatal error box, a server's message,
// a scene change), asking whether to retry an unreachable server, and the
// wait indicator's object. The framework registers the one the game uses
// (framework/NetResultPresenter); with none registered nothing is shown,
// and the connector still stops on a fatal result.
#pragma once

#include <functional>

class GameObject;
class NetResult;

class NetPresenter {
  public:
    virtual ~NetPresenter() = default;

    // After the request's own caller had it; also for the fatal results
    // that stopped the connector.
    virtual void Present(const NetResult& result) = 0;
    // A reachability attempt failed and more are allowed: ask the player,
    // and call `retry` when the player says so.
    virtual void AskRetry(std::function<void()> retry) = 0;
    // A new wait indicator under the current scene's "Root", or null.
    virtual GameObject* MakeIndicator() = 0;

    // Not owned; it must outlive its registration (Register(nullptr) takes it
    // back). The last registration wins.
    static void Register(NetPresenter* presenter);
    static NetPresenter* Current();
};
