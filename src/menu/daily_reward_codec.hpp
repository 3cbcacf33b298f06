/*
 * Translates a reward between scene JSON and the Reward struct, in both directions. Parsing is
 * strict: the first unknown key, wrong type or negative number ends it with an error that names
 * the key. The result is built in a local value and handed over only at the end, so a failed parse
 * leaves the caller's reward untouched.
 */
#pragma once
// The scene-file form of a calendar reward, so DailyRewards can list them:
// {"type": "Coins" | "Character" (or 0 / 1), "rewardAmount": N, "axeIndex": N,
//  "sprite": PNG path or null}; every key but "type" may be left out.

#include <nlohmann/json.hpp>

#include "engine/scene/field_codec.hpp"
#include "menu/daily_rewards.hpp"

namespace engine {

template <>
struct FieldCodec<parkour::Reward> : PlainCodec<parkour::Reward> {
    static Status parse(const nlohmann::json& j, parkour::Reward& out, ParseContext& ctx) {
        if (!j.is_object()) return Error{"a reward must be an object, got " + describeJson(j)};
        parkour::Reward r;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const nlohmann::json& v = it.value();
            if (k == "type") {
                // The name and the number are both accepted; any other value, such as "coins" in
                // lower case, is an error.
                if (v == "Coins" || v == 0) r.type = parkour::DailyRewardType::Coins;
                else if (v == "Character" || v == 1) r.type = parkour::DailyRewardType::Character;
                else return Error{"reward \"type\" must be \"Coins\" or \"Character\", got " + describeJson(v)};
            } else if (k == "rewardAmount" || k == "axeIndex") {
                // Both number keys share one parse and one sign check, and the key then picks the
                // member to fill. Zero is allowed, -1 is not.
                int n = 0;
                if (Status s = FieldCodec<int>::parse(v, n, ctx); !s)
                    return Error{"reward \"" + k + "\": " + s.error().message};
                if (n < 0) return Error{"reward \"" + k + "\" must not be negative, got " + describeJson(v)};
                (k == "rewardAmount" ? r.rewardAmount : r.axeIndex) = n;
            } else if (k == "sprite") {
                if (Status s = FieldCodec<SpriteRef>::parse(v, r.sprite, ctx); !s)
                    return Error{"reward \"sprite\": " + s.error().message};
            } else {
                // Refusing unknown keys turns a misspelt name into an error instead of a silent
                // default.
                return Error{"a reward has no key \"" + k + "\" (known: type, rewardAmount, axeIndex, sprite)"};
            }
        }
        // Checked after the loop because keys may come in any order; an empty object fails here
        // too.
        if (!j.contains("type")) return Error{"a reward needs a \"type\""};
        out = std::move(r);
        return Status::success();
    }
    static ojson dump(const parkour::Reward& v, const TypeRegistry&) {
        // All four keys are written, defaults included, and a reward without a sprite gets null,
        // so the path is read only when a sprite exists.
        return ojson{{"type", parkour::dailyRewardTypeName(v.type)},
                     {"rewardAmount", v.rewardAmount},
                     {"axeIndex", v.axeIndex},
                     {"sprite", v.sprite ? ojson(v.sprite->path) : ojson(nullptr)}};
    }
};

}  // namespace engine
