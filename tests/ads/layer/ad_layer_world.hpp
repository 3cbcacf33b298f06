#pragma once
// The ad world (ad_world.hpp) for the direct-network controllers, the facade
// and the native-ad handler: the UI and physics types registered too, their
// statics at launch values, and helpers that read the journal's ad lines.

#include <string>
#include <vector>

#include "ad_world.hpp"
#include "ads/layer/register_direct_ads.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/register_physics.hpp"
#include "engine/ui/register_ui.hpp"

namespace ad_layer_test {

struct AdLine {
    std::string op;  // "ad": the request; "ad_event": the event (with ":error")
    std::string format;
    long long frame = 0;
    double rt = 0;
};

struct AdLayerWorld : AdWorld {
    explicit AdLayerWorld(const std::string& adsSection = "{}") : AdWorld(nlohmann::json::parse(adsSection)) {
        engine::registerUiTypes(w.types());
        engine::registerPhysicsTypes(w.types());
    }

    void setAds(const std::string& section) { AdWorld::setAds(nlohmann::json::parse(section)); }

    // The ad requests ("ad") or events ("ad_event") of one SDK since journal line `from`.
    std::vector<AdLine> adLines(const std::string& kind, const std::string& sdk, std::size_t from = 0) const {
        std::vector<AdLine> out;
        for (std::size_t i = from; i < journal.size(); ++i) {
            const auto& l = journal[i];
            if (l["kind"] != kind || l["sdk"] != sdk) continue;
            AdLine a;
            a.op = l[kind == "ad" ? "op" : "event"].get<std::string>();
            if (l.contains("error")) a.op += ":" + l["error"].get<std::string>();
            a.format = l.contains("format") ? l["format"].get<std::string>() : "";
            a.frame = l["frame"].get<long long>();
            a.rt = l["rt"].get<double>();
            out.push_back(a);
        }
        return out;
    }
    std::vector<std::string> ops(const std::vector<AdLine>& lines, const std::string& format) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.format == format) out.push_back(l.op);
        return out;
    }
    bool sawEvent(const std::string& sdk, const std::string& format, const std::string& event, std::size_t from = 0) const {
        for (const auto& l : adLines("ad_event", sdk, from))
            if (l.format == format && l.op == event) return true;
        return false;
    }
};

}  // namespace ad_layer_test
