/*
 * Turns scene and template JSON into checked documents in two passes over the same JSON. The first
 * builds the object tree with names, component types and placement; the second parses component
 * fields, which may name objects elsewhere in the file and so need the finished tree. A template
 * instance makes the first pass read another file through readTemplateFile, which runs both passes
 * on that file before returning. The first failure ends the reading and travels up as an Error,
 * and the template it happened in is not cached.
 */
#include "engine/scene/scene_reader.hpp"

#include <algorithm>
#include <iterator>
#include <span>

#include "engine/scene/json_text.hpp"
#include "engine/scene/layers.hpp"
#include "engine/scene/scene_assets.hpp"
#include "engine/core/object_path.hpp"
#include "engine/scene/type_registry.hpp"

namespace engine {

namespace {

using json = nlohmann::json;

// Why an object name cannot be used, or nullptr. Paths are split at '/', and
// control characters (a NUL above all) would cut or garble every message and
// dump that shows the name.
const char* badName(const std::string& name) {
    if (name.find('/') != std::string::npos) return "a name cannot contain '/' (paths could not reach it)";
    // Read as unsigned, because with a signed char the bytes of non-ASCII UTF-8 letters are
    // negative and would count as below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return "a name cannot contain control characters";
    return nullptr;
}

// Compares effective names, so an instance without a name of its own is found by the name of its
// template's root. The result points into the list and holds only while the list does not grow.
const ObjectDoc* childNamed(const std::vector<ObjectDoc>& list, std::string_view name) {
    // Duplicate sibling names are allowed; a path takes the first.
    for (const auto& o : list)
        if (o.effectiveName() == name) return &o;
    return nullptr;
}

// Reference checks against the objects of the file being read.
class DocScope final : public ParseContext {
public:
    DocScope(TypeRegistry& types, const std::vector<ObjectDoc>* sceneRoots, const ObjectDoc* templateRoot)
        : ParseContext(types, types.assets()), registry_(types), roots_(sceneRoots), root_(templateRoot) {}

    // Looks through instances, so a reference to one sees the components its template brings. No
    // value means there is no such object; an empty list means the object exists but has no
    // components.
    std::optional<std::vector<const TypeInfo*>> objectAt(std::string_view path) const override {
        const ObjectDoc* o = find(path);
        if (!o) return std::nullopt;
        std::vector<const TypeInfo*> types;
        for (const auto& c : o->definition().components) types.push_back(c.type);
        return types;
    }

    Result<TemplateRef> templateAt(std::string_view path) override {
        std::string key = SceneAssets::normalize(path);
        // A template may name itself (an enemy that drops a copy of itself):
        // the reference is kept by path and read when first instantiated.
        if (assets.reading(key)) return TemplateRef{key, nullptr};
        // Another template is read at once, so its errors surface while this file is read. Rings
        // end at the check above: while A is read, its reference to B reads B, and B's reference
        // back to A is kept by path.
        auto doc = readTemplateFile(registry_, path);
        if (!doc) return doc.error();
        return TemplateRef{key, doc.value()};
    }

    std::string_view scopeWords() const override { return root_ ? "in this template" : "in this scene"; }

private:
    // Finds nothing when neither a scene nor a template is set, as in the scope readPlacement
    // makes.
    const ObjectDoc* find(std::string_view path) const {
        if (path.empty() || (!roots_ && !root_)) return nullptr;
        if (root_ && path == ".") return root_;
        auto split = splitObjectPath(path);
        if (!split) return nullptr;
        const auto& parts = *split;
        // A template path leaves out the root's own name, so "Arm/Hand" looks for Arm among the
        // root's children, from part 0. In a scene part 0 names a root, so the walk below it
        // starts at part 1.
        if (root_) return below(root_, parts, 0);
        // Like Runtime::find: every root of that name is tried in turn; below
        // the roots the first child of a name is taken.
        for (const auto& r : *roots_)
            if (r.effectiveName() == parts[0])
                if (const ObjectDoc* o = below(&r, parts, 1)) return o;
        // With two roots named "Door", of which only the second has a child "Knob", "Door/Knob" is
        // still found; null means no root led all the way down.
        return nullptr;
    }

    // Goes down one level per part, starting at part i. A missing child makes o null and ends the
    // loop; when no parts are left o itself is the answer, as for a path that is just a root's
    // name. Using the definition's children lets a path step inside an instance.
    static const ObjectDoc* below(const ObjectDoc* o, const std::vector<std::string_view>& parts, std::size_t i) {
        for (; o && i < parts.size(); ++i) o = childNamed(o->definition().children, parts[i]);
        return o;
    }

