/*
 * Subscribes to the platform's remote settings, requests a fetch and copies a server answer into
 * the GameFactor on the same object. The id from Awake is what OnDestroy needs to unsubscribe.
 */
#include "game/GameFactorRemote.h"

#include "board/GameFactor.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "platform/Platform.h"

void GameFactorRemote::Awake() {
    RemoteSettings& remote = Platform::Remote();
    // Registered before the fetch, so its answer cannot arrive unheard. The handler captures this
    // component and must be removed before the component goes.
    _remoteHandler = remote.AddFetchCompleted(
        [this](const RemoteSettings::ConfigResponse& response) { ApplyRemoteSettings(response); });
    remote.FetchConfigs(userAttributes{}, appAttributes{});
}

void GameFactorRemote::OnDestroy() {
    // Zero stands for no handler, so a component that never woke, or a repeated call, removes
    // nothing.
    if (_remoteHandler) Platform::Remote().RemoveFetchCompleted(_remoteHandler);
    _remoteHandler = 0;
}

void GameFactorRemote::ApplyRemoteSettings(const RemoteSettings::ConfigResponse& configResponse) {
    switch (configResponse.requestOrigin) {
        case RemoteSettings::ConfigOrigin::Default:
            Debug::Log("No settings loaded this session; using default values.");
            break;
        case RemoteSettings::ConfigOrigin::Cached:
            Debug::Log("No settings loaded this session; using cached values from a previous session.");
            break;
        case RemoteSettings::ConfigOrigin::Remote: {
            Debug::Log("New settings loaded this session; update values accordingly.");
            GameFactor* factor = gameObject()->GetComponent<GameFactor>();
            if (!factor) {
                Debug::LogWarning("GameFactorRemote: no GameFactor beside it; the settings are not taken");
                break;
            }
            factor->assignmentId = Platform::Remote().AssignmentId();
            // The switch is off when the settings hold no "Event1".
            factor->_isEvent1 = Platform::Remote().GetBool("Event1", false);
            break;
        }
    }
}

QD_REGISTER_COMPONENT(GameFactorRemote)
