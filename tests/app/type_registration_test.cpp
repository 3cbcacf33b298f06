// Every component type the game registers, through the one list the program
// uses: each field's default, written out as a scene file would hold it,
// reads back into a fresh component as the same value. A field whose default
// its own reader refuses (out of its range, a reference it cannot name) or
// that does not survive the trip fails here, for every type at once.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/scene_services.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/paths.hpp"
#include "engine/scene/json_scene_loader.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/type_registry.hpp"
#include "engine/world/world.hpp"

namespace app_test {
namespace {

TEST(TypeRegistration, EveryFieldsDefaultReadsBackAsItself) {
    engine::World w;
    w.makeCurrent();
    w.logger().setStderr(false);
    parkour::app::registerAllTypes(w);
    ASSERT_TRUE(engine::useJsonScenes(w, engine::dataRoot()));
    const engine::TypeRegistry& types = w.types();

    int fields = 0;
    for (const std::string& name : types.names()) {
        const engine::TypeInfo* type = types.find(name);
        if (!type || !type->canCreate()) continue;  // abstract bases
        SCOPED_TRACE(name);
        auto fresh = type->create();
        nlohmann::json component = {{"type", name}};
        std::vector<const engine::FieldInfo*> written;  // read-only properties are not written in scenes
        for (const engine::FieldInfo* f : type->allFields())
            if (f->typeName.find("(read-only)") == std::string::npos) written.push_back(f);
        for (const engine::FieldInfo* f : written)
            component[f->name] = nlohmann::json::parse(f->dump(*fresh, types).dump());
        const nlohmann::json scene = {{"name", "Defaults"},
                                      {"objects", {{{"name", "Holder"}, {"components", {component}}}}}};

        auto doc = engine::readSceneJson(w.types(), "defaults.json", scene);
        if (!doc) {
            ADD_FAILURE() << doc.error().message;
            continue;
        }
        engine::JsonSceneLoader loader(w.types());
        auto roots = loader.build(w, *doc.value(), 1);
        if (!roots) {
            ADD_FAILURE() << roots.error().message;
            continue;
        }
        engine::Component* built = nullptr;
        for (const auto& c : roots.value().front()->components())
            if (types.typeOf(*c) == type) built = c.get();
        ASSERT_NE(built, nullptr);
        for (const engine::FieldInfo* f : written) {
            EXPECT_EQ(nlohmann::json::parse(f->dump(*built, types).dump()), component[f->name]) << name << "." << f->name;
            ++fields;
        }
    }
    EXPECT_GT(fields, 100);
}

}  // namespace
}  // namespace app_test