    TypeRegistry& registry_;
    // At most one of these two is set: roots_ for a scene, root_ for a template. They point into
    // the document being read, so its object lists must not be resized while the scope is in use.
    const std::vector<ObjectDoc>* roots_;
    const ObjectDoc* root_;
};

std::string keyList(std::span<const std::string_view> keys) {
    std::string s;
    for (auto k : keys) s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

// Reads one file. The second pass leans on the first: it walks the JSON arrays and the document's
// lists by the same index and does not check kinds or sizes again, so it may only run after the
// first has succeeded, and both must keep one entry per array element in file order.
class Reader {
public:
    Reader(TypeRegistry& types, std::string file)
        : types_(types), file_(std::move(file)), display_(types.assets().displayName(file_)) {}

    const std::string& display() const { return display_; }

    Status readScene(const json& j, SceneDocument& doc) {
        if (!j.is_object()) return Error{display_ + ": expected a scene object {\"name\", \"objects\"}, got " + describeJson(j)};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "name" && it.key() != "objects")
                return Error{display_ + ": unknown key \"" + it.key() + "\" (a scene has name and objects)"};
        auto name = j.find("name");
        if (name == j.end()) return Error{display_ + ": \"name\" is required"};
        if (!name->is_string() || name->get<std::string>().empty())
            return Error{display_ + ": \"name\": expected a non-empty string, got " + describeJson(*name)};
        doc.file = file_;
        doc.name = name->get<std::string>();
        const json* objects = nullptr;
        if (auto o = j.find("objects"); o != j.end()) {
            if (!o->is_array()) return Error{display_ + ": \"objects\": expected an array, got " + describeJson(*o)};
            objects = &*o;
            // Sized up front so that each root is filled in place at the index it has in the file.
            doc.roots.resize(o->size());
            // readObject needs somewhere to report the depth; a scene does not keep it, and the
            // limit is enforced on the way down.
            int maxDepth = 1;
            for (std::size_t i = 0; i < o->size(); ++i)
                if (Status s = readObject((*o)[i], doc.roots[i], "", "objects[" + std::to_string(i) + "]", 1, maxDepth); !s)
                    return s;
        }
        // "objects" may be left out, which gives a scene without roots and nothing for the second
        // pass to do.
        if (!objects) return Status::success();
        // Made once all roots are filled, because a field in objects[0] may name something in
        // objects[3].
        DocScope scope(types_, &doc.roots, nullptr);
        for (std::size_t i = 0; i < doc.roots.size(); ++i)
            if (Status s = readFields((*objects)[i], doc.roots[i], "", scope); !s) return s;
        return Status::success();
    }

    Status readTemplate(const json& j, TemplateDocument& doc) {
        doc.file = file_;
        int maxDepth = 1;
        if (Status s = readObject(j, doc.root, "", "the template's root", 1, maxDepth); !s) return s;
        // Counts the levels of templates placed inside as well, so a file that places this one can
        // check its own depth without walking the tree.
        doc.depth = maxDepth;
        DocScope scope(types_, nullptr, &doc.root);
        return readFields(j, doc.root, "", scope);
    }

private:
    std::string objectWords(const std::string& path) const { return display_ + ": object \"" + path + "\""; }

    // ---- first pass: objects, names, component types, transforms
    Status readObject(const json& j, ObjectDoc& out, const std::string& parentPath, const std::string& where,
                      int depth, int& maxDepth) {
        if (!j.is_object()) return Error{display_ + ": " + where + ": expected an object, got " + describeJson(j)};
        // Roots count as 1, so an object at exactly kMaxObjectDepth still passes. The test comes
        // before any step further down and so also bounds the recursion.
        if (depth > kMaxObjectDepth)
            return Error{display_ + ": " + where + " under \"" + parentPath + "\": objects nest deeper than " +
                         std::to_string(kMaxObjectDepth) + " levels"};
        maxDepth = std::max(maxDepth, depth);
        // The mere presence of the key makes this an instance, whatever its value; readInstance
        // then applies its own, shorter list of keys.
        if (j.contains("template")) return readInstance(j, out, parentPath, where, depth, maxDepth);

        auto name = j.find("name");
        if (name == j.end()) return Error{display_ + ": " + where + underWords(parentPath) + ": \"name\" is required"};
        if (!name->is_string() || name->get<std::string>().empty())
            return Error{display_ + ": " + where + underWords(parentPath) + ": \"name\": expected a non-empty string, got " +
                         describeJson(*name)};
        out.name = name->get<std::string>();
        // Gives "Enemy" for a root and "Enemy/Arm" for its child. The path serves messages only;
        // lookups go through DocScope.
        const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
        if (const char* why = badName(out.name)) return Error{objectWords(path) + ", field \"name\": " + why};

        static constexpr std::string_view kKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                                     "rotation", "scale", "components", "children"};
        // Unknown keys are errors, so a misspelt "postion" stops the load instead of leaving the
        // object at its default place.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
                return Error{objectWords(path) + ", field \"" + it.key() + "\": unknown key (an object has " +
                             keyList(kKeys) + ", or is {\"template\": path})"};

        if (auto t = j.find("tag"); t != j.end()) {
            if (!t->is_string() || t->get<std::string>().empty())
                return Error{objectWords(path) + ", field \"tag\": expected a non-empty string, got " + describeJson(*t)};
            out.tag = t->get<std::string>();
        }
        if (auto l = j.find("layer"); l != j.end()) {
            // A layer is a known name or a whole number below kLayerCount; 2.0 is a JSON float and
            // is refused. The range is tested as long long before the value is read as int, since
            // 4294967296 cut to 32 bits would pass as layer 0.
            if (l->is_string()) {
                auto idx = layerByName(l->get<std::string>());
                if (!idx) return Error{objectWords(path) + ", field \"layer\": unknown layer " + describeJson(*l)};
                out.layer = *idx;
            } else if (l->is_number_integer() && l->get<long long>() >= 0 && l->get<long long>() < kLayerCount) {
                out.layer = l->get<int>();
            } else {
                return Error{objectWords(path) + ", field \"layer\": expected a layer name or a number 0..31, got " +
                             describeJson(*l)};
            }
        }
        if (Status s = readPlacement(j, out, path); !s) return s;

        if (auto cs = j.find("components"); cs != j.end()) {
            if (!cs->is_array())
                return Error{objectWords(path) + ", field \"components\": expected an array, got " + describeJson(*cs)};
            for (std::size_t i = 0; i < cs->size(); ++i) {
                const json& c = (*cs)[i];
                std::string at = objectWords(path) + ", components[" + std::to_string(i) + "]";
                if (!c.is_object()) return Error{at + ": expected {\"type\": name, ...}, got " + describeJson(c)};
                auto type = c.find("type");
                if (type == c.end() || !type->is_string()) return Error{at + ": \"type\" is required (a component type name)"};
                std::string typeName = type->get<std::string>();
                // The document keeps this pointer, so the type's entry in the registry has to
                // outlive the document.
                const TypeInfo* info = types_.find(typeName);
                std::string compWords = objectWords(path) + ", component \"" + typeName + "\"";
                if (!info) return Error{compWords + ": unknown component type"};
                // The builder calls create() without asking first, so such a type has to be
                // stopped here.
                if (!info->canCreate()) return Error{compWords + ": this type cannot be made from a file (no default constructor)"};
                ComponentDoc cd;
                cd.type = info;
                if (auto en = c.find("enabled"); en != c.end()) {
                    if (!en->is_boolean())
                        return Error{compWords + ", field \"enabled\": expected true or false, got " + describeJson(*en)};
                    cd.enabled = en->get<bool>();
                }
                // Only the type and the enabled flag are known so far; readComponent adds the
                // field values in the second pass.
                out.components.push_back(std::move(cd));
            }
        }
        if (auto ch = j.find("children"); ch != j.end()) {
            if (!ch->is_array())
                return Error{objectWords(path) + ", field \"children\": expected an array, got " + describeJson(*ch)};
            out.children.resize(ch->size());
            for (std::size_t i = 0; i < ch->size(); ++i)
                if (Status s = readObject((*ch)[i], out.children[i], path, "children[" + std::to_string(i) + "]", depth + 1,
                                          maxDepth);
                    !s)
                    return s;
        }
        return Status::success();
    }

