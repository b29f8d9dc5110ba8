// MD5 comes from libmd (linked statically into the bundle).
#include "bridge/class_id.h"

#include <sys/types.h>
// clang-format off
#include <md5.h>
// clang-format on

#include "framework/plugin/plugin.h"

namespace corvan::bridge {

// Hashes an identifier into 16 bytes and stamps two of them, so equal identifiers give equal class
// ids in every run. Info::UID copies that digest byte by byte into the framework's own id type.
Digest md5(std::string_view bytes) {
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Digest digest{};
  MD5Final(digest.data(), &context);
  return digest;
}

Digest generateDeterministicUID(std::string_view id) {
  Digest uid = md5(id);
  // The masks keep the low 4 bits here and the low 6 in byte 8: 0xFF becomes 0x4F here and 0xBF
  // there.
  uid[6] = static_cast<uint8_t>((uid[6] & 0x0F) | 0x40);
  uid[8] = static_cast<uint8_t>((uid[8] & 0x3F) | 0x80);
  return uid;
}

}  // namespace corvan::bridge

namespace corvan::plugin {

Info::ClassID Info::UID() const {
  bridge::Digest uid = bridge::generateDeterministicUID(ID);
  ClassID classID{};
  for (size_t byte = 0; byte < uid.size(); ++byte) classID.bytes[byte] = uid[byte];
  return classID;
}

}  // namespace corvan::plugin
