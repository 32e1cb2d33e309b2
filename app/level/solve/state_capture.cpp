/*
 * Turns a running game into a flat run of bytes and puts such bytes back into a game. A table with
 * one entry per component index tells how that kind is written, read, created or flagged, and Save
 * and Restore walk the entity list taken by the constructor and look each component up there. The
 * bytes carry no tags, so Restore must read in exactly the order Save wrote: a mask and values for
 * each entity, then the spike records, then four input flags.
 */
#include "solve/state_capture.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "world/component_catalogue.hpp"
#include "world/components.hpp"
#include "world/game_components_lookup.hpp"
#include "world/game_matcher.hpp"

namespace kolo::level {
namespace {

// Appends raw object bytes to the caller's buffer. The level travels along so that pointers into
// it can be written as places in it.
class Writer {
 public:
  Writer(std::vector<std::byte>& bytes, const LevelData& level) : _bytes(bytes), _level(level) {}
  const LevelData& level() const { return _level; }
  template <class T>
  void Put(const T& value) {
    // A field that owns memory fails to compile here, since copying its bytes would not copy what
    // it owns. A raw pointer would pass, which is why MakeOps gives Map and MoveSpike functions of
    // their own.
    static_assert(std::is_trivially_copyable_v<T>);
    const size_t at = _bytes.size();
    _bytes.resize(at + sizeof(T));
    std::memcpy(_bytes.data() + at, &value, sizeof(T));
  }
  // Asset names are fixed by the set-up and never change during a game.
  void Put(const std::string&) {}

 private:
  std::vector<std::byte>& _bytes;
  const LevelData& _level;
};

// Reads the bytes from the front, with _at as the cursor, and keeps no copy, so they must outlive
// the reader. The level is not const because restored components point into it.
class Reader {
 public:
  Reader(const std::byte* bytes, size_t size, LevelData& level)
      : _bytes(bytes), _size(size), _level(level) {}
  LevelData& level() const { return _level; }
  template <class T>
  void Get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (_at + sizeof(T) > _size) throw std::logic_error("game state: truncated");
    std::memcpy(&value, _bytes + _at, sizeof(T));
    _at += sizeof(T);
  }
  // Chosen over the template for strings; it consumes nothing, to match a Put that wrote nothing.
  void Get(std::string&) {}
  bool AtEnd() const { return _at == _size; }