    static std::string underWords(const std::string& parentPath) {
        return parentPath.empty() ? std::string() : " of \"" + parentPath + "\"";
    }

    Status readInstance(const json& j, ObjectDoc& out, const std::string& parentPath, const std::string& where,
                        int depth, int& maxDepth) {
        static constexpr std::string_view kKeys[] = {"template", "name", "position", "rotation", "scale", "active"};
        std::string here = display_ + ": " + where + underWords(parentPath);
        auto t = j.find("template");
        // The key is certain to be there, because readObject comes here only after finding it.
        if (!t->is_string() || t->get<std::string>().empty())
            return Error{here + ", field \"template\": expected a template path, got " + describeJson(*t)};
        out.templatePath = t->get<std::string>();
        if (auto n = j.find("name"); n != j.end()) {
            if (!n->is_string() || n->get<std::string>().empty())
                return Error{here + ", field \"name\": expected a non-empty string, got " + describeJson(*n)};
            // Left empty when no name is written; effectiveName then falls through to the
            // template's root.
            out.name = n->get<std::string>();
            if (const char* why = badName(out.name)) return Error{here + ", field \"name\": " + why};
        }
        // Without an override the object is described by place and file, such as "children[2]
        // (enemy.json)", because the template's own name is not known until it has been read.
        std::string label = out.name.empty() ? where + " (" + out.templatePath + ")" : out.name;
        std::string path = parentPath.empty() ? label : parentPath + "/" + label;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
                return Error{objectWords(path) + ", field \"" + it.key() + "\": unknown key (a template instance has " +
                             keyList(kKeys) + ")"};
        // Comes from the cache or is read now, which may lead on to further templates. If this
        // chain returns to a template still being read, the call fails, and that message is passed
        // on with this object's path in front.
        auto doc = readTemplateFile(types_, out.templatePath);
        if (!doc) return Error{objectWords(path) + ", field \"template\": " + doc.error().message};
        out.instanceOf = doc.value();
        // The template's root stands in this object's place, hence the - 1: at depth 3 a template
        // 2 levels deep reaches level 4. A template within the limit by itself can therefore still
        // be too deep here.
        int deepest = depth + out.instanceOf->depth - 1;
        if (deepest > kMaxObjectDepth)
            return Error{objectWords(path) + ": with template \"" + out.templatePath + "\" objects nest deeper than " +
                         std::to_string(kMaxObjectDepth) + " levels"};
        maxDepth = std::max(maxDepth, deepest);
        return readPlacement(j, out, path);
    }

