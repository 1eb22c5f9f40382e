/*
 * Turns a binary glTF file into one flat triangle list with bounds. ParseGlb checks the header and
 * lets tinygltf parse the container; GlbReader then walks the node tree, multiplies transforms on
 * the way down and appends each mesh to the same MeshAsset. Access checks an accessor's layout
 * before Component and Index read raw bytes through it, so those two must only get views made by
 * it. Vertices are mirrored in x, and the triangle winding is swapped to match.
 */
#include "engine/media/mesh_asset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/media/tinygltf_config.h"

#include "engine/core/content_error.h"
#include "engine/media/media_files.h"

namespace engine {
namespace {

using Matrix = std::array<double, 16>;  // column-major, as glTF stores it

constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The result applies b first and then a, which is why Visit passes the parent on the left.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = sum;
    }
  }
  return out;
}

// A full matrix takes precedence over separate translation, rotation and scale. Parts that are
// absent default to no movement, no rotation and scale 1.
Matrix LocalMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    Matrix m{};
    std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
    return m;
  }
  const double tx = node.translation.size() == 3 ? node.translation[0] : 0;
  const double ty = node.translation.size() == 3 ? node.translation[1] : 0;
  const double tz = node.translation.size() == 3 ? node.translation[2] : 0;
  // glTF stores quaternions as x, y, z, w; this start value is the identity rotation.
  double x = 0, y = 0, z = 0, w = 1;
  if (node.rotation.size() == 4)
    x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
  const double sx = node.scale.size() == 3 ? node.scale[0] : 1;
  const double sy = node.scale.size() == 3 ? node.scale[1] : 1;
  const double sz = node.scale.size() == 3 ? node.scale[2] : 1;
  // Written column by column, each rotation column times its scale, so scale acts before rotation
  // and translation last. A quarter turn about z (z = w = 0.7071) gives the first column (0, 1,
  // 0): +x turns to +y.
  return {(1 - 2 * (y * y + z * z)) * sx,
          2 * (x * y + z * w) * sx,
          2 * (x * z - y * w) * sx,
          0,
          2 * (x * y - z * w) * sy,
          (1 - 2 * (x * x + z * z)) * sy,
          2 * (y * z + x * w) * sy,
          0,
          2 * (x * z + y * w) * sz,
          2 * (y * z - x * w) * sz,
          (1 - 2 * (x * x + y * y)) * sz,
          0,
          tx,
          ty,
          tz,
          1};
}

// Keeps references to the model and the label, so both must outlive the reader.
class GlbReader {
 public:
  GlbReader(const tinygltf::Model& model, const std::string& label) : model_(model), label_(label) {}

  void Read(MeshAsset& out) {
    // tinygltf leaves defaultScene negative when the file names none; the first scene is used
    // then.
    const int sceneIndex = model_.defaultScene >= 0 ? model_.defaultScene : 0;
    if (!model_.scenes.empty()) {
      if (sceneIndex >= static_cast<int>(model_.scenes.size())) Fail("its default scene does not exist");
      for (int node : model_.scenes[static_cast<std::size_t>(sceneIndex)].nodes)
        Visit(node, kIdentity, 0, out);
    } else {
      // Without scenes there is no node tree to start from, so each mesh is added once,
      // untransformed.
      for (std::size_t m = 0; m < model_.meshes.size(); ++m) AddMesh(model_.meshes[m], kIdentity, out);
    }
    // Also catches files whose primitives were all skipped or had fewer than three corners.
    if (out.indices.empty()) Fail("it holds no triangles");
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw ContentError("mesh '" + label_ + "' cannot be used: " + why);
  }

