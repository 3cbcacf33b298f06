/*
 * Converts the ad network's error codes to names and back, and formats responses and errors as
 * text in braces. Lookups by name and the quoted list both go through errorCodeName over
 * kErrorCodes, so a code can be found by name only if it is in that array.
 */
#include "engine/sdk/ad_network/ad_network_types.hpp"

#include "engine/sdk/ad_common/error_names.hpp"

namespace engine::sdk::ad_network {

const char* errorCodeName(ErrorCode c) {
    switch (c) {
        case ErrorCode::InternalError: return "InternalError";
        case ErrorCode::InvalidRequest: return "InvalidRequest";
        case ErrorCode::NetworkError: return "NetworkError";
        case ErrorCode::NoFill: return "NoFill";
        case ErrorCode::AppIdMissing: return "AppIdMissing";
    }
    // Reached only by a value cast from an integer with no enumerator, such as 5.
    return "InternalError";
}

std::optional<ErrorCode> errorCodeFromName(std::string_view name) {
    return codeFromName(kErrorCodes, errorCodeName, name);
}

std::string errorCodeNames() { return quotedCodeNames(kErrorCodes, errorCodeName); }

std::string ResponseInfo::toString() const {
    std::string s = "{ \"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" +
                    mediationAdapterClassName + "\"";
    // Without adapter details the text closes right after the class name, with no empty nested
    // block.
    if (loadedAdapterResponseInfo)
        s += ", \"Loaded Adapter Response\": { \"Adapter\": \"" + loadedAdapterResponseInfo->adapterClassName +
             "\", \"Ad Source Name\": \"" + loadedAdapterResponseInfo->adSourceName + "\" }";
    return s + " }";
}

std::string AdError::toString() const {
    return "{ \"Code\": " + std::to_string(code) + ", \"Message\": \"" + message + "\", \"Domain\": \"" + domain +
           "\" }";
}

}  // namespace engine::sdk::ad_network
