/*
 * Packs a plain triangle list into the bytes of a binary glTF 2.0 file. Each array passes through
 * one helper that appends it to a shared binary buffer and records a matching view and accessor;
 * the JSON document is then built from those records, and header, JSON and binary are joined in
 * that order. The input is not checked, so a test can also ask for bad contents, such as an index
 * past the last vertex.
 */
#pragma once
// Small glTF binaries made in memory for the mesh loader's tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::media_test {

struct GlbTriangles {
  std::vector<float> positions;        // x, y, z per vertex, in glTF's axes
  std::vector<float> normals;          // empty: the file has none
  std::vector<std::uint8_t> colors;    // r, g, b, a per vertex (normalised bytes); empty: none
  std::vector<std::uint16_t> indices;  // empty: none
  std::vector<double> translation;     // the node's, if any
};

inline std::string MakeGlb(const GlbTriangles& t) {
  std::string bin;
  nlohmann::json views = nlohmann::json::array(), accessors = nlohmann::json::array();
  nlohmann::json attributes = nlohmann::json::object();
  // Also used as the count for normals and colours, so those arrays must describe as many vertices
  // as the positions do.
  const std::size_t vertices = t.positions.size() / 3;
  // Pads before taking the offset, so every view starts on a multiple of four. Returns the
  // accessor's number, which the attributes and the primitive refer to.
  const auto add = [&](const void* data, std::size_t bytes, nlohmann::json accessor) {
    while (bin.size() % 4 != 0) bin.push_back('\0');
    views.push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}});
    bin.append(static_cast<const char*>(data), bytes);
    accessor["bufferView"] = views.size() - 1;
    accessors.push_back(accessor);
    return static_cast<int>(accessors.size() - 1);
  };
  attributes["POSITION"] = add(t.positions.data(), t.positions.size() * 4,
                               {{"componentType", 5126}, {"count", vertices}, {"type", "VEC3"}});
  if (!t.normals.empty())
    attributes["NORMAL"] = add(t.normals.data(), t.normals.size() * 4,
                               {{"componentType", 5126}, {"count", vertices}, {"type", "VEC3"}});
  if (!t.colors.empty())
    attributes["COLOR_0"] =
        add(t.colors.data(), t.colors.size(),
            {{"componentType", 5121}, {"normalized", true}, {"count", vertices}, {"type", "VEC4"}});
  nlohmann::json primitive = {{"attributes", attributes}, {"mode", 4}};
  if (!t.indices.empty())
    primitive["indices"] = add(t.indices.data(), t.indices.size() * 2,
                               {{"componentType", 5123}, {"count", t.indices.size()}, {"type", "SCALAR"}});
  while (bin.size() % 4 != 0) bin.push_back('\0');
  nlohmann::json node = {{"mesh", 0}};
  if (!t.translation.empty()) node["translation"] = t.translation;
  // Built only after the final padding of the binary, because the buffer's byteLength is read here
  // and has to match the chunk.
  const nlohmann::json doc = {{"asset", {{"version", "2.0"}}},
                              {"scene", 0},
                              {"scenes", {{{"nodes", {0}}}}},
                              {"nodes", {node}},
                              {"meshes", {{{"primitives", {primitive}}}}},
                              {"buffers", {{{"byteLength", bin.size()}}}},
                              {"bufferViews", views},
                              {"accessors", accessors}};
  std::string text = doc.dump();
  while (text.size() % 4 != 0) text.push_back(' ');
  std::string out;
  // Copies the number as it lies in memory, so the little-endian fields glTF asks for need a
  // little-endian machine.
  const auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  out.append("glTF");
  u32(2);
  // The total counts the 12-byte header and 8 bytes of length and type before each of the two
  // chunks.
  u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
  u32(static_cast<std::uint32_t>(text.size()));
  out.append("JSON");
  out.append(text);
  u32(static_cast<std::uint32_t>(bin.size()));
  // The explicit length keeps the closing zero byte, which append would otherwise take as the end
  // of the text.
  out.append("BIN\0", 4);
  out.append(bin);
  return out;
}

}  // namespace engine::media_test
