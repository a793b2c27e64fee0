// Small glTF files written by the tests: one square of side 1 in the xy plane facing -z (the
// engine's camera looks along +z), its buffer embedded, with a material and the fields a
// test changes as JSON.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hw::test {

inline std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v =
        bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += abc[v >> 18 & 63];
    out += abc[v >> 12 & 63];
    out += i + 1 < bytes.size() ? abc[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? abc[v & 63] : '=';
  }
  return out;
}

struct TinyGltf {
  // glTF's own right-handed space: x to the left as the camera sees the square.
  std::vector<float> positions = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
  std::vector<float> normals = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
  std::vector<float> uvs = {0, 1, 1, 1, 1, 0, 0, 0};
  std::vector<float> colors;  // RGBA per vertex, or none
  std::vector<uint16_t> indices = {0, 2, 1, 0, 3, 2};
  nlohmann::json material = nlohmann::json::object();
  nlohmann::json top = nlohmann::json::object();        // merged into the file's top level
  nlohmann::json primitive = nlohmann::json::object();  // merged into the primitive

  nlohmann::json json() const {
    std::vector<unsigned char> bin;
    nlohmann::json views = nlohmann::json::array(), accessors = nlohmann::json::array();
    auto add = [&](const void* data, size_t bytes, nlohmann::json accessor) {
      size_t at = bin.size();
      bin.resize(at + bytes);
      std::memcpy(bin.data() + at, data, bytes);
      while (bin.size() % 4) bin.push_back(0);
      views.push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", bytes}});
      accessor["bufferView"] = views.size() - 1;
      accessors.push_back(accessor);
      return static_cast<int>(accessors.size() - 1);
    };
    size_t n = positions.size() / 3;
    nlohmann::json attributes;
    attributes["POSITION"] = add(
        positions.data(), positions.size() * 4,
        {{"componentType", 5126}, {"count", n}, {"type", "VEC3"}, {"min", {-0.5, -0.5, 0}}, {"max", {0.5, 0.5, 0}}});
    attributes["NORMAL"] =
        add(normals.data(), normals.size() * 4, {{"componentType", 5126}, {"count", n}, {"type", "VEC3"}});
    attributes["TEXCOORD_0"] =
        add(uvs.data(), uvs.size() * 4, {{"componentType", 5126}, {"count", n}, {"type", "VEC2"}});
    if (!colors.empty())
      attributes["COLOR_0"] =
          add(colors.data(), colors.size() * 4, {{"componentType", 5126}, {"count", n}, {"type", "VEC4"}});
    int idx = add(indices.data(), indices.size() * 2,
                  {{"componentType", 5123}, {"count", indices.size()}, {"type", "SCALAR"}});
    nlohmann::json prim = {{"attributes", attributes}, {"indices", idx}, {"material", 0}};
    prim.update(primitive);
    nlohmann::json j = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"mesh", 0}, {"name", "Square"}}}},
        {"meshes", {{{"primitives", {prim}}}}},
        {"materials", {material}},
        {"buffers", {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + base64(bin)}}}},
        {"bufferViews", views},
        {"accessors", accessors},
    };
    j.update(top);
    return j;
  }

  void write(const std::filesystem::path& file) const { std::ofstream(file) << json().dump(); }
};

}  // namespace hw::test
