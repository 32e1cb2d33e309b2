/*
 * Prints the game's state as one line of JSON per call of Write, into a buffer that is used again
 * for the next line. The constructor takes its groups from the context once, and Write reads their
 * present members. Ids of collected things are kept sorted by three Collected trackers and cached
 * as text in `_got`, which is rebuilt after a tracker reports changes. Write brings the trackers
 * up to date, sizes the buffer, and then fills it through helpers that take the write position and
 * return the next one. The returned view is good until the next Write.
 */
#include "trace_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "level/level_data.hpp"
#include "world/game_matcher.hpp"

namespace kolo::sim {

namespace {

// The longest a line's fixed part (every key, the ball's values, the exit) can be, and a
// spike's record: each int at most 20 characters, a 16-bit field at most 6.
constexpr std::size_t kFixedPartBytes = 1024;
// Four fields of up to 6 characters ("-32768") make 24; the brackets, the three inner commas and
// the comma between spikes need 6 of the other 8.
constexpr std::size_t kSpikeBytes = 4 * 6 + 8;

// N counts the literal's closing zero, which is not copied: "null" has N = 5 and moves `out` by 4.
// There is no bounds check here or in the helpers below; the room comes from Reserve.
template <std::size_t N>
char* Put(char* out, const char (&text)[N]) {
  std::memcpy(out, text, N - 1);
  return out + N - 1;
}

// 20 characters hold the longest value, "-9223372036854775808". to_chars adds no closing zero.
char* Int(char* out, long long value) {
  return std::to_chars(out, out + 20, value).ptr;
}

char* Bool(char* out, bool value) {
  return value ? Put(out, "true") : Put(out, "false");
}

// `key` is the field's text, `,"name":`.
template <std::size_t N, class C, class F>
char* IntOrNull(char* out, const char (&key)[N], const C* component, F field) {
  out = Put(out, key);
  return component == nullptr ? Put(out, "null") : Int(out, field(*component));
}

// A missing component still prints its key, with null in place of the pair; a present one gives,
// for example, `,"vel":[3,-2]`.
template <std::size_t N, class C, class F, class G>
char* PairOrNull(char* out, const char (&key)[N], const C* component, F first, G second) {
  out = Put(out, key);
  if (component == nullptr) return Put(out, "null");
  *out++ = '[';
  out = Int(out, first(*component));
  *out++ = ',';
  out = Int(out, second(*component));
  *out++ = ']';
  return out;
}

void AppendIds(std::string& out, const std::vector<int>& ids) {
  char number[16];
  out += '[';
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) out += ',';
    out.append(number, std::to_chars(number, number + sizeof number, ids[i]).ptr);
  }
  out += ']';
}

}  // namespace

// `_changes` tells of later changes, so members already collected at this point are found by going
// through the group once.
TraceWriter::Collected::Collected(ecs::Group& group, bool (*collected)(const GameEntity&))
    : _group(group), _collected(collected), _changes(group, ecs::GroupEvent::AddedOrRemoved) {
  _ids.reserve(static_cast<std::size_t>(group.count()));
  _of.reserve(static_cast<std::size_t>(group.count()));
  for (ecs::Entity* e : _group.entities()) {
    auto& entity = static_cast<GameEntity&>(*e);
    if (_collected(entity)) Set(entity);
  }
}

// Looks at the entities the group has reported since the last call, so a collected flag changed
// without a group event goes unnoticed. True means that something was reported, even if the ids
// come out the same.
bool TraceWriter::Collected::Update() {
  if (_changes.count() == 0) return false;
  for (ecs::Entity* e : _changes.collectedList()) {
    auto& entity = static_cast<GameEntity&>(*e);
    // The membership test must come first: an entity that has left the group may lack the
    // component that `_collected` reads through a pointer.
    if (_group.ContainsEntity(entity) && _collected(entity)) {
      Set(entity);
    } else {
      Unset(entity);
    }
  }
  _changes.ClearCollectedEntities();
  return true;
}

// Keeps `_ids` ascending and `_of` as the record of which id each entity was counted under. If an
// entity counted as 7 now has id 12, [3,7,9] loses 7 and becomes [3,9,12]. Two entities with the
// same id are both listed. The groups require GridId, so gridId() can be read here.
void TraceWriter::Collected::Set(GameEntity& entity) {
  const int id = entity.gridId()->value;
  for (auto& [counted, countedId] : _of) {
    if (counted != &entity) continue;
    if (countedId == id) return;
    _ids.erase(std::lower_bound(_ids.begin(), _ids.end(), countedId));
    _ids.insert(std::lower_bound(_ids.begin(), _ids.end(), id), id);
    countedId = id;
    return;
  }
  _ids.insert(std::lower_bound(_ids.begin(), _ids.end(), id), id);
  _of.emplace_back(&entity, id);
}

