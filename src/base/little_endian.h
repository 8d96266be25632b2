// Little-endian signed integers in byte buffers: the only integer encoding of the stored files.
#pragma once

#include <cstdint>
#include <cstring>

namespace qb {

inline int16_t GetInt16(const uint8_t* p) {
  // The bytes are joined as unsigned before the sign is taken from bit 15: FE FF gives 65534, then
  // -2.
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
inline uint16_t GetUint16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t GetUint32(const uint8_t* p) {
  // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as a plain
  // int would run into the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t GetInt32(const uint8_t* p) {
  return static_cast<int32_t>(GetUint32(p));
}

inline void PutUint16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutInt16(uint8_t* p, int16_t v) {
  PutUint16(p, static_cast<uint16_t>(v));
}
inline void PutUint32(uint8_t* p, uint32_t v) {
  // Lowest byte first, the cast keeping eight bits: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutInt32(uint8_t* p, int32_t v) {
  PutUint32(p, static_cast<uint32_t>(v));
}

}  // namespace qb