  void Visit(int index, const Matrix& parent, int depth, MeshAsset& out) {
    if (index < 0 || index >= static_cast<int>(model_.nodes.size())) Fail("a node index is out of range");
    // Stops endless recursion when a node is listed among its own descendants.
    if (depth > 64) Fail("its nodes nest too deep");
    const tinygltf::Node& node = model_.nodes[static_cast<std::size_t>(index)];
    const Matrix world = Multiply(parent, LocalMatrix(node));
    // A mesh used by several nodes is copied once for each, with that node's transform baked into
    // the vertices.
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(model_.meshes.size())) Fail("a node's mesh is out of range");
      AddMesh(model_.meshes[static_cast<std::size_t>(node.mesh)], world, out);
    }
    for (int child : node.children) Visit(child, world, depth + 1, out);
  }

  // The bytes of accessor `index` with `components` values per element; checked against the buffer.
  struct View {
    // Points into the model's buffer, so a view is valid only while the model is alive and
    // unchanged.
    const unsigned char* data = nullptr;
    std::size_t count = 0, stride = 0;
    int componentType = 0, components = 0;
    bool normalized = false;
  };

  // Follows accessor to buffer view to buffer, checking each index before using it. `what` only
  // words the error messages.
  View Access(int index, const char* what) const {
    if (index < 0 || index >= static_cast<int>(model_.accessors.size()))
      Fail(std::string("its ") + what + " accessor is missing");
    const tinygltf::Accessor& a = model_.accessors[static_cast<std::size_t>(index)];
    // Sparse accessors replace some values from a second list, which Component and Index do not
    // read.
    if (a.sparse.isSparse) Fail(std::string("its ") + what + " are sparse");
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model_.bufferViews.size()))
      Fail(std::string("its ") + what + " have no buffer view");
    const tinygltf::BufferView& bv = model_.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (bv.buffer < 0 || bv.buffer >= static_cast<int>(model_.buffers.size()))
      Fail(std::string("its ") + what + " have no buffer");
    const std::vector<unsigned char>& buffer = model_.buffers[static_cast<std::size_t>(bv.buffer)].data;
    View v;
    v.componentType = a.componentType;
    v.normalized = a.normalized;
    v.components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (v.components <= 0 || componentSize <= 0) Fail(std::string("its ") + what + " have an unknown type");
    const std::size_t element = static_cast<std::size_t>(v.components * componentSize);
    // A stride of 0 means tightly packed: three floats then advance by 12 bytes.
    v.stride = bv.byteStride != 0 ? bv.byteStride : element;
    v.count = a.count;
    const std::size_t start = bv.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 16 span 2 × 16 + 12 = 44. The zero case keeps count − 1 from wrapping round.
    const std::size_t span = v.count == 0 ? 0 : (v.count - 1) * v.stride + element;
    // The range is compared with the view as well as the buffer, so an accessor cannot run on into
    // a neighbouring view's data.
    if (v.stride < element || a.byteOffset + span > bv.byteLength || start + span > buffer.size() ||
        bv.byteOffset + bv.byteLength > buffer.size())
      Fail(std::string("its ") + what + " run past the end of the file's data");
    v.data = buffer.data() + start;
    return v;
  }

  static float Component(const View& v, std::size_t i, int c) {
    const unsigned char* p = v.data + i * v.stride;
    switch (v.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // Copied byte by byte because the data may not be aligned for a float.
        std::memcpy(&f, p + c * 4, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        // Normalized integers map to 0…1, so byte 128 becomes 128 / 255 = 0.502; others keep their
        // plain value.
        return p[c] / (v.normalized ? 255.0f : 1.0f);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t s;
        std::memcpy(&s, p + c * 2, 2);
        return s / (v.normalized ? 65535.0f : 1.0f);
      }
      default:
        return 0;
    }
  }

  static std::uint32_t Index(const View& v, std::size_t i) {
    const unsigned char* p = v.data + i * v.stride;
    switch (v.componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return p[0];
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t s;
        std::memcpy(&s, p, 2);
        return s;
      }
      // AddPrimitive admits only unsigned byte, short and int indices, so this case is the
      // four-byte one.
      default: {
        std::uint32_t u;
        std::memcpy(&u, p, 4);
        return u;
      }
    }
  }

  void AddMesh(const tinygltf::Mesh& mesh, const Matrix& m, MeshAsset& out) {
    for (const tinygltf::Primitive& primitive : mesh.primitives) AddPrimitive(primitive, m, out);
  }

  void AddPrimitive(const tinygltf::Primitive& primitive, const Matrix& m, MeshAsset& out) {
    // A mode of −1 means the file set none, and glTF's default is triangles. Strips and fans are
    // skipped here as well, without an error.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) return;  // points, lines
    // Gives −1 for a missing attribute, which is what the checks below test for.
    const auto attribute = [&](const char* name) {
      const auto it = primitive.attributes.find(name);
      return it == primitive.attributes.end() ? -1 : it->second;
    };
    const int positionIndex = attribute("POSITION");
    if (positionIndex < 0) Fail("a primitive has no POSITION");
    const View positions = Access(positionIndex, "positions");
    if (positions.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || positions.components != 3)
      Fail("its positions are not three floats");
    View normals, colors;
    const bool hasNormals = attribute("NORMAL") >= 0;
    if (hasNormals) {
      normals = Access(attribute("NORMAL"), "normals");
      if (normals.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || normals.components != 3 ||
          normals.count != positions.count)
        Fail("its normals do not match its positions");
    }
    const bool hasColors = attribute("COLOR_0") >= 0;
    if (hasColors) {
      colors = Access(attribute("COLOR_0"), "colours");
      // Integer colours must be normalized so that their channels arrive as 0…1, like float
      // colours.
      if ((colors.components != 3 && colors.components != 4) || colors.count != positions.count ||
          (colors.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !colors.normalized))
        Fail("its colours do not match its positions");
    }
    // The primitive's indices count from its own first vertex, so they are shifted by the vertices
    // already stored: with 24 present, index 5 becomes 29.
    const std::size_t base = out.vertices.size();
    // Output indices are 32-bit, so the combined vertex count has to fit them.
    if (base + positions.count > std::numeric_limits<std::uint32_t>::max()) Fail("it has too many vertices");
    // Normals follow the inverse transpose; node transforms here are rotations and scales.
    const auto transform = [&](double x, double y, double z, double w) {
      // glTF is right-handed with +x to the left when looking along +z, while the engine has +x to
      // the right. The sign flips after the node matrix, so node transforms still work in glTF's
      // own axes. w is 1 for positions and 0 for normals, which drops the translation.
      return Vec3{static_cast<float>(-(m[0] * x + m[4] * y + m[8] * z + m[12] * w)),
                  static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13] * w),
                  static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14] * w)};
    };
    for (std::size_t i = 0; i < positions.count; ++i) {
      MeshAssetVertex v;
      v.position =
          transform(Component(positions, i, 0), Component(positions, i, 1), Component(positions, i, 2), 1);
      // Float data can hold NaN or infinity, which would spoil the bounds and radius computed
      // later.
      if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z))
        Fail("a position is not a number");
      if (hasNormals)
        v.normal = transform(Component(normals, i, 0), Component(normals, i, 1), Component(normals, i, 2), 0)
                       .Normalized();
      if (hasColors) {
        // Three-channel colours get alpha 1.
        v.color = {Component(colors, i, 0), Component(colors, i, 1), Component(colors, i, 2),
                   colors.components == 4 ? Component(colors, i, 3) : 1.0f};
      }
      out.vertices.push_back(v);
    }
    // Remembers where this primitive's triangles start, so ComputeNormals leaves earlier
    // primitives alone.
    const std::size_t firstIndex = out.indices.size();
    if (primitive.indices >= 0) {
      const View indices = Access(primitive.indices, "indices");
      if (indices.components != 1 || (indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                      indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                      indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
        Fail("its indices are not whole numbers");
      // The bound drops one or two leftover indices at the end that form no full triangle.
      for (std::size_t i = 0; i + 2 < indices.count; i += 3) {
        std::uint32_t tri[3] = {Index(indices, i), Index(indices, i + 1), Index(indices, i + 2)};
        for (std::uint32_t& k : tri) {
          // Compared before the shift by `base`; afterwards a bad index could land on another
          // primitive's vertex unnoticed.
          if (k >= positions.count) Fail("an index points past its vertices");
          k += static_cast<std::uint32_t>(base);
        }
        // Mirroring x turns the winding round: swap two corners back.
        out.indices.insert(out.indices.end(), {tri[0], tri[2], tri[1]});
      }
    } else {
      // Without indices, every three vertices in a row form a triangle. With base 0, six vertices
      // give 0, 2, 1 and 3, 5, 4, the same corner swap as above.
      for (std::size_t i = 0; i + 2 < positions.count; i += 3) {
        const auto k = static_cast<std::uint32_t>(base + i);
        out.indices.insert(out.indices.end(), {k, k + 2, k + 1});
      }
    }
    // Has to come last, since it needs both the stored positions and the final winding.
    if (!hasNormals) ComputeNormals(out, base, firstIndex);
  }

  // Smooth normals: each vertex takes the area-weighted sum of its triangles' faces.
  static void ComputeNormals(MeshAsset& out, std::size_t firstVertex, std::size_t firstIndex) {
    for (std::size_t i = firstIndex; i + 2 < out.indices.size(); i += 3) {
      MeshAssetVertex& a = out.vertices[out.indices[i]];
      MeshAssetVertex& b = out.vertices[out.indices[i + 1]];
      MeshAssetVertex& c = out.vertices[out.indices[i + 2]];
      // The cross product's length is twice the triangle's area, so adding it unnormalized gives
      // larger faces more weight.
      const Vec3 face = Cross(b.position - a.position, c.position - a.position);
      a.normal += face;
      b.normal += face;
      c.normal += face;
    }
    for (std::size_t v = firstVertex; v < out.vertices.size(); ++v) {
      Vec3& n = out.vertices[v].normal;
      // A vertex that no triangle uses, or whose triangles have no area, sums to zero and has no
      // direction to normalize; it points up instead.
      n = n.SqrLength() > 0 ? n.Normalized() : Vec3::Up();
    }
  }

  const tinygltf::Model& model_;
  const std::string& label_;
};