// Takes the id from `_of`, not from the entity, which may have lost its grid id by now. An entity
// that was never counted changes nothing.
void TraceWriter::Collected::Unset(const ecs::Entity& entity) {
  for (std::size_t i = 0; i < _of.size(); ++i) {
    if (_of[i].first != &entity) continue;
    _ids.erase(std::lower_bound(_ids.begin(), _ids.end(), _of[i].second));
    // The order of `_of` means nothing, so the last entry fills the gap.
    _of[i] = _of.back();
    _of.pop_back();
    return;
  }
}

TraceWriter::TraceWriter(GameContext& context)
    : _balls(context.GetGroup(GameMatcher::Ball())),
      _exits(context.GetGroup(GameMatcher::ExitPoint())),
      _spikes(context.GetGroup(GameMatcher::MoveSpike())),
      _rings(context.GetGroup(GameMatcher::AllOf({&GameMatcher::Ring(), &GameMatcher::GridId()})),
             [](const GameEntity& e) { return e.ring()->collected; }),
      _lifePickups(context.GetGroup(
                       GameMatcher::AllOf({&GameMatcher::LifePickup(), &GameMatcher::GridId()})),
                   [](const GameEntity& e) { return e.lifePickup()->collected; }),
      _revivalPoints(context.GetGroup(GameMatcher::AllOf(
                         {&GameMatcher::RevivalPoint(), &GameMatcher::GridId()})),
                     [](const GameEntity& e) { return e.revivalPoint()->collected; }) {
  // The first Write may find no changes and would then print `_got` as it stands, so it has to be
  // filled here.
  WriteGot();
}

// Grows the buffer but never shrinks it. Growing can move it, so Write calls this once, before it
// takes a write position.
char* TraceWriter::Reserve(std::size_t bytes) {
  if (_line.size() < bytes) _line.resize(bytes);
  return _line.data();
}

std::string_view TraceWriter::Write(long long step) {
  // The spikes' order and the collected ids first: bringing them up to date may take
  // room of the buffers, and the size of what is printed follows from them.
  const bool ringsChanged = _rings.Update();
  const bool lifeChanged = _lifePickups.Update();
  const bool revivalChanged = _revivalPoints.Update();
  // The three results are stored first because an `||` over the calls themselves would skip the
  // later updates once one returned true.
  if (ringsChanged || lifeChanged || revivalChanged) WriteGot();
  // With 3 spikes and 40 bytes of `_got` this asks for 1024 + 96 + 40 = 1160 bytes.
  char* const start = Reserve(
      kFixedPartBytes + kSpikeBytes * static_cast<std::size_t>(_spikes.count()) + _got.size());
  char* out = Put(start, "{\"step\":");
  out = Int(out, step);
  out = WriteBall(_balls.GetSingleEntity<GameEntity>(), out);
  out = Put(out, ",\"exit\":");
  const GameEntity* exit = _exits.GetSingleEntity<GameEntity>();
  out = exit == nullptr ? Put(out, "null") : Bool(out, exit->exitPoint()->isOpen);
  out = WriteSpikes(out);
  std::memcpy(out, _got.data(), _got.size());
  out += _got.size();
  out = Put(out, "}\n");
  // The length comes from the write position, since the buffer is larger than the line.
  return {start, static_cast<std::size_t>(out - start)};
}

