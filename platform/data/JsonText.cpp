#include "platform/data/JsonText.h"

#include <vector>

namespace dt {

namespace {
using Json = nlohmann::json;

// Walks the text without building values, keeping the path of the value at
// hand, and stops at the first fault or at a container too deep.
class PathFinder {
public:
    static constexpr int kNumberOverflow = 406;  // nlohmann's out_of_range.406

    explicit PathFinder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t) { return Value(); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Value(); }
    bool string(Json::string_t&) { return Value(); }
    bool binary(Json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool key(Json::string_t& k) {
        frames_.back().key = k;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // A syntax error says its line and column; a number too large for a
        // double is told by where it is.
        if (e.id == kNumberOverflow) fault.path = Path();
        fault.message = std::string("bad JSON: ") + e.what();
        return false;
    }

    JsonFault fault;

private:
    struct Frame {
        bool array;
        size_t index = 0;
        std::string key;
    };
    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool Open(bool array) {
        if (static_cast<int>(frames_.size()) >= maxDepth_) {
            fault.path = Path();
            fault.message = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        frames_.push_back({array});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return Value();
    }
    std::string Path() const {
        std::string p;
        for (const Frame& f : frames_) p += "/" + (f.array ? std::to_string(f.index) : f.key);
        return p;
    }

    int maxDepth_;
    std::vector<Frame> frames_;
};

// Builds the values in one pass and only counts the depth: the walk above
// reads the text a second time, which only a faulty file needs.
class DepthLimitedBuilder {
public:
    DepthLimitedBuilder(Json& out, int maxDepth) : dom_(out, false), maxDepth_(maxDepth) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return Open() && dom_.start_object(n); }
    bool key(Json::string_t& k) { return dom_.key(k); }
    bool end_object() { return Close() && dom_.end_object(); }
    bool start_array(std::size_t n) { return Open() && dom_.start_array(n); }
    bool end_array() { return Close() && dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        failed_ = true;
        return false;
    }
    bool failed() const { return failed_ || dom_.is_errored(); }

private:
    bool Open() {
        if (depth_ >= maxDepth_) {
            failed_ = true;
            return false;
        }
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int maxDepth_;
    int depth_ = 0;
    bool failed_ = false;
};
}  // namespace

bool ParseJsonText(std::string_view text, Json& out, JsonFault& fault, int maxDepth) {
    {
        Json built;
        DepthLimitedBuilder builder(built, maxDepth);
        if (Json::sax_parse(text, &builder) && !builder.failed()) {
            out = std::move(built);
            return true;
        }
    }
    // A fault: the walk finds where it is.
    PathFinder finder(maxDepth);
    if (!Json::sax_parse(text, &finder) || !finder.fault.message.empty()) {
        fault = finder.fault;
        return false;
    }
    out = Json::parse(text, nullptr, false);
    if (out.is_discarded()) {  // the walk above accepts what this does
        fault = {"", "bad JSON"};
        return false;
    }
    return true;
}

bool FitsInt(const Json& v) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= INT32_MAX;
    return v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
}

}  // namespace dt
