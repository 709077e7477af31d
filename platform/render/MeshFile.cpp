/*
 * Turns the text of a JSON or OBJ file into a Mesh, with Load choosing the parser by the file's
 * ending. Both parsers stop at the first problem, describe it in error and return null. JSON
 * supplies its own indices, so Check has to prove them in range before MakeFlat uses them; the OBJ
 * parser makes its indices itself and checks the references of each corner as it reads. Both
 * compute the bounds last, from the final positions.
 */
#include "platform/render/MeshFile.h"

#include "platform/data/LoadContext.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <sstream>

namespace dt {

namespace {

using Json = nlohmann::json;

std::string At(const std::string& file, const std::string& path, const std::string& message) {
    return DataError{file, path, message}.Text();
}

// A flat list of numbers, n per element.
template <class V>
bool ReadList(const Json& root, const char* key, int n, std::vector<V>& out, const std::string& file,
              std::string& error) {
    auto it = root.find(key);
    // A missing key is no error here: the list stays empty, and the caller decides whether it was
    // needed.
    if (it == root.end()) return true;
    std::string path = std::string("/") + key;
    if (!it->is_array() || it->size() % n != 0) {
        error = At(file, path, "expected a list of numbers, " + std::to_string(n) + " for each vertex");
        return false;
    }
    out.resize(it->size() / n);
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& v = (*it)[i];
        if (!v.is_number()) {
            error = At(file, path + "/" + std::to_string(i), "expected a number");
            return false;
        }
        // With n of 3, the number at i = 7 goes to component 1 of element 2.
        out[i / n][static_cast<int>(i % n)] = v.get<float>();
    }
    return true;
}

// Normals and uvs may be absent, but if present must match the positions one to one. Later code
// indexes these lists without a check, so this has to pass first.
bool Check(const Mesh& m, const std::string& file, std::string& error) {
    size_t n = m.positions.size();
    if (!m.normals.empty() && m.normals.size() != n) {
        error = At(file, "/normals", "needs one normal for each of the " + std::to_string(n) + " positions");
        return false;
    }
    if (!m.uvs.empty() && m.uvs.size() != n) {
        error = At(file, "/uvs", "needs one uv for each of the " + std::to_string(n) + " positions");
        return false;
    }
    if (m.indices.size() % 3 != 0) {
        error = At(file, "/indices", "needs three indices for each triangle");
        return false;
    }
    for (size_t i = 0; i < m.indices.size(); ++i)
        if (m.indices[i] >= n) {
            error = At(file, "/indices/" + std::to_string(i),
                       "index " + std::to_string(m.indices[i]) + " past the last of " + std::to_string(n) + " vertices");
            return false;
        }
    for (size_t i = 0; i < m.submeshes.size(); ++i) {
        const Mesh::Submesh& s = m.submeshes[i];
        // The sum is made in 64 bits: in 32 bits a firstIndex of 4294967295 and a count of 3 would
        // wrap to 2 and pass as inside the list.
        if (s.indexCount % 3 != 0 || uint64_t(s.firstIndex) + s.indexCount > m.indices.size()) {
            error = At(file, "/submeshes/" + std::to_string(i), "must be whole triangles inside the index list");
            return false;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<Mesh> MeshFile::ParseJson(const std::string& file, const std::string& text, std::string& error) {
    // With exceptions off, malformed text gives a discarded value rather than a throw.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = At(file, "", "expected a JSON object");
        return nullptr;
    }
    // Refusing unknown keys makes a misspelt one an error instead of a silently missing list.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "positions" && it.key() != "normals" && it.key() != "uvs" && it.key() != "indices" &&
            it.key() != "submeshes" && it.key() != "flat") {
            error = At(file, "/" + it.key(), "unknown key");
            return nullptr;
        }
    auto mesh = std::make_shared<Mesh>();
    if (!ReadList(root, "positions", 3, mesh->positions, file, error) ||
        !ReadList(root, "normals", 3, mesh->normals, file, error) || !ReadList(root, "uvs", 2, mesh->uvs, file, error))
        return nullptr;
    if (auto it = root.find("indices"); it != root.end()) {
        if (!it->is_array()) {
            error = At(file, "/indices", "expected a list of whole numbers");
            return nullptr;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& v = (*it)[i];
            // The unsigned test refuses negative numbers and also fractions such as 1.0; the limit
            // keeps the narrowing below from changing the value.
            if (!v.is_number_unsigned() || v.get<uint64_t>() > UINT32_MAX) {
                error = At(file, "/indices/" + std::to_string(i), "expected a whole number from 0 that fits 32 bits");
                return nullptr;
            }
            mesh->indices.push_back(v.get<uint32_t>());
        }
    } else {
        // Without indices, every three positions in a row form a triangle. A number of positions
        // that is no multiple of 3 then fails in Check.
        for (uint32_t i = 0; i < mesh->positions.size(); ++i) mesh->indices.push_back(i);
    }
    if (auto it = root.find("submeshes"); it != root.end()) {
        if (!it->is_array()) {
            error = At(file, "/submeshes", "expected a list of [firstIndex, indexCount]");
            return nullptr;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& s = (*it)[i];
            auto fits = [](const Json& n) { return n.is_number_unsigned() && n.get<uint64_t>() <= UINT32_MAX; };
            if (!s.is_array() || s.size() != 2 || !fits(s[0]) || !fits(s[1])) {
                error = At(file, "/submeshes/" + std::to_string(i), "expected [firstIndex, indexCount]");
                return nullptr;
            }
            mesh->submeshes.push_back({s[0].get<uint32_t>(), s[1].get<uint32_t>()});
        }
    }
    if (mesh->positions.empty()) {
        error = At(file, "/positions", "a mesh needs positions");
        return nullptr;
    }
    if (!Check(*mesh, file, error)) return nullptr;
    // Without normals the mesh is flat by default. A "flat" key overrides that both ways: true
    // replaces the normals given, and false without normals is an error.
    bool flat = mesh->normals.empty();
    if (auto it = root.find("flat"); it != root.end()) {
        if (!it->is_boolean()) {
            error = At(file, "/flat", "expected true or false");
            return nullptr;
        }
        flat = it->get<bool>();
    }
    if (flat) {
        mesh->MakeFlat();
    } else if (mesh->normals.empty()) {
        error = At(file, "/normals", "needed unless \"flat\" is true");
        return nullptr;
    }
    mesh->RecalculateBounds();
    return mesh;
}

// Reads line by line and gives every face corner a vertex of its own, so positions, uvs and
// normals stay equally long. Tags other than the ones handled here are skipped.
std::shared_ptr<Mesh> MeshFile::ParseObj(const std::string& file, const std::string& text, std::string& error) {
    std::vector<Vec3> v, vn;
    std::vector<Vec2> vt;
    auto mesh = std::make_shared<Mesh>();
    // One corner without a normal clears this for the whole mesh, which is then flattened at the
    // end.
    bool hasNormals = true;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = file + ": line " + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        if (!(ls >> tag) || tag[0] == '#') continue;
        if (tag == "v" || tag == "vn") {
            Vec3 p;
            if (!(ls >> p.x >> p.y >> p.z)) return fail("expected three numbers");
            (tag == "v" ? v : vn).push_back(p);
        } else if (tag == "vt") {
            Vec2 t;
            if (!(ls >> t.x >> t.y)) return fail("expected two numbers");
            vt.push_back(t);
        } else if (tag == "usemtl") {
            uint32_t at = static_cast<uint32_t>(mesh->indices.size());
            // No face has come since the last usemtl, so its open range serves this one too and no
            // empty submesh is left between them.
            if (!mesh->submeshes.empty() && mesh->submeshes.back().firstIndex == at) continue;
            // Faces listed before the first usemtl get submesh 0. With 6 indices so far and 3
            // after, the ranges become {0, 6} and {6, 3}.
            if (mesh->submeshes.empty() && at > 0) mesh->submeshes.push_back({0, at});
            if (!mesh->submeshes.empty()) mesh->submeshes.back().indexCount = at - mesh->submeshes.back().firstIndex;
            // Opened with a count of 0, which the next usemtl or the end of the file fills in. The
            // material's name is not read: submeshes follow the order of the usemtl lines.
            mesh->submeshes.push_back({at, 0});
        } else if (tag == "f") {
            std::vector<uint32_t> corners;
            std::string corner;
            while (ls >> corner) {
                // v, v/vt, v//vn or v/vt/vn; negative numbers count from the end.
                int refs[3] = {0, 0, 0};
                size_t start = 0;
                // An empty part leaves its reference at 0, which means not given: "7//3" yields 7,
                // 0, 3.
                for (int k = 0; k < 3 && start <= corner.size(); ++k) {
                    size_t slash = corner.find('/', start);
                    std::string part = corner.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                    if (!part.empty()) {
                        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), refs[k]);
                        // The number must fill the whole part, so "7x" is refused rather than read
                        // as 7.
                        if (ec != std::errc() || p != part.data() + part.size()) return fail("bad corner \"" + corner + "\"");
                    }
                    if (slash == std::string::npos) break;
                    start = slash + 1;
                }
                // -1: not given; false: refers past the listed vertices.
                auto resolve = [](int ref, size_t count, long& index) {
                    // With 4 listed, 1 becomes 0, -1 becomes 3, and 0 becomes -1, the mark for not
                    // given.
                    index = ref < 0 ? long(count) + ref : long(ref) - 1;
                    return ref == 0 || (index >= 0 && index < long(count));
                };
                long pi, ti, ni;
                // Only the position is required, hence the extra test for 0. The counts are those
                // read so far, so a face can refer only to vertices listed above it.
                if (refs[0] == 0 || !resolve(refs[0], v.size(), pi) || !resolve(refs[1], vt.size(), ti) ||
                    !resolve(refs[2], vn.size(), ni))
                    return fail("corner \"" + corner + "\" refers past the listed vertices");
                hasNormals = hasNormals && ni >= 0;
                corners.push_back(static_cast<uint32_t>(mesh->positions.size()));
                mesh->positions.push_back(v[pi]);
                // A missing uv or normal is filled with a placeholder to keep the lists in step
                // with the positions.
                mesh->uvs.push_back(ti >= 0 ? vt[ti] : Vec2(0));
                mesh->normals.push_back(ni >= 0 ? vn[ni] : Vec3(0, 1, 0));
            }
            if (corners.size() < 3) return fail("a face needs three corners");
            // Splits the face into a fan around its first corner: five corners give 0 1 2, 0 2 3
            // and 0 3 4. This suits convex faces.
            for (size_t k = 1; k + 1 < corners.size(); ++k)
                mesh->indices.insert(mesh->indices.end(), {corners[0], corners[k], corners[k + 1]});
        }
    }
    // Closes the last range, which no further usemtl has ended. It stays at 0 when no face
    // followed.
    if (!mesh->submeshes.empty())
        mesh->submeshes.back().indexCount = static_cast<uint32_t>(mesh->indices.size()) - mesh->submeshes.back().firstIndex;
    if (mesh->indices.empty()) {
        error = file + ": no faces";
        return nullptr;
    }
    // Replaces all normals, including those the file did give. Submesh ranges survive because the
    // indices keep their order.
    if (!hasNormals) mesh->MakeFlat();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> AssetTraits<Mesh>::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!Assets::ReadText(path, text, error)) return nullptr;
    // The match is case-sensitive and needs a name before the ending; anything else, "a.OBJ"
    // included, is read as JSON.
    bool obj = path.size() > 4 && path.compare(path.size() - 4, 4, ".obj") == 0;
    return obj ? MeshFile::ParseObj(path, text, error) : MeshFile::ParseJson(path, text, error);
}

}  // namespace dt
