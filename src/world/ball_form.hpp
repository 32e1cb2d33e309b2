#pragma once

namespace kolo {

/// The ball's two forms. Stored as its integer value in saved games, so other values can
/// arrive from outside; readers of stored data check the range.
enum class BallForm : int { SmallBall = 0, LargeBall = 1 };

}  // namespace kolo
