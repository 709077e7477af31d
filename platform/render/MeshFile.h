// Mesh asset files (AssetTraits<Mesh>): a JSON file of flat number lists,
//
//   {"positions": [x, y, z, …], "normals": [x, y, z, …], "uvs": [u, v, …],
//    "indices": [a, b, c, …], "submeshes": [[firstIndex, indexCount], …], "flat": true}
//
// (normals, uvs and submeshes optional; "flat" gives every face its own
// normal, the default when there are no normals), or a Wavefront OBJ file
// (v, vt, vn, f; every usemtl starts a submesh; faces of more than three
// corners are fanned). Triangles wind counter-clockwise seen from outside.
#pragma once

#include "platform/render/Mesh.h"

#include <string>

namespace dt {

class MeshFile {
public:
    // From text already read; file names the source in errors.
    static std::shared_ptr<Mesh> ParseJson(const std::string& file, const std::string& text, std::string& error);
    static std::shared_ptr<Mesh> ParseObj(const std::string& file, const std::string& text, std::string& error);
};

}  // namespace dt
