// Triangle meshes: the built-in primitives and procedurally built ones.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Assets.h"
#include "core/Math.h"

namespace hw {

enum class PrimitiveKind { Box, Plane, Quad, Sphere, Cylinder, Capsule, Custom };

class Mesh : public Asset {
 public:
  // Unit-sized primitives centred on the origin: Box 1x1x1, Plane 10x10 facing +y, Quad 1x1
  // facing -z (seen by a camera looking along +z), Sphere diameter 1, Cylinder height 2 and
  // diameter 1, Capsule height 2 and diameter 1. Shared, never modify them.
  static std::shared_ptr<const Mesh> primitive(PrimitiveKind kind);

  // Replace the lists (positions in local space; three indices per triangle). Indices
  // outside the vertex list are dropped with a diagnostic when uploaded, never read.
  void setVertices(std::vector<Vector3> v) {
    held();
    vertices_ = std::move(v);
    touch();
  }
  void setTriangles(std::vector<uint32_t> t) {
    held();
    triangles_ = std::move(t);
    touch();
  }
  void setUv(std::vector<Vector2> uv) {
    held();
    uv_ = std::move(uv);
    touch();
  }
  // Normals given directly (one per vertex); missing ones read as +y.
  void setNormals(std::vector<Vector3> n) {
    held();
    normals_ = std::move(n);
    touch();
  }
  // Tangents for normal maps (xyz along +u, w the handedness of the bitangent), one per
  // vertex or none.
  void setTangents(std::vector<Vector4> t) {
    held();
    tangents_ = std::move(t);
    touch();
  }
  // Vertex colours, one per vertex or none; they multiply the base colour (models carry their
  // baked ambient occlusion here).
  void setColors(std::vector<Color> c) {
    held();
    colors_ = std::move(c);
    touch();
  }
  // Index ranges drawn with their own material (a model's parts); none means the whole mesh
  // is one part.
  struct Submesh {
    uint32_t firstIndex, indexCount;
    int material;
  };
  void setSubmeshes(std::vector<Submesh> s) {
    submeshes_ = std::move(s);
    touch();
  }
  // Normals from the triangles: each vertex averages the faces that use it, so a mesh that
  // shares no vertex is flat-shaded.
  void recalculateNormals();
  void clear();

  const std::vector<Vector3>& vertices() const { return held().vertices_; }
  const std::vector<Vector3>& normals() const { return held().normals_; }
  const std::vector<Vector2>& uv() const { return held().uv_; }
  const std::vector<uint32_t>& triangles() const { return held().triangles_; }
  const std::vector<Vector4>& tangents() const { return held().tangents_; }
  const std::vector<Color>& colors() const { return held().colors_; }
  bool empty() const { return released_ ? releasedEmpty_ : vertices_.empty(); }
  const std::vector<Submesh>& submeshes() const { return submeshes_; }
  // Axis-aligned local bounds; zero-sized at the origin for an empty mesh. Kept until the
  // mesh changes (the renderer asks for every mesh every frame).
  void bounds(Vector3& center, Vector3& size) const;
  // Bumped on every change, so the renderer re-uploads.
  uint64_t version() const { return version_; }

  // The renderer's uploaded copy (engine/render only).
  struct GpuCache;
  mutable std::shared_ptr<GpuCache> gpu;

  // A mesh read from a file can read its lists again (a model's loader sets this: the mesh as
  // the file gives it, or null). The renderer then lets the lists go once they are uploaded
  // (bounds, parts and version stay); reading a list, or a new GL context, reads them again.
  std::function<std::shared_ptr<const Mesh>()> readAgain;
  void releaseLists() const;
  // Starts with the lists let go: `read` (kept as readAgain) makes them on first use, so a
  // mesh nobody draws is never built. `empty` is what the lists will give, and `measure`
  // their bounds, worked out without building them (physics fits boxes to meshes at load).
  void deferLists(std::function<std::shared_ptr<const Mesh>()> read, bool empty,
                  std::function<void(Vector3& center, Vector3& size)> measure);
  bool listsHeld() const { return !released_; }

 private:
  // A change makes the mesh its own: it no longer reads its file again.
  void touch() {
    readAgain = nullptr;
    measure_ = nullptr;
    ++version_;
  }
  const Mesh& held() const;
  // Frees the six lists' memory (the file holds them).
  void freeLists() const;
  mutable bool released_ = false, releasedEmpty_ = false;
  std::function<void(Vector3&, Vector3&)> measure_;
  mutable std::vector<Vector3> vertices_;
  mutable std::vector<Vector3> normals_;
  mutable std::vector<Vector2> uv_;
  mutable std::vector<uint32_t> triangles_;
  mutable std::vector<Vector4> tangents_;
  mutable std::vector<Color> colors_;
  std::vector<Submesh> submeshes_;
  uint64_t version_ = 1;
  mutable uint64_t boundsVersion_ = 0;
  mutable Vector3 boundsCenter_, boundsSize_;
};

}  // namespace hw
