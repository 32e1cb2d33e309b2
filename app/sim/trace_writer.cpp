/*
 * Builds one JSON line per call by appending to the caller's string, without a JSON library. The
 * constructor looks up the entity groups once; each `Write` then reads the ball, the exit, the
 * spikes and the collected things from them in a fixed order. Small helpers write a key with a
 * number, a pair or null, so an absent component keeps its key in the line. Lists are sorted
 * before they are written, which keeps the text independent of the order in which a group returns
 * its entities.
 */
#include "trace_writer.hpp"

#include <algorithm>
#include <charconv>

#include "level/level_data.hpp"
#include "world/game_matcher.hpp"

namespace kolo::sim {

namespace {

// The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
// of room. `to_chars` adds no terminating zero; the end comes from `result.ptr`.
void Int(std::string& out, long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Starts with a comma, so it cannot write the first key of an object; `Write` spells out "step"
// itself for that reason. The key is not escaped and must be plain text.
void Key(std::string& out, const char* key) {
  out += ",\"";
  out += key;
  out += "\":";
}

void Bool(std::string& out, bool value) {
  out += value ? "true" : "false";
}

// `field` is called only when the component exists, so the accessors passed in need no null check.
template <class C, class F>
void IntOrNull(std::string& out, const char* key, const C* component, F field) {
  Key(out, key);
  if (component == nullptr) {
    out += "null";
  } else {
    Int(out, field(*component));
  }
}

// An absent component gives a single null, not a pair of nulls.
template <class C, class F, class G>
void PairOrNull(std::string& out, const char* key, const C* component, F first, G second) {
  Key(out, key);
  if (component == nullptr) {
    out += "null";
    return;
  }
  out += '[';
  Int(out, first(*component));
  out += ',';
  Int(out, second(*component));
  out += ']';
}

}  // namespace

// Collected things must also have a `GridId`, because `WriteCollectedIds` reads it without a null
// check.
TraceWriter::TraceWriter(GameContext& context)
    : _balls(context.GetGroup(GameMatcher::Ball())),
      _exits(context.GetGroup(GameMatcher::ExitPoint())),
      _spikes(context.GetGroup(GameMatcher::MoveSpike())),
      _rings(context.GetGroup(GameMatcher::AllOf({&GameMatcher::Ring(), &GameMatcher::GridId()}))),
      _lifePickups(context.GetGroup(
          GameMatcher::AllOf({&GameMatcher::LifePickup(), &GameMatcher::GridId()}))),
      _revivalPoints(context.GetGroup(
          GameMatcher::AllOf({&GameMatcher::RevivalPoint(), &GameMatcher::GridId()}))) {}

void TraceWriter::Write(long long step, std::string& line) {
  // Clearing lets the caller pass the same string for each step and reuse its storage.
  line.clear();
  line += "{\"step\":";
  Int(line, step);
  WriteBall(_balls.GetSingleEntity<GameEntity>(), line);
  Key(line, "exit");
  const GameEntity* exit = _exits.GetSingleEntity<GameEntity>();
  if (exit == nullptr) {
    line += "null";
  } else {
    Bool(line, exit->exitPoint()->isOpen);
  }
  WriteSpikes(line);
  WriteCollected(line);
  line += "}\n";
}

// The `get` helper takes a pointer to an accessor and yields null when there is no ball, so the
// writers below treat a missing ball like a missing component.
void TraceWriter::WriteBall(const GameEntity* ball, std::string& line) {
  // With no ball every ball value reads as absent.
  const auto get = [ball](auto member) { return ball == nullptr ? nullptr : (ball->*member)(); };
  const auto value = [](const auto& c) { return c.value; };
  const auto remain = [](const auto& c) { return c.remain; };
  IntOrNull(line, "x", get(&GameEntity::position), [](const auto& c) { return c.x; });
  IntOrNull(line, "y", get(&GameEntity::position), [](const auto& c) { return c.y; });
  // The form is written as the enum's number, so renumbering `BallForm` would change the trace.
  IntOrNull(line, "form", get(&GameEntity::ball),
            [](const auto& c) { return static_cast<int>(c.value); });
  PairOrNull(
      line, "vel", get(&GameEntity::velocity), [](const auto& c) { return c.x; },
      [](const auto& c) { return c.y; });
  IntOrNull(line, "life", get(&GameEntity::life), value);
  IntOrNull(line, "score", get(&GameEntity::score), value);
  IntOrNull(line, "rings", get(&GameEntity::ringCollected), value);
  IntOrNull(line, "dir", get(&GameEntity::direction), value);
  IntOrNull(line, "jo", get(&GameEntity::jumpOffset), value);
  IntOrNull(line, "slide", get(&GameEntity::slideControl), value);
  PairOrNull(
      line, "mass", get(&GameEntity::mass), [](const auto& c) { return c.maxGravityVelocity; },
      [](const auto& c) { return c.gravityAccel; });
  // The flags have no null form: without a ball they read false, the same as a ball whose flag is
  // not set.
  Key(line, "grounded");
  Bool(line, ball != nullptr && ball->isGrounded());
  Key(line, "gbonus");
  Bool(line, ball != nullptr && ball->isGravityBonus());
  Key(line, "cflag");
  Bool(line, ball != nullptr && ball->isCollisionFlag());
  Key(line, "rflag");
  Bool(line, ball != nullptr && ball->isCollisionRubberFlag());
  IntOrNull(line, "speed", get(&GameEntity::speedBonusTime), remain);
  IntOrNull(line, "gtime", get(&GameEntity::gravityBonusTime), remain);
  IntOrNull(line, "jtime", get(&GameEntity::jumpBonusTime), remain);
  Key(line, "dead");
  Bool(line, ball != nullptr && ball->hasDeath());
  IntOrNull(line, "countdown", get(&GameEntity::countdownAfterDeath), value);
  Key(line, "over");
  // Three outcomes: null while the component is absent, otherwise true or false from `passed`.
  if (const GameOverComponent* over = get(&GameEntity::gameOver)) {
    Bool(line, over->passed);
  } else {
    line += "null";
  }
  Key(line, "revival");
  // Written as [cell x, cell y, form], with the form as its enum number.
  if (const RevivalDataComponent* revival = get(&GameEntity::revivalData)) {
    line += '[';
    Int(line, revival->respawnCellX);
    line += ',';
    Int(line, revival->respawnCellY);
    line += ',';
    Int(line, static_cast<int>(revival->respawnBallForm));
    line += ']';
  } else {
    line += "null";
  }
  IntOrNull(line, "change", get(&GameEntity::ballChangeForm),
            [](const auto& c) { return static_cast<int>(c.targetForm); });
}

void TraceWriter::WriteSpikes(std::string& line) {
  Key(line, "spikes");
  _spikes.GetEntities(_entities);
  // Creation order gives each spike the same place in the list on every line, so traces can be
  // compared position by position.
  std::sort(_entities.begin(), _entities.end(), [](const GameEntity* a, const GameEntity* b) {
    return a->creationIndex() < b->creationIndex();
  });
  line += '[';
  bool first = true;
  for (const GameEntity* spike : _entities) {
    const MoveSpikeData* d = spike->moveSpike()->data;
    if (!first) line += ',';
    first = false;
    // A spike without data still takes its place as null, so the spikes after it do not shift.
    if (d == nullptr) {
      line += "null";
      continue;
    }
    line += '[';
    Int(line, d->mMOOffsetX);
    line += ',';
    Int(line, d->mMOOffsetY);
    line += ',';
    Int(line, d->mMODirectionX);
    line += ',';
    Int(line, d->mMODirectionY);
    line += ']';
  }
  line += ']';
}

// The place in the outer list tells the kind: rings, life pickups, revival points. Empty lists are
// kept, so rings 3 and 7 alone give [[3,7],[],[]].
void TraceWriter::WriteCollected(std::string& line) {
  Key(line, "got");
  line += '[';
  WriteCollectedIds(
      _rings, [](const GameEntity& e) { return e.ring()->collected; }, line);
  line += ',';
  WriteCollectedIds(
      _lifePickups, [](const GameEntity& e) { return e.lifePickup()->collected; }, line);
  line += ',';
  WriteCollectedIds(
      _revivalPoints, [](const GameEntity& e) { return e.revivalPoint()->collected; }, line);
  line += ']';
}

// Shares `_entities` with `WriteSpikes` and `_ids` between its own three calls, so nothing in
// either buffer may be relied on after the next call.
template <class Collected>
void TraceWriter::WriteCollectedIds(ecs::Group& group, Collected collected, std::string& line) {
  group.GetEntities(_entities);
  _ids.clear();
  for (const GameEntity* e : _entities) {
    // Needs a `GridId` on the entity; the groups built in the constructor see to that.
    if (collected(*e)) _ids.push_back(e->gridId()->value);
  }
  // Sorts by id, not by the time of collection: picking up 7 and then 3 still gives [3,7].
  std::sort(_ids.begin(), _ids.end());
  line += '[';
  for (std::size_t i = 0; i < _ids.size(); ++i) {
    if (i > 0) line += ',';
    Int(line, _ids[i]);
  }
  line += ']';
}

}  // namespace kolo::sim
