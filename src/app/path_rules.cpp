#include "app/path_rules.hpp"

#include <deque>
#include <system_error>

namespace parkour::app {

namespace fs = std::filesystem;

fs::path resolvedPath(const fs::path& p) {
    std::error_code ec;
    const fs::path start = fs::absolute(p, ec);
    if (ec) return p.lexically_normal();
    // One name at a time from the root, following each link as it comes (at
    // most 40, as the system does), so a link's target is walked the same way.
    const fs::path relative = start.relative_path();
    std::deque<fs::path> names(relative.begin(), relative.end());
    fs::path out = start.root_path();
    int links = 0;
    while (!names.empty()) {
        const fs::path name = names.front();
        names.pop_front();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            out = out.parent_path();
            continue;
        }
        const fs::path next = out / name;
        if (fs::is_symlink(fs::symlink_status(next, ec)) && ++links <= 40) {
            const fs::path target = fs::read_symlink(next, ec);
            if (!ec) {
                if (target.is_absolute()) out = target.root_path();
                const fs::path rest = target.relative_path();
                names.insert(names.begin(), rest.begin(), rest.end());
                continue;
            }
        }
        out = next;
    }
    return out;
}

bool isWithinFolder(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace parkour::app
