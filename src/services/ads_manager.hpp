#pragma once

#include <functional>
#include <memory>

#include "engine/component.hpp"
#include "services/ads_service.hpp"
#include "services/local_ad_network.hpp"

namespace kolo {

namespace engine {
class Scene;
}

/// How the advertising facade is set up: the desktop cards' settings, or a network of
/// the caller's own (tests) in their place.
struct AdsOptions {
  LocalAdSettings local;
  /// When set, the network the service uses instead of a `LocalAdNetwork`; it must
  /// outlive the manager.
  IAdNetwork* network = nullptr;
};

/// The advertising facade, one for the whole run on a scene object named "AdsManager".
/// Every `IAdsService` call is forwarded to its `MobileAdsService` unchanged.
///
/// At creation (Awake): when another manager is already stored, this one destroys its
/// own scene object at once and does nothing else; otherwise it stores itself and calls
/// Init, so it is ready from its own creation. The stored manager is forgotten when it
/// is destroyed (the engine closing), so a later engine gets a fresh one.
class AdsManager final : public engine::Cloneable<AdsManager>, public IAdsService {
 public:
  /// Name of the scene object made by Instance.
  static constexpr std::string_view kObjectName = "AdsManager";

  explicit AdsManager(AdsOptions options = {}) : _options(options) {}
  /// A copy is a second manager: it destroys itself when awoken.
  AdsManager(const AdsManager& other) : Cloneable(other), IAdsService(), _options(other._options) {}

  /// The stored manager; when there is none, first makes a scene object "AdsManager" in
  /// `scene` with a manager of default options. To choose the options (`--no-ads`), add
  /// the manager yourself before anything asks for it.
  static AdsManager& Instance(engine::Scene& scene);
  /// The stored manager, or null when none has been made.
  static AdsManager* Existing() { return _instance; }

  /// `_service` = a new `MobileAdsService` over the network (a `LocalAdNetwork` added to
  /// this object unless the options name one), then `_service.Init()`.
  void Init() override;
  bool IsInterstitialAdsReady() override;
  bool IsRewardAdsReady() override;
  void ShowBannerAds() override;
  void ShowInterstitialAds(std::string_view placement = {}) override;
  void ShowRewardAds(Action callback, Action skipCallback) override;
  /// The game's back key, for the card on screen first (see IAdsService::HandleBack).
  bool HandleBack() override;
  bool IsShowingAd() const override;

  /// The desktop network this manager made, or null (a network from the options).
  LocalAdNetwork* localNetwork() const { return _local; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static AdsManager* _instance;

  AdsOptions _options;
  std::unique_ptr<IAdsService> _service;
  LocalAdNetwork* _local = nullptr;
};

}  // namespace kolo
