/*
 * Resolves slash-separated names by splitting the path first, then stepping down one child level
 * per name. The split names are views into the caller's text, so they must not outlive it.
 */
#include "engine/core/object_path.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

namespace {

GameObject* walk(const GameObject& from, std::span<const std::string_view> names) {
    const GameObject* o = &from;
    for (std::string_view name : names) {
        const GameObject* next = nullptr;
        for (GameObject* ch : o->children())
            if (!ch->dead() && ch->name() == name) {
                next = ch;
                break;
            }
        // No backtracking: if the first matching sibling lacks the next name, a later sibling of
        // the same name is not tried.
        if (!next) return nullptr;
        o = next;
    }
    return const_cast<GameObject*>(o);
}

}  // namespace

std::optional<std::vector<std::string_view>> splitObjectPath(std::string_view path) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string_view name = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // For "a/" the second round starts at 2, the end of the text, gets an empty name and
        // rejects the whole path.
        if (name.empty()) return std::nullopt;
        names.push_back(name);
        if (slash == std::string_view::npos) return names;
        start = slash + 1;
    }
}

GameObject* findBelow(const GameObject& from, std::string_view path) {
    auto names = splitObjectPath(path);
    return names ? walk(from, *names) : nullptr;
}

GameObject* findFromRoots(std::span<GameObject* const> roots, std::string_view path) {
    auto names = splitObjectPath(path);
    if (!names) return nullptr;
    // Empty for a one-name path, in which case walk() returns the root itself.
    std::span<const std::string_view> rest(names->begin() + 1, names->end());
    for (GameObject* r : roots)
        if (!r->dead() && r->name() == names->front())
            if (GameObject* o = walk(*r, rest)) return o;
    return nullptr;
}

}  // namespace engine
