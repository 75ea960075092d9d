#pragma once
// The tags scene objects carry, which the contact rules act on. The templates
// carry them; the only tag the game sets in play is kBall, on a thrown jewel
// that joins the chain.
#include <string_view>

namespace gs::tags {

inline constexpr std::string_view kBall = "Ball";              // a jewel standing in the chain
inline constexpr std::string_view kThrownBall = "ThrownBall";  // a jewel at the launcher or in flight
inline constexpr std::string_view kFireball = "Fireball";
inline constexpr std::string_view kTransparent = "Transparent";  // the transparent ball and its pickup
inline constexpr std::string_view kBomb = "Bomb";
inline constexpr std::string_view kLaser = "Laser";  // the laser pickup and the gun made from it
inline constexpr std::string_view kPauseBall = "PauseBall";
inline constexpr std::string_view kPointer = "Pointer";
inline constexpr std::string_view kChest = "Chest";
inline constexpr std::string_view kKey = "Key";  // the flying key
inline constexpr std::string_view kRing = "Ring";
inline constexpr std::string_view kMainCamera = "MainCamera";  // the camera's contact volume

// A ball a throw sends up: a jewel, a fireball or a transparent ball.
constexpr bool IsThrowable(std::string_view tag) {
  return tag == kThrownBall || tag == kFireball || tag == kTransparent;
}

}  // namespace gs::tags
