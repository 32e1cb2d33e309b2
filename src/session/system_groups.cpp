/*
 * Fixes the order in which the game's systems run, by the order of the Add calls in each group's
 * constructor. A group is itself a system list, so adding one places its whole content at that
 * point of its parent, and constructing the top groups constructs everything below them. The
 * contexts and services are handed down unchanged, which is how systems in different groups come
 * to work on the same game state. The trailing numbers give each system's place in the tree and
 * have to follow when an Add is inserted or moved.
 */
#include "session/system_groups.hpp"

#include <memory>

#include "level/kolo_game_setup_system.hpp"
#include "physics/after_death_system.hpp"
#include "physics/ball_change_form_system.hpp"
#include "physics/ball_movement_system.hpp"
#include "physics/death_system.hpp"
#include "physics/limit_velocity_filter_system.hpp"
#include "physics/move_spike_position_system.hpp"
#include "physics/move_spike_system.hpp"
#include "physics/movement_input_system.hpp"
#include "physics/open_exit_point_when_collect_full_ring_system.hpp"
#include "physics/slide_control_update_system.hpp"
#include "physics/update_ball_gravity_system.hpp"
#include "physics/update_ball_jump_system.hpp"
#include "session/app_startup_system.hpp"
#include "session/view_system.hpp"
#include "world/entity_event_system.hpp"

namespace kolo {

using std::make_unique;

CoreSystems::CoreSystems(Contexts& contexts, IServiceProvider& serviceProvider) {
  Add(make_unique<AppStartupSystem>(contexts, serviceProvider));  // 1.1
}

GameSystems::GameSystems(Contexts& contexts, IServiceProvider& serviceProvider,
                         const GameConfigs& configs) {
  // First among the rules, so the level is set up before the other systems here are initialised.
  // It is the one child that receives the configs.
  Add(make_unique<KoloGameSetupSystem>(contexts, configs));           // 2.1
  Add(make_unique<BallChangeFormSystem>(contexts, serviceProvider));  // 2.2
  // From here to 2.7 a step goes from input to movement: 2.3.1 runs, then both spike systems,
  // gravity and jump, the two velocity systems, and last BallMovementSystem, which therefore works
  // with what the others left in the same step.
  Add(make_unique<InputSystems>(contexts, serviceProvider));          // 2.3
  Add(make_unique<SpikeSystems>(contexts, serviceProvider));          // 2.4
  Add(make_unique<GravitySystems>(contexts, serviceProvider));        // 2.5
  Add(make_unique<VelocitySystems>(contexts, serviceProvider));       // 2.6
  Add(make_unique<MovementSystems>(contexts, serviceProvider));       // 2.7
  Add(make_unique<CollectSystems>(contexts, serviceProvider));        // 2.8
  // Last of the rules, after movement and collecting, so a death is handled on the state this step
  // produced and not on the one before.
  Add(make_unique<LifeSystems>(contexts, serviceProvider));           // 2.9
}

InputSystems::InputSystems(Contexts& contexts, IServiceProvider& serviceProvider) {
  Add(make_unique<MovementInputSystem>(contexts, serviceProvider));  // 2.3.1
}

SpikeSystems::SpikeSystems(Contexts& contexts, IServiceProvider& serviceProvider) {
  Add(make_unique<MoveSpikeSystem>(contexts, serviceProvider));          // 2.4.1
  // Second, so it sees what MoveSpikeSystem did in the same execute and not one step late.
  Add(make_unique<MoveSpikePositionSystem>(contexts, serviceProvider));  // 2.4.2
}

GravitySystems::GravitySystems(Contexts& contexts, IServiceProvider& serviceProvider) {
  Add(make_unique<UpdateBallGravitySystem>(contexts, serviceProvider));  // 2.5.1
  // Follows the gravity update, so the jump works with this step's gravity.
  Add(make_unique<UpdateBallJumpSystem>(contexts, serviceProvider));     // 2.5.2
}

VelocitySystems::VelocitySystems(Contexts& contexts, IServiceProvider& serviceProvider) {
  Add(make_unique<SlideControlUpdateSystem>(contexts, serviceProvider));   // 2.6.1
  // Runs after slide control and directly before the movement group, so a system that changes the
  // velocity belongs ahead of it if the limit is to cover that change.
  Add(make_unique<LimitVelocityFilterSystem>(contexts, serviceProvider));  // 2.6.2
}

MovementSystems::MovementSystems(Contexts& contexts, IServiceProvider& serviceProvider) {
  Add(make_unique<BallMovementSystem>(contexts, serviceProvider));  // 2.7.1
}

CollectSystems::CollectSystems(Contexts& contexts, IServiceProvider& serviceProvider) {
  Add(make_unique<OpenExitPointWhenCollectFullRingSystem>(contexts, serviceProvider));  // 2.8.1
}

LifeSystems::LifeSystems(Contexts& contexts, IServiceProvider& serviceProvider) {
  Add(make_unique<DeathSystem>(contexts, serviceProvider));       // 2.9.1
  // Must stay behind DeathSystem: swapped, it would meet a death only in the next step.
  Add(make_unique<AfterDeathSystem>(contexts, serviceProvider));  // 2.9.2
}

LateExcuteCoreSystems::LateExcuteCoreSystems(Contexts& contexts,
                                             IServiceProvider& serviceProvider) {
  // A group of its own, placed after all the rules, so an entity they create in a step can get its
  // view in that same execute, before the event systems run.
  Add(make_unique<ViewSystem>(contexts, serviceProvider));  // 3.1
}

GameEventSystems::GameEventSystems(Contexts& contexts) {
  // Takes no services, as these systems need only the contexts. Their order is the order in which
  // listeners hear of changes made in one step: when both life and position change, 4.9 runs
  // before 4.13.
  Add(make_unique<BallEventSystem>(contexts));                     // 4.1
  Add(make_unique<DeathEventSystem>(contexts));                    // 4.2
  Add(make_unique<ExitPointEventSystem>(contexts));                // 4.3
  Add(make_unique<GameOverEventSystem>(contexts));                 // 4.4
  Add(make_unique<GravityBonusTimeEventSystem>(contexts));         // 4.5
  // A bonus time has one system for being set and another for being removed, as do the jump and
  // speed ones below, so a new bonus of this kind needs both.
  Add(make_unique<GravityBonusTimeRemovedEventSystem>(contexts));  // 4.6
  Add(make_unique<JumpBonusTimeEventSystem>(contexts));            // 4.7
  Add(make_unique<JumpBonusTimeRemovedEventSystem>(contexts));     // 4.8
  Add(make_unique<LifeEventSystem>(contexts));                     // 4.9
  Add(make_unique<LifePickupEventSystem>(contexts));               // 4.10
  Add(make_unique<LocalPlayerEventSystem>(contexts));              // 4.11
  Add(make_unique<MoveSpikeEventSystem>(contexts));                // 4.12
  Add(make_unique<PositionEventSystem>(contexts));                 // 4.13
  Add(make_unique<RevivalPointEventSystem>(contexts));             // 4.14
  Add(make_unique<RingEventSystem>(contexts));                     // 4.15
  Add(make_unique<AnyRingCollectedEventSystem>(contexts));         // 4.16
  Add(make_unique<ScoreEventSystem>(contexts));                    // 4.17
  Add(make_unique<SpeedBonusTimeEventSystem>(contexts));           // 4.18
  Add(make_unique<SpeedBonusTimeRemovedEventSystem>(contexts));    // 4.19
}

}  // namespace kolo