    // Shared by plain objects and instances. A value is stored only when its key is written, so
    // the builder can tell an absent value from one that equals the default and, for an instance,
    // fall back on what the template says.
    Status readPlacement(const json& j, ObjectDoc& out, const std::string& path) {
        // The transform codecs read plain values and look nothing up.
        DocScope scope(types_, nullptr, nullptr);
        if (auto a = j.find("active"); a != j.end()) {
            if (!a->is_boolean()) return Error{objectWords(path) + ", field \"active\": expected true or false, got " + describeJson(*a)};
            out.active = a->get<bool>();
        }
        if (auto p = j.find("position"); p != j.end()) {
            glm::vec3 v{};
            if (Status s = FieldCodec<glm::vec3>::parse(*p, v, scope); !s)
                return Error{objectWords(path) + ", field \"position\": " + s.error().message};
            out.position = v;
        }
        if (auto sc = j.find("scale"); sc != j.end()) {
            glm::vec3 v{};
            if (Status s = FieldCodec<glm::vec3>::parse(*sc, v, scope); !s)
                return Error{objectWords(path) + ", field \"scale\": " + s.error().message};
            out.scale = v;
        }
        if (auto r = j.find("rotation"); r != j.end()) {
            RotationDoc rot;
            // The kind of JSON value decides: an array is taken as euler degrees, anything else
            // goes to the quaternion codec, which also words the error for a value of the wrong
            // kind.
            if (r->is_array()) {
                if (Status s = FieldCodec<glm::vec3>::parse(*r, rot.euler, scope); !s)
                    return Error{objectWords(path) + ", field \"rotation\": expected euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}, got " +
                                 describeJson(*r)};
            } else {
                if (Status s = FieldCodec<glm::quat>::parse(*r, rot.quat, scope); !s)
                    return Error{objectWords(path) + ", field \"rotation\": " + s.error().message};
                rot.isQuat = true;
            }
            out.rotation = rot;
        }
        return Status::success();
    }

    // ---- second pass: field values, now that every object of the file is known
    Status readFields(const json& j, ObjectDoc& out, const std::string& parentPath, DocScope& scope) {
        if (out.instanceOf) return Status::success();  // checked when the template was read
        // The plain name is enough here: instances have already returned, and the first pass
        // demands a non-empty name from other objects.
        const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
        if (auto cs = j.find("components"); cs != j.end())
            for (std::size_t i = 0; i < cs->size(); ++i)
                if (Status s = readComponent((*cs)[i], out.components[i], path, scope); !s) return s;
        if (auto ch = j.find("children"); ch != j.end())
            for (std::size_t i = 0; i < ch->size(); ++i)
                if (Status s = readFields((*ch)[i], out.children[i], path, scope); !s) return s;
        return Status::success();
    }

