/*
 * Counts the moving spikes and the map cells that become entities, and answers with an error line
 * when the total passes the limit.
 */
#include "level/playable_level.hpp"

#include <cstddef>

#include "level/kolo_const.hpp"
#include "store/line_text.hpp"

namespace kolo {

std::string RefuseUnplayableLevel(const LevelData& level, std::string_view name) {
  constexpr int kFlags = KoloConst::ID_WATER_FLAG | KoloConst::TILE_DIRTY;
  std::size_t entities = level.MoveSpikes.size();
  // The cells the set-up makes an entity of: one per ring, by its top or left half.
  for (const std::int16_t code : level.tileMap) {
    // Flags are cleared first, so a ring under water counts like a dry one. The other half of a
    // ring falls to the default.
    switch (code & ~kFlags) {
      case KoloConst::ID_RESPAWN_GEM:
      case KoloConst::ID_HOOP_ACTIVE_VERT_TOP:
      case KoloConst::ID_HOOP_ACTIVE_HORIZ_LEFT:
      case KoloConst::ID_LARGE_HOOP_ACTIVE_VERT_TOP:
      case KoloConst::ID_LARGE_HOOP_ACTIVE_HORIZ_LEFT:
      case KoloConst::ID_EXTRA_LIFE:
        ++entities;
        break;
      default:
        break;
    }
  }
  // A total equal to the limit passes: 8192 entities play, 8193 are refused.
  if (entities <= static_cast<std::size_t>(kMaxLevelEntities)) return {};
  return QuoteForLine(name, kMaxQuotedPathBytes) + ": " + std::to_string(entities) +
         " rings, revival points, life pickups and moving spikes, more than the " +
         std::to_string(kMaxLevelEntities) + " a level the game plays may hold";
}

}  // namespace kolo
