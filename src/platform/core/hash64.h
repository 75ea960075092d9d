#pragma once
// A 64-bit FNV-1a hash: the same on every platform and standard library, for
// identities and checksums that must agree between builds (never for
// anything an attacker could choose to collide).
#include <cstdint>
#include <string_view>

namespace gs {

class Hash64 {
 public:
  static constexpr uint64_t kOffset = 0xcbf29ce484222325ull;
  static constexpr uint64_t kPrime = 0x100000001b3ull;

  Hash64& Add(std::string_view bytes) {
    for (const char c : bytes) {
      value_ ^= static_cast<uint8_t>(c);
      value_ *= kPrime;
    }
    return *this;
  }
  // A number's bytes, lowest first, whatever the machine's byte order.
  Hash64& AddU64(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      value_ ^= static_cast<uint8_t>(v >> (8 * i));
      value_ *= kPrime;
    }
    return *this;
  }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = kOffset;
};

}  // namespace gs