char* TraceWriter::WriteBall(const GameEntity* ball, char* out) {
  // With no ball every ball value reads as absent.
  const auto get = [ball](auto member) { return ball == nullptr ? nullptr : (ball->*member)(); };
  const auto value = [](const auto& c) { return c.value; };
  const auto remain = [](const auto& c) { return c.remain; };
  const PositionComponent* position = get(&GameEntity::position);
  out = IntOrNull(out, ",\"x\":", position, [](const auto& c) { return c.x; });
  out = IntOrNull(out, ",\"y\":", position, [](const auto& c) { return c.y; });
  out = IntOrNull(out, ",\"form\":", get(&GameEntity::ball),
                  [](const auto& c) { return static_cast<int>(c.value); });
  out = PairOrNull(
      out, ",\"vel\":", get(&GameEntity::velocity), [](const auto& c) { return c.x; },
      [](const auto& c) { return c.y; });
  out = IntOrNull(out, ",\"life\":", get(&GameEntity::life), value);
  out = IntOrNull(out, ",\"score\":", get(&GameEntity::score), value);
  out = IntOrNull(out, ",\"rings\":", get(&GameEntity::ringCollected), value);
  out = IntOrNull(out, ",\"dir\":", get(&GameEntity::direction), value);
  out = IntOrNull(out, ",\"jo\":", get(&GameEntity::jumpOffset), value);
  out = IntOrNull(out, ",\"slide\":", get(&GameEntity::slideControl), value);
  out = PairOrNull(
      out, ",\"mass\":", get(&GameEntity::mass), [](const auto& c) { return c.maxGravityVelocity; },
      [](const auto& c) { return c.gravityAccel; });
  // The flags have no null form: without a ball they print false, while the component values above
  // print null.
  out = Put(out, ",\"grounded\":");
  out = Bool(out, ball != nullptr && ball->isGrounded());
  out = Put(out, ",\"gbonus\":");
  out = Bool(out, ball != nullptr && ball->isGravityBonus());
  out = Put(out, ",\"cflag\":");
  out = Bool(out, ball != nullptr && ball->isCollisionFlag());
  out = Put(out, ",\"rflag\":");
  out = Bool(out, ball != nullptr && ball->isCollisionRubberFlag());
  out = IntOrNull(out, ",\"speed\":", get(&GameEntity::speedBonusTime), remain);
  out = IntOrNull(out, ",\"gtime\":", get(&GameEntity::gravityBonusTime), remain);
  out = IntOrNull(out, ",\"jtime\":", get(&GameEntity::jumpBonusTime), remain);
  out = Put(out, ",\"dead\":");
  out = Bool(out, ball != nullptr && ball->hasDeath());
  out = IntOrNull(out, ",\"countdown\":", get(&GameEntity::countdownAfterDeath), value);
  out = Put(out, ",\"over\":");
  // Three outcomes: null without the component, otherwise false or true from `passed`.
  if (const GameOverComponent* over = get(&GameEntity::gameOver)) {
    out = Bool(out, over->passed);
  } else {
    out = Put(out, "null");
  }
  out = Put(out, ",\"revival\":");
  if (const RevivalDataComponent* revival = get(&GameEntity::revivalData)) {
    *out++ = '[';
    out = Int(out, revival->respawnCellX);
    *out++ = ',';
    out = Int(out, revival->respawnCellY);
    *out++ = ',';
    out = Int(out, static_cast<int>(revival->respawnBallForm));
    *out++ = ']';
  } else {
    out = Put(out, "null");
  }
  return IntOrNull(out, ",\"change\":", get(&GameEntity::ballChangeForm),
                   [](const auto& c) { return static_cast<int>(c.targetForm); });
}

char* TraceWriter::WriteSpikes(char* out) {
  // Sorted again only when the group's members are not those last sorted, each known by
  // its object and its creation number (a spike made again in a reused object is new).
  std::size_t k = 0;
  bool same = true;
  for (ecs::Entity* spike : _spikes.entities()) {
    if (k == _spikeMembers.size() || _spikeMembers[k].first != spike ||
        _spikeMembers[k].second != spike->creationIndex()) {
      same = false;
      break;
    }
    ++k;
  }
  // The count check catches a group that shrank at its end: with a, b, c remembered and a, b left,
  // the loop finds no difference but stops at k = 2 of 3.
  if (!same || k != _spikeMembers.size()) {
    _spikes.GetEntities(_spikeOrder);
    _spikeMembers.clear();
    // Remembered before the sort, because the loop above compares with the group's own order and
    // not with the sorted one.
    for (const GameEntity* spike : _spikeOrder)
      _spikeMembers.emplace_back(spike, spike->creationIndex());
    // Creation order keeps a spike's place in the list independent of how the group orders its
    // members.
    std::sort(_spikeOrder.begin(), _spikeOrder.end(), [](const GameEntity* a, const GameEntity* b) {
      return a->creationIndex() < b->creationIndex();
    });
  }
  out = Put(out, ",\"spikes\":[");
  bool first = true;
  for (const GameEntity* spike : _spikeOrder) {
    const MoveSpikeData* d = spike->moveSpike()->data;
    if (!first) *out++ = ',';
    first = false;
    // A spike without data still takes its place as null, so those after it do not move up.
    if (d == nullptr) {
      out = Put(out, "null");
      continue;
    }
    *out++ = '[';
    out = Int(out, d->mMOOffsetX);
    *out++ = ',';
    out = Int(out, d->mMOOffsetY);
    *out++ = ',';
    out = Int(out, d->mMODirectionX);
    *out++ = ',';
    out = Int(out, d->mMODirectionY);
    *out++ = ']';
  }
  *out++ = ']';
  return out;
}

// The lists are rings, life pickups and revival points, in that order, for example
// `,"got":[[2,5],[],[11]]`. The leading comma lets Write copy the text in straight after the
// spikes.
void TraceWriter::WriteGot() {
  _got.clear();
  _got += ",\"got\":[";
  AppendIds(_got, _rings.ids());
  _got += ',';
  AppendIds(_got, _lifePickups.ids());
  _got += ',';
  AppendIds(_got, _revivalPoints.ids());
  _got += ']';
}

}  // namespace kolo::sim