    Status readComponent(const json& c, ComponentDoc& out, const std::string& path, DocScope& scope) {
        const TypeInfo& info = *out.type;
        std::string compWords = objectWords(path) + ", component \"" + info.name() + "\"";
        // All keys are checked before a value is parsed, so a misspelt field is reported ahead of
        // a bad value elsewhere in the component.
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            if (!info.field(it.key())) {
                std::string known;
                for (const FieldInfo* f : info.allFields()) known += (known.empty() ? "" : ", ") + f->name;
                return Error{compWords + ", field \"" + it.key() + "\": unknown field" +
                             (known.empty() ? " (this type has none)" : " (fields: " + known + ")")};
            }
        }
        // Goes by the type's field order, not the file's, and the builder runs the setters in that
        // same order within each list. A field that is not written gets no setter and keeps what
        // the new component starts with.
        for (const FieldInfo* f : info.allFields()) {
            auto v = c.find(f->name);
            if (v == c.end()) continue;
            // The scope is shared by all fields of the file, and text left in "at" is joined to
            // the field name in the message below, so the previous field's text has to go first.
            scope.at.clear();
            // Parsing yields a setter, as there is no component yet to write to. Setters for
            // references go into a list of their own, which the builder runs after the plain ones
            // of all objects.
            auto parsed = f->parse(*v, scope);
            if (!parsed)
                return Error{compWords + ", field \"" + f->name + scope.at + "\": " + parsed.error().message};
            (f->reference ? out.references : out.plain).push_back({f, std::move(parsed.value())});
        }
        return Status::success();
    }

    TypeRegistry& types_;
    std::string file_;
    std::string display_;
};

// Clears the "being read" mark however reading ends.
struct ReadingMark {
    SceneAssets& assets;
    std::string key;
    // The mark is a set entry, not a count, so two marks for one key must not overlap: the inner
    // one would clear it too early. readTemplateFile ensures this by refusing a key that is
    // already marked.
    ReadingMark(SceneAssets& a, std::string k) : assets(a), key(std::move(k)) { assets.beginReading(key); }
    ~ReadingMark() { assets.endReading(key); }
};

}  // namespace

// Works on JSON already in memory; the file name is used for messages and the document's file
// field, and is not opened. Each call makes a new document, since scenes are not cached.
Result<std::shared_ptr<const SceneDocument>> readSceneJson(TypeRegistry& types, std::string_view file,
                                                           const nlohmann::json& root) {
    Reader reader(types, SceneAssets::normalize(file));
    auto doc = std::make_shared<SceneDocument>();
    if (Status s = reader.readScene(root, *doc); !s) return s.error();
    return std::shared_ptr<const SceneDocument>(std::move(doc));
}

Result<std::shared_ptr<const SceneDocument>> readSceneFile(TypeRegistry& types, std::string_view file) {
    SceneAssets& assets = types.assets();
    std::string display = assets.displayName(file);
    auto path = assets.resolve(file);
    // The errors from resolve quote only the authored path, so the full display name is put in
    // front.
    if (!path) return Error{display + ": " + path.error().message};
    auto j = readSceneJsonFile(path.value(), display);
    if (!j) return j.error();
    return readSceneJson(types, file, j.value());
}

Result<std::shared_ptr<const TemplateDocument>> readTemplateFile(TypeRegistry& types, std::string_view file) {
    SceneAssets& assets = types.assets();
    std::string key = SceneAssets::normalize(file);
    // A document enters the cache only after its mark is cleared, so a hit is a fully read
    // template.
    if (auto cached = assets.cachedTemplate(key)) return cached;
    std::string display = assets.displayName(key);
    // If A contains B and B contains A, the second call for A arrives while its mark is set and
    // stops here instead of recursing without end. A field that merely refers to A is caught
    // earlier, in templateAt, and is allowed.
    if (assets.reading(key))
        return Error{display + ": a template cannot contain an instance of itself (directly or through other templates)"};
    auto path = assets.resolve(key);
    if (!path) return Error{display + ": " + path.error().message};
    auto j = readSceneJsonFile(path.value(), display);
    if (!j) return j.error();
    auto doc = std::make_shared<TemplateDocument>();
    {
        // The block ends the mark on success and on failure alike, so a later attempt at a broken
        // template is read again and not taken for a cycle.
        ReadingMark mark(assets, key);
        Reader reader(types, key);
        if (Status s = reader.readTemplate(j.value(), *doc); !s) return s.error();
    }
    std::shared_ptr<const TemplateDocument> done = std::move(doc);
    // Reached only when both passes succeeded. Templates read along the way were stored by their
    // own calls and stay cached even if this one fails.
    assets.storeTemplate(key, done);
    return done;
}

}  // namespace engine
