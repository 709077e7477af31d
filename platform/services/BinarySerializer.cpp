/*
 * Converts between a JSON value and CBOR bytes in bytes_, which DataFile writes or reads whole.
 */
#include "platform/services/BinarySerializer.h"

#include <nlohmann/json.hpp>

namespace dt {

bool BinarySerializer::Serialize(DataFile& file, const nlohmann::json& value, std::string& error) {
    bytes_.clear();
    nlohmann::json::to_cbor(value, bytes_);
    return file.Write(bytes_, error);
}

bool BinarySerializer::Deserialize(DataFile& file, nlohmann::json& value, std::string& error) {
    if (!file.ReadAll(bytes_, error)) return false;
    // Strict, so bytes left after the first value fail too; with exceptions off, failure gives a
    // discarded value and the caller's value stays untouched.
    nlohmann::json read = nlohmann::json::from_cbor(bytes_, true, false);
    if (read.is_discarded()) {
        error = file.path() + ": " + (bytes_.empty() ? "empty file" : "not a binary object or cut short");
        return false;
    }
    value = std::move(read);
    return true;
}

}  // namespace dt
