/*
 * Only looks for a network and never creates one, so the network must already exist; inactive
 * objects are searched too.
 */
#include "services/ads_sdk_initializer.hpp"

#include "engine/scene.hpp"
#include "services/local_ad_network.hpp"

namespace kolo {

void AdsSdkInitializer::Awake() {
  LocalAdNetwork* network = scene().FindComponent<LocalAdNetwork>(/*includeInactive=*/true);
  if (network != nullptr && !network->IsInitialized()) network->Initialize();
}

}  // namespace kolo