 private:
  const std::byte* _bytes;
  size_t _size;
  LevelData& _level;
  size_t _at = 0;
};

// A Value is saved as bytes, a Flag by its bit in the mask alone, and a Listener not at all.
enum class Kind { Value, Flag, Listener };

/// What the capture does with one component kind, by its index.
struct KindOps {
  // An index the table leaves unset stays a Listener, which keeps it out of kSaved, so its null
  // functions are not called.
  Kind kind = Kind::Listener;
  void (*write)(const ecs::IComponent*, Writer&) = nullptr;
  void (*read)(ecs::IComponent*, Reader&) = nullptr;
  ecs::IComponent* (*create)(GameEntity&) = nullptr;
  void (*setFlag)(GameEntity&, bool) = nullptr;
};

// PUT and GET are pasted into the lambdas and use their names x, w and r. The lambdas capture
// nothing, which is what lets them become plain function pointers.
#define KOLO_OPS_VALUE(N, PUT, GET)                                           \
  ops[GameComponentsLookup::N] = {                                            \
      Kind::Value,                                                            \
      [](const ecs::IComponent* c, Writer& w) {                               \
        [[maybe_unused]] const auto* x = static_cast<const N##Component*>(c); \
        PUT;                                                                  \
      },                                                                      \
      [](ecs::IComponent* c, Reader& r) {                                     \
        [[maybe_unused]] auto* x = static_cast<N##Component*>(c);             \
        GET;                                                                  \
      },                                                                      \
      [](GameEntity& e) -> ecs::IComponent* {                                 \
        return e.CreateComponent<N##Component>(GameComponentsLookup::N);      \
      },                                                                      \
      nullptr};
#define KOLO_OPS_V1(N, n, T1, f1, a1) KOLO_OPS_VALUE(N, w.Put(x->f1), r.Get(x->f1))
// The parentheses make several calls one macro argument, and the comma operator runs them left to
// right. Both lists must name the fields in the same order.
#define KOLO_OPS_V2(N, n, T1, f1, a1, T2, f2, a2) \
  KOLO_OPS_VALUE(N, (w.Put(x->f1), w.Put(x->f2)), (r.Get(x->f1), r.Get(x->f2)))
#define KOLO_OPS_V3(N, n, T1, f1, a1, T2, f2, a2, T3, f3, a3)   \
  KOLO_OPS_VALUE(N, (w.Put(x->f1), w.Put(x->f2), w.Put(x->f3)), \
                 (r.Get(x->f1), r.Get(x->f2), r.Get(x->f3)))
#define KOLO_OPS_L(N, n) ops[GameComponentsLookup::N] = {};
#define KOLO_OPS_F(N, n, prefix)                                         \
  ops[GameComponentsLookup::N] = {Kind::Flag, nullptr, nullptr, nullptr, \
                                  [](GameEntity& e, bool v) { e.prefix##N(v); }};

std::array<KindOps, ecs::kMaxComponents> MakeOps() {
  std::array<KindOps, ecs::kMaxComponents> ops{};
  KOLO_COMPONENTS(KOLO_OPS_V1, KOLO_OPS_V2, KOLO_OPS_V3, KOLO_OPS_L, KOLO_OPS_F)
  // The two pointers of a game, both into the level record it plays, are kept by their
  // place in that record: a state then restores in another game of the same level (a
  // replay, a search lane) and points into that game's record, not the first one's.
  ops[GameComponentsLookup::Map].write = [](const ecs::IComponent* c, Writer& w) {
    // No bytes are written for the map, because the reader points it at its own level; that is
    // right only if this game plays the captured record.
    if (static_cast<const MapComponent*>(c)->levelData != &w.level())
      throw std::logic_error("game state: the map is not the captured level");
  };
  ops[GameComponentsLookup::Map].read = [](ecs::IComponent* c, Reader& r) {
    static_cast<MapComponent*>(c)->levelData = &r.level();
  };
  ops[GameComponentsLookup::MoveSpike].write = [](const ecs::IComponent* c, Writer& w) {
    const MoveSpikeData* data = static_cast<const MoveSpikeComponent*>(c)->data;
    const std::vector<MoveSpikeData>& spikes = w.level().MoveSpikes;
    // The subtraction below has a meaning only within the vector's own array, so the pointer is
    // checked first. A pointer to the third record is stored as 2.
    if (spikes.empty() || data < spikes.data() || data >= spikes.data() + spikes.size())
      throw std::logic_error("game state: a moving spike outside the captured level");
    w.Put(static_cast<uint32_t>(data - spikes.data()));
  };
  ops[GameComponentsLookup::MoveSpike].read = [](ecs::IComponent* c, Reader& r) {
    uint32_t index = 0;
    r.Get(index);
    std::vector<MoveSpikeData>& spikes = r.level().MoveSpikes;
    if (index >= spikes.size()) throw std::logic_error("game state: a moving spike's record");
    static_cast<MoveSpikeComponent*>(c)->data = &spikes[index];
  };
  return ops;
}

#undef KOLO_OPS_VALUE
#undef KOLO_OPS_V1
#undef KOLO_OPS_V2
#undef KOLO_OPS_V3
#undef KOLO_OPS_L
#undef KOLO_OPS_F

// Built on first use, because kSaved calls this while the file's constants are still being
// initialised.
const std::array<KindOps, ecs::kMaxComponents>& Ops() {
  static const std::array<KindOps, ecs::kMaxComponents> ops = MakeOps();
  return ops;
}

/// Bits of the kinds a state holds (every kind but the listener lists).
uint64_t SavedKinds() {
  // A mask has one bit per component index, so kMaxComponents must not exceed 64.
  uint64_t mask = 0;
  for (int i = 0; i < ecs::kMaxComponents; ++i)
    if (Ops()[i].kind != Kind::Listener) mask |= uint64_t{1} << i;
  return mask;
}

const uint64_t kSaved = SavedKinds();

/// Bits of the trigger kinds.
uint64_t TriggerKinds() {
  uint64_t mask = 0;
  // Relies on the trigger kinds having consecutive indices between these two; one outside the
  // range would be restored in the first pass with the ordinary kinds.
  for (int i = GameComponentsLookup::TriggerAddCountDownAfterDeathSystem;
       i <= GameComponentsLookup::TriggerViewSystem; ++i)
    mask |= uint64_t{1} << i;
  return mask;
}

const uint64_t kTriggers = TriggerKinds();

bool Has(uint64_t mask, int index) {
  return ((mask >> index) & 1) != 0;
}

/// Brings kind `i` of `e` to the saved `mask`, reading its value.
void RestoreKind(GameEntity& e, int i, uint64_t mask, Reader* reader) {
  const KindOps& op = Ops()[i];
  const bool want = Has(mask, i);
  const bool have = e.HasComponent(i);
  if (op.kind == Kind::Flag) {
    if (want != have) op.setFlag(e, want);
    return;
  }
  if (want && have) {
    op.read(e.GetComponent(i), *reader);
  } else if (want) {
    // The value is read before the component is added, so anything the addition sets off finds the
    // restored fields.
    ecs::IComponent* c = op.create(e);
    op.read(c, *reader);
    e.AddComponent(i, c);
  } else if (have) {
    // Nothing is read here, as Save wrote no value for a kind whose bit is clear.
    e.RemoveComponent(i);
  }
}

/// Brings the kinds of `e` among `select` to the saved `mask`, reading values, in the
/// order of their indices. Only the kinds the state or the entity holds can differ, so
/// only those are visited; should a change hand the entity a kind it did not hold (a
/// notification's doing), every kind is visited once more.
void RestoreKinds(GameEntity& e, uint64_t mask, Reader* reader, uint64_t select) {
  select &= kSaved;
  // Clearing the lowest set bit each time visits indices upwards, the order in which Save wrote
  // the values: 0b10100 gives 2, then 4. Joining both masks also brings in kinds the entity holds
  // but the state does not, which must go.
  for (uint64_t todo = (mask | e.componentMask()) & select; todo != 0; todo &= todo - 1)
    RestoreKind(e, std::countr_zero(todo), mask, reader);
  if ((e.componentMask() & select) == (mask & select)) return;
  for (int i = 0; i < ecs::kMaxComponents; ++i) {
    if (!Has(select, i) || Has(e.componentMask(), i) == Has(mask, i)) continue;
    // Its value was read already: a component the changes took away again cannot be.
    if (Has(mask, i) && Ops()[i].kind == Kind::Value)
      throw std::logic_error("game state: a restored component was taken away again");
    // No reader is needed: what gets this far is a flag to switch or a value to remove.
    RestoreKind(e, i, mask, nullptr);
  }
}

}  // namespace

// The order of this list is the order of the entities in the bytes, so changing the matchers
// changes the layout. An entity that fits two of them would be listed twice and upset the count
// checked at the end.
StateCapture::StateCapture(GameContext& context, LevelData& level)
    : _context(context), _level(level) {
  const ecs::Matcher* kinds[] = {&GameMatcher::Map(),          &GameMatcher::Level(),
                                 &GameMatcher::Gravity(),      &GameMatcher::GameStarted(),
                                 &GameMatcher::Ball(),         &GameMatcher::Ring(),
                                 &GameMatcher::RevivalPoint(), &GameMatcher::LifePickup(),
                                 &GameMatcher::ExitPoint(),    &GameMatcher::MoveSpike()};
  std::vector<GameEntity*> group;
  for (const ecs::Matcher* matcher : kinds) {
    _context.GetGroup(*matcher).GetEntities(group);
    _entities.insert(_entities.end(), group.begin(), group.end());
  }
  CheckEntities();
}

void StateCapture::CheckEntities() const {
  // Each input that is set counts as one entity outside the list: with 30 known entities and up
  // and left held, the context must hold 32.
  const int inputs = int{_context.isMoveUpInput()} + int{_context.isMoveDownInput()} +
                     int{_context.isMoveLeftInput()} + int{_context.isMoveRightInput()};
  if (_context.count() != static_cast<int>(_entities.size()) + inputs) {
    throw std::logic_error("game state: the context holds " + std::to_string(_context.count()) +
                           " entities, the capture knows " + std::to_string(_entities.size()));
  }
}

void StateCapture::Save(GameState& state) const {
  CheckEntities();
  state.bytes.clear();
  Writer w(state.bytes, _level);
  for (const GameEntity* e : _entities) {
    const uint64_t mask = e->componentMask() & kSaved;
    // The mask goes first because it tells Restore which values follow. With a Value at bit 3 and
    // a Flag at bit 5 it is 0x28, and only the value of kind 3 comes after it.
    w.Put(mask);
    for (uint64_t todo = mask; todo != 0; todo &= todo - 1) {
      const int i = std::countr_zero(todo);
      if (Ops()[i].kind == Kind::Value) Ops()[i].write(e->GetComponent(i), w);
    }
  }
  w.Put(_level.MoveSpikes.size());
  for (const MoveSpikeData& d : _level.MoveSpikes)
    w.Put(d);
  w.Put(_context.isMoveUpInput());
  w.Put(_context.isMoveDownInput());
  w.Put(_context.isMoveLeftInput());
  w.Put(_context.isMoveRightInput());
}

void StateCapture::Restore(const GameState& state) {
  Restore(state.bytes.data(), state.bytes.size());
}

// Changes the live game as it reads, so an exception part way leaves the game partly restored.
void StateCapture::Restore(const std::byte* bytes, size_t size) {
  Reader r(bytes, size, _level);
  _masks.resize(_entities.size());
  for (size_t k = 0; k < _entities.size(); ++k) {
    r.Get(_masks[k]);
    // Triggers wait for the second loop, after the last entity has its other components back. That
    // loop passes no reader, so every trigger kind has to be a Flag, with no bytes in the state.
    RestoreKinds(*_entities[k], _masks[k], &r, ~kTriggers);
  }
  // Additions above may have handed out triggers; the saved ones are the truth.
  for (size_t k = 0; k < _entities.size(); ++k)
    RestoreKinds(*_entities[k], _masks[k], nullptr, kTriggers);
  size_t spikes = 0;
  r.Get(spikes);
  if (spikes != _level.MoveSpikes.size()) throw std::logic_error("game state: spike count");
  // The records are overwritten where they lie, so the pointers that MoveSpike components hold
  // into the vector stay valid.
  for (MoveSpikeData& d : _level.MoveSpikes)
    r.Get(d);
  bool up = false, down = false, left = false, right = false;
  r.Get(up);
  r.Get(down);
  r.Get(left);
  r.Get(right);
  _context.isMoveUpInput(up);
  _context.isMoveDownInput(down);
  _context.isMoveLeftInput(left);
  _context.isMoveRightInput(right);
  if (!r.AtEnd()) throw std::logic_error("game state: trailing bytes");
}

}  // namespace kolo::level
