/*
 * Turns JSON values into component fields and runs operations by name. Each Read checks the JSON
 * type before it converts, since the library's typed getters throw on a wrong type, and returns
 * false with a text in err; the caller adds the file and path. List-shaped values go through
 * ReadFloats into a local array first, so a bad list leaves the field as it was.
 */
#include "platform/data/Registry.h"

#include "platform/data/JsonText.h"

#include <cmath>

namespace dt {

namespace {
// On failure out may hold the first few numbers already, so callers use it only after true.
bool ReadFloats(const Json& j, float* out, size_t n, std::string& err) {
    if (!j.is_array() || j.size() != n) {
        err = "expected a list of " + std::to_string(n) + " numbers";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            err = "expected a list of " + std::to_string(n) + " numbers";
            return false;
        }
        out[i] = j[i].get<float>();
        // The JSON number is a double: 1e39 is valid there but too large for a float and would end
        // up infinite.
        if (!std::isfinite(out[i])) {
            err = "numbers must be finite";
            return false;
        }
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool FieldCodec<bool>::Read(bool& v, const Json& j, LoadContext&, std::string& err) {
    if (!j.is_boolean()) {
        err = "expected true or false";
        return false;
    }
    v = j.get<bool>();
    return true;
}

bool FieldCodec<int>::Read(int& v, const Json& j, LoadContext&, std::string& err) {
    // 2.0 is refused here, as the parser stores it as a floating-point number; 3000000000 passes
    // this test and is stopped by FitsInt.
    if (!j.is_number_integer()) {
        err = "expected a whole number";
        return false;
    }
    if (!FitsInt(j)) {
        err = "number out of range";
        return false;
    }
    v = j.get<int>();
    return true;
}

bool FieldCodec<float>::Read(float& v, const Json& j, LoadContext&, std::string& err) {
    if (!j.is_number()) {
        err = "expected a number";
        return false;
    }
    v = j.get<float>();
    if (!std::isfinite(v)) {
        err = "number out of range";
        return false;
    }
    return true;
}

bool FieldCodec<std::string>::Read(std::string& v, const Json& j, LoadContext&, std::string& err) {
    if (!j.is_string()) {
        err = "expected a text";
        return false;
    }
    v = j.get_ref<const std::string&>();
    return true;
}

bool FieldCodec<Vec2>::Read(Vec2& v, const Json& j, LoadContext&, std::string& err) {
    float f[2];
    if (!ReadFloats(j, f, 2, err)) return false;
    v = {f[0], f[1]};
    return true;
}

bool FieldCodec<Vec3>::Read(Vec3& v, const Json& j, LoadContext&, std::string& err) {
    float f[3];
    if (!ReadFloats(j, f, 3, err)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

bool FieldCodec<Quat>::Read(Quat& v, const Json& j, LoadContext&, std::string& err) {
    float f[3];
    // Replaces the general list message, so the author of the data learns that three angles are
    // wanted and not the four parts of a quaternion.
    if (!ReadFloats(j, f, 3, err)) {
        err = "expected Euler angles in degrees, [x, y, z]";
        return false;
    }
    v = math::Euler(f[0], f[1], f[2]);
    return true;
}

bool FieldCodec<Color>::Parse(Color& v, const Json& j, std::string& err) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // Two digits a channel: "#ff8000" has three pairs, and "80" gives 8 * 16 + 0 = 128, so
            // green is 128 / 255, about 0.5. Alpha keeps its 1 unless a fourth pair is there.
            for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
                // The loop goes on after a bad digit, but what it computes is dropped because ok
                // is false.
                if (hi < 0 || lo < 0) ok = false;
                c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                v = {c[0], c[1], c[2], c[3]};
                return true;
            }
        }
        err = "expected a colour, \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]";
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        if (ReadFloats(j, c, j.size(), err)) {
            v = {c[0], c[1], c[2], c[3]};
            return true;
        }
    }
    // Also reached when ReadFloats failed; its message is replaced by the one that names all the
    // accepted forms.
    err = "expected a colour, \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]";
    return false;
}

bool FieldCodec<TemplateRef>::Read(TemplateRef& v, const Json& j, LoadContext&, std::string& err) {
    // Emptied first, so null in the data clears the reference and counts as success, and a wrong
    // type leaves nothing old behind.
    v = {};
    if (j.is_null()) return true;
    if (!j.is_string()) {
        err = "expected the path of a template file";
        return false;
    }
    v = Assets::LoadTemplate(j.get_ref<const std::string&>(), err);
    return static_cast<bool>(v);
}

bool CallOperation(GameObject& obj, const std::string& name, int arg) {
    // Views, not copies: clip events call this in play.
    std::string_view cls, op = name;
    // "HomePanel.Play" splits into cls "HomePanel" and op "Play". With no dot cls stays empty and
    // components of any class are tried.
    if (size_t dot = op.find('.'); dot != std::string_view::npos) {
        cls = op.substr(0, dot);
        op = op.substr(dot + 1);
    }
    for (auto& c : obj.components()) {
        if (!c->IsAlive() || (!cls.empty() && c->type().name != cls)) continue;
        if (const OperationInfo* o = c->type().FindOperation(op)) {
            o->call(*c, arg);
            // Leaving right after the call also means the loop never goes on over a component list
            // that the operation may have changed.
            return true;
        }
    }
    return false;
}

}  // namespace dt
