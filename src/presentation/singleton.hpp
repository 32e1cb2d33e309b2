#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/component.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

namespace kolo {

/// The scene that scene singletons are looked up in and made in. The host binds the scene
/// when its engine starts; every bind begins a new run, in which each Singleton<T> starts
/// afresh (tests run many engines in one process). Unbound, Instance returns nullptr.
/// The host unbinds (Bind(nullptr)) before the scene goes.
class SingletonScene {
 public:
  /// Binds `scene` (nullptr unbinds) and begins a new run.
  static void Bind(engine::Scene* scene) {
    CurrentRef() = scene;
    ++Run();
  }
  static engine::Scene* Current() { return CurrentRef(); }
  /// Number of binds so far.
  static std::uint64_t& Run() {
    static std::uint64_t run = 0;
    return run;
  }

 private:
  static engine::Scene*& CurrentRef() {
    static engine::Scene* scene = nullptr;
    return scene;
  }
};

/// A scene component of which the game uses one: Instance takes an existing T from the
/// bound scene or makes one on an object named "<type name> (Singleton)". Once the
/// application quits or a T component is destroyed, the run is shutting down: Instance
/// then writes "[Singleton] Instance '<type name>' already destroyed. Returning null."
/// to the log and returns nullptr, for the rest of the run.
///
/// T derives from engine::Cloneable<T, Singleton<T>>, is default-constructible and
/// states its name in `static constexpr const char* kTypeName`.
template <class T>
class Singleton : public engine::Component {
 public:
  /// The one T, or nullptr while shutting down or with no bound scene. Holds a lock during
  /// the look-up and creation, so two callers never make two.
  static T* Instance() {
    State& s = CurrentState();
    if (s.m_ShuttingDown) {
      engine::Log::Write(std::string("[Singleton] Instance '") + T::kTypeName +
                         "' already destroyed. Returning null.");
      return nullptr;
    }
    std::lock_guard<std::mutex> lock(s.m_Lock);
    if (s.m_Instance == nullptr) {
      engine::Scene* scene = SingletonScene::Current();
      if (scene == nullptr) return nullptr;
      s.m_Instance = scene->FindComponent<T>(true);
      if (s.m_Instance == nullptr) {
        engine::SceneObject& holder =
            scene->CreateObject(std::string(T::kTypeName) + " (Singleton)");
        s.m_Instance = &holder.AddComponent<T>();
        // Scenes are never swapped in this engine: every object outlives "scene loads".
      }
    }
    return s.m_Instance;
  }

  void OnApplicationQuit() override { CurrentState().m_ShuttingDown = true; }
  void OnDestroy() override {
    State& s = CurrentState();
    s.m_ShuttingDown = true;
    if (s.m_Instance == this) s.m_Instance = nullptr;
  }

 protected:
  Singleton() = default;
  Singleton(const Singleton& other) : engine::Component(other) {}

 private:
  struct State {
    std::uint64_t run = 0;
    bool m_ShuttingDown = false;
    std::mutex m_Lock;
    T* m_Instance = nullptr;
  };

  static State& CurrentState() {
    static State state;
    if (state.run != SingletonScene::Run()) {
      state.run = SingletonScene::Run();
      state.m_ShuttingDown = false;
      state.m_Instance = nullptr;
    }
    return state;
  }
};

}  // namespace kolo
