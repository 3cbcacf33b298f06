#pragma once
// The record a purchase-restore answer is kept in, with its text form:
// "status: S count: C productIds: " then " [i] id : " per product.

#include <optional>
#include <string>
#include <vector>

namespace parkour::OrvoNativeIAP {

struct IAPRestoreIDs {
    int status = -1;  // -1 until an answer sets it
    int count = 0;
    std::optional<std::vector<std::string>> productIds;  // none until an answer sets it

    std::string ToString() const {
        std::string s = "status: " + std::to_string(status) + " count: " + std::to_string(count) + " productIds: ";
        if (productIds)
            for (std::size_t i = 0; i < productIds->size(); ++i)
                s += " [" + std::to_string(i) + "] " + (*productIds)[i] + " : ";
        return s;
    }
};

}  // namespace parkour::OrvoNativeIAP