// Images are not used: they stay undecoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
  // Reporting success lets tinygltf carry on with files that embed textures.
  return true;
}

}  // namespace

// Builds the asset in memory, with `label` as its name and in error messages. Bounds come last
// because they need the final, mirrored positions.
std::shared_ptr<MeshAsset> ParseGlb(std::string_view bytes, const std::string& label) {
  // The 12-byte header and the first chunk's 8 before tinygltf reads the rest.
  if (bytes.size() < 20 || bytes.substr(0, 4) != "glTF")
    throw ContentError("mesh '" + label + "' is not a glTF binary (.glb) file");
  // Bytes 8 to 11 of the header hold the file's total length. A larger value than the bytes at
  // hand means the data was truncated; extra bytes after the end do not fail this check.
  std::uint32_t declared = 0;
  std::memcpy(&declared, bytes.data() + 8, 4);
  if (declared > bytes.size()) throw ContentError("mesh '" + label + "' is cut short");
  tinygltf::TinyGLTF gltf;
  gltf.SetImageLoader(SkipImage, nullptr);
  tinygltf::Model model;
  std::string error, warning;
  if (!gltf.LoadBinaryFromMemory(&model, &error, &warning,
                                 reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<unsigned int>(bytes.size()))) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    // The parser's message may be empty, so a general reason stands in for it.
    throw ContentError("mesh '" + label + "' cannot be read: " + (error.empty() ? "not valid glTF" : error));
  }
  auto asset = std::make_shared<MeshAsset>();
  asset->name = label;
  GlbReader(model, label).Read(*asset);
  constexpr float kHuge = std::numeric_limits<float>::max();
  // Starting inside out lets the first vertex set both corners. Read has already refused a mesh
  // without triangles, so at least one vertex follows.
  asset->boundsMin = {kHuge, kHuge, kHuge};
  asset->boundsMax = {-kHuge, -kHuge, -kHuge};
  for (const MeshAssetVertex& v : asset->vertices) {
    asset->boundsMin = {std::min(asset->boundsMin.x, v.position.x),
                        std::min(asset->boundsMin.y, v.position.y),
                        std::min(asset->boundsMin.z, v.position.z)};
    asset->boundsMax = {std::max(asset->boundsMax.x, v.position.x),
                        std::max(asset->boundsMax.y, v.position.y),
                        std::max(asset->boundsMax.z, v.position.z)};
    // Measured from the mesh's own origin, not the centre of its bounds: a mesh lying between x =
    // 4 and x = 6 has a radius of at least 6.
    asset->radius = std::max(asset->radius, v.position.Length());
  }
  return asset;
}

// The path is used only to read the bytes; the asset and its errors carry `label`.
std::shared_ptr<MeshAsset> LoadMeshAsset(const std::filesystem::path& file, const std::string& label) {
  return ParseGlb(media_detail::ReadMediaFile(file, label, "mesh"), label);
}

}  // namespace engine
