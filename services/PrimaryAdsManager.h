// Adapter of the primary advertisement network: placements by name, results
// through the network's listener, deferred by 0.01 s to the engine's update.
// Settings: ads.primary.gameId.android, ads.primary.gameId.ios,
// ads.primary.bannerId, ads.primary.interstitialId, ads.primary.tag.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/PrimaryAdNetwork.h"
#include "services/AdsObject.h"

// Listens to the network through private inheritance, so outside code cannot call the OnAds
// methods or treat this object as a listener.
class PrimaryAdsManager : public AdsObject, private PrimaryAdNetwork::Listener {
    QD_COMPONENT(PrimaryAdsManager)
  public:
    // Placement of the rewarded ad; unlike the other two it is not read from the settings in
    // Awake.
    std::string _zoneID = "rewardedVideo";
    std::string _bannerId;
    std::string _interstitialId;
    // Holds a value only between the end of an ad and AdsResult.
    std::optional<PrimaryAdNetwork::ShowResult> _eShowResult;
    std::string _region = "default";
    // Game id by platform prefix and region, such as "and_default".
    std::map<std::string, std::string> _gameIdList;
    // Handed to the network when it starts, so it has to be set before Initialize.
    bool enableTestMode = false;

    void Awake() override;
    void OnDestroy() override;

    bool Initialize() override;
    bool IsReady(AdsType adsType) override;
    // Returns 1 when an ad was put up, 0 when not.
    int Show(AdsType adsType, AdsMessage del) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;

    void libinit();
    void AdsResult();

  private:
    void OnAdsReady(const std::string& placementId) override;
    void OnAdsError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placementId) override;
    void OnAdsDidFinish(const std::string& placementId, PrimaryAdNetwork::ShowResult result) override;

    Routine WatchStartUp();

    // True while this object is registered with the network.
    bool _listening = false;
};
