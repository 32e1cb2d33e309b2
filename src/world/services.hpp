#pragma once

#include <string>
#include <type_traits>

#include "world/level_types.hpp"

namespace kolo {

class GameContext;
class GameEntity;

/// Marker base of the services handed to systems.
class IService {
 public:
  virtual ~IService() = default;
};

/// What a game was started with. Not owned: the level record belongs to the loaded
/// level, the saved game to whoever started the game.
class IGameConfigs {
 public:
  virtual ~IGameConfigs() = default;
  /// The level record; never null once a game starts (the level set-up throws without
  /// one).
  virtual kolo::LevelData* LevelData() const = 0;
  /// nullptr when the game was started without a saved game.
  virtual kolo::KoloSaveData* SaveData() const = 0;
};

/// Hands out what the running game was started with.
class IConfigService : public IService {
 public:
  /// The same configs every time.
  virtual IGameConfigs& LoadConfigs() = 0;
};

/// Makes the scene view of an entity from the template named `assetName`.
class IViewService : public IService {
 public:
  /// Makes the view and links it to `entity`; the view follows the entity's changes and
  /// goes when the entity is destroyed. An absent template gives an empty view object
  /// named after it (no error). Called inside the step, by ViewSystem, once for each
  /// entity that gained View and Asset.
  virtual void Spawn(GameContext& gameContext, GameEntity& entity,
                     const std::string& assetName) = 0;
};

/// Hands services to systems when they are built.
class IServiceProvider {
 public:
  virtual ~IServiceProvider() = default;
  /// The view service as held (may be null: a game without views); not owned.
  virtual IService* ViewService() const = 0;
  /// The config service as held (may be null); not owned.
  virtual IService* ConfigService() const = 0;

  /// The view service when T is IViewService or derives from it, else the config
  /// service when T is IConfigService or derives from it, else nullptr (also when the
  /// held service is not a T).
  template <class T>
  T* GetService() const {
    if constexpr (std::is_base_of_v<IViewService, T>) {
      return dynamic_cast<T*>(ViewService());
    } else if constexpr (std::is_base_of_v<IConfigService, T>) {
      return dynamic_cast<T*>(ConfigService());
    } else {
      return nullptr;
    }
  }
};

/// The provider of a running game; holds, does not own, its two services.
class ServiceProvider final : public IServiceProvider {
 public:
  IService* ViewService() const override { return _viewService; }
  /// Holds `service` (may be null) until replaced; it must outlive the provider's use.
  void ViewService(IService* service) { _viewService = service; }
  IService* ConfigService() const override { return _configService; }
  /// Holds `service` (may be null) until replaced; it must outlive the provider's use.
  void ConfigService(IService* service) { _configService = service; }

 private:
  IService* _viewService = nullptr;
  IService* _configService = nullptr;
};

/// The level record and the saved game (may be null) of one game, set once; holds, does
/// not own, either. The level set-up takes it as it is.
class GameConfigs final : public IGameConfigs {
 public:
  /// Neither record is owned; both must outlive every use of the configs.
  GameConfigs(kolo::LevelData* levelData, kolo::KoloSaveData* saveData)
      : _levelData(levelData), _saveData(saveData) {}
  kolo::LevelData* LevelData() const override { return _levelData; }
  kolo::KoloSaveData* SaveData() const override { return _saveData; }

 private:
  kolo::LevelData* _levelData;
  kolo::KoloSaveData* _saveData;
};

/// The config service of a running game over one configs object.
class ConfigService final : public IConfigService {
 public:
  /// `configs` is not owned and must outlive the service.
  explicit ConfigService(IGameConfigs& configs) : _configs(configs) {}
  IGameConfigs& LoadConfigs() override { return _configs; }

 private:
  IGameConfigs& _configs;
};

}  // namespace kolo
