#include "app/android_services.hpp"

#include "app/geo_server.hpp"
#include "app/interrupt.hpp"
#include "app/run_context.hpp"
#include "engine/android/java_runtime.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/device.hpp"
#include "engine/sdk/main_thread_queue.hpp"
#include "engine/sdk/sdk_services.hpp"
#include "engine/sdk/web_request.hpp"
#include "engine/web/http_client.hpp"
#include "platform/country_checker.hpp"
#include "sim/android/sim_android.hpp"

namespace parkour::app {

using CountryCheck::CountryChecker;

engine::Result<std::unique_ptr<AndroidServices>> AndroidServices::start(RunContext& ctx, bool headless,
                                                                        const engine::DeviceProfile& device,
                                                                        const std::string& scenarioFile) {
    std::unique_ptr<AndroidServices> s(new AndroidServices(ctx));
    s->scenarioFile_ = scenarioFile;
    s->android_ = std::make_unique<sim::android::SimAndroid>(device);
    s->lastProfile_ = device;
    // Headless, a request is answered before the routine that waits for it
    // looks again, and remote values at the frame their latency says, so
    // every run sees them at the same frame; a stop signal ends those waits
    // (the run then stops at the end of the frame). In the window nothing on
    // the main thread waits for an answer: it is taken at a later frame.
    std::shared_ptr<const engine::sdk::Settle> settle;
    if (headless) settle = std::make_shared<engine::sdk::Settle>([] { return pendingInterrupt() != 0; });
    ctx.world().sdk().mainThread->setSettle(settle);
    s->web_ = std::make_unique<engine::web::HttpClient>(engine::web::HttpClientOptions{.settle = settle});
    if (headless) {
        auto geo = GeoServer::start();
        if (!geo) return geo.error();
        s->geo_ = std::move(geo.value());
        s->lastGeo_ = nlohmann::json();  // forces the first follow
        if (engine::Status st = s->followGeo(); !st) return st.error();
    }
    engine::android::JavaRuntime::setCurrent(s->android_.get());
    engine::sdk::WebClient::setCurrent(s->web_.get());
    CountryChecker::russiaCountry = false;  // a new run is a new process on the phone
    return s;
}

AndroidServices::AndroidServices(RunContext& ctx) : ctx_(ctx) {}

AndroidServices::~AndroidServices() {
    // Withdrawn only while it is still this object's own, so destroying an older instance does not
    // unhook one that was installed later.
    if (engine::android::JavaRuntime::current() == android_.get()) engine::android::JavaRuntime::setCurrent(nullptr);
    if (&engine::sdk::WebClient::current() == web_.get()) engine::sdk::WebClient::setCurrent(nullptr);
    if (geo_) CountryChecker::hostOverride.reset();
}

engine::Status AndroidServices::followGeo() {
    if (!geo_) return {};
    // Compared in place: this runs around every frame and must not copy.
    static const nlohmann::json kHealthy = nlohmann::json::object();
    const nlohmann::json& services = ctx_.serviceJson();
    auto it = services.find("geo");
    const nlohmann::json& geo = it == services.end() ? kHealthy : *it;
    // On the first call the null stored at start differs even from the empty object standing for a
    // missing section, so the server and host override get set up. Later calls with an equal
    // section end here.
    if (geo == lastGeo_) return {};
    // Stored before it is parsed, so a bad section is reported once instead of at every sync. The
    // server keeps its earlier behaviour until the section changes again.
    lastGeo_ = geo;
    GeoBehaviour b;
    if (!geo.empty()) {
        auto read = GeoBehaviour::fromJson(geo, scenarioFile_);
        if (!read) return read.error();
        b = read.value();
    }
    geo_->setBehaviour(b);
    CountryChecker::hostOverride = geo_->host();
    return {};
}

void AndroidServices::sync() {
    engine::World& w = ctx_.world();
    if (!(w.device().profile() == lastProfile_)) {
        lastProfile_ = w.device().profile();
        android_->setProfile(lastProfile_);
    }
    if (engine::Status st = followGeo(); !st) w.logger().error(st.error().message);
    for (auto& e : android_->takeEvents()) {
        if (e.kind == sim::android::SimEvent::Kind::Error)
            w.logger().error(e.message);
        else {
            if (e.journalKind == "dialog" && e.fields.value("type", "") == "toast") {
                toast_ = e.fields.value("message", "");
                toastUntil_ = w.time().realTicks() + w.time().ticksFor(e.fields.value("long", false) ? 3.5 : 2.0);
            }
            w.journal().record(e.journalKind, e.fields);
            followPermissionDialog(e);
        }
    }
    answerPermissionUnattended();
}

// On a phone the permission dialog is the system's screen over the game: the
// app goes to the background while it is up (the pause callbacks with true)
// and comes back when the player has answered.
void AndroidServices::followPermissionDialog(const sim::android::SimEvent& e) {
    engine::World& w = ctx_.world();
    if (e.journalKind == "permission" && e.fields.contains("granted")) {
        engine::DeviceProfile p = w.device().profile();
        p.notification_permission = e.fields["granted"].get<bool>() ? "granted" : "denied";
        w.device().setProfile(p);
        lastProfile_ = p;
        return;
    }
    if (e.journalKind != "dialog" || e.fields.value("type", "") != "permission") return;
    const std::string event = e.fields.value("event", "");
    if (event == "shown" && !permissionSince_) {
        permissionSince_ = w.time().realTicks();
        if (!w.applicationPaused()) ctx_.enterBackground();
    } else if (event == "pressed" && permissionSince_) {
        const double away = static_cast<double>(w.time().realTicks() - *permissionSince_) /
                            static_cast<double>(w.time().ticksPerSecond());
        permissionSince_.reset();
        if (w.applicationPaused()) ctx_.returnFromSystemScreen(away);
    }
}

// Unattended runs: the profile's answer two seconds after the dialog opened.
void AndroidServices::answerPermissionUnattended() {
    if (!permissionSince_) return;
    engine::World& w = ctx_.world();
    const std::string& answer = w.device().profile().permission_answer;
    if (answer == "ask" || w.time().realTicks() - *permissionSince_ < w.time().ticksFor(2.0)) return;
    if (engine::Status st = android_->press(answer == "allow" ? "Allow" : "Don't allow"); !st)
        w.logger().error("Permission dialog: " + st.error().message);
    sync();
}

std::optional<std::string> AndroidServices::toastShowing() const {
    // The end tick is exclusive: at exactly that tick the toast is gone, though its text stays
    // stored.
    if (ctx_.world().time().realTicks() >= toastUntil_) return std::nullopt;
    return toast_;
}

engine::Status AndroidServices::pressDialog(const std::string& text) {
    return synced([&] { return android_->press(text); });
}

engine::Status AndroidServices::typeDialog(const std::string& text) {
    return synced([&] { return android_->typeText(text); });
}

engine::Status AndroidServices::backDialog() {
    return synced([&] { return android_->back(); });
}

}  // namespace parkour::app
