// Helper for the durability test: opens the store in argv[1] and loops
// forever, each step setting a counter and keys derived from it, saving, and
// then printing the saved counter on its own line. It continues from the
// counter already in the store, so successive runs keep counting up. The test
// SIGKILLs it at some moment. Exits 2 (after printing "error: ...") if the
// store cannot be opened or a save fails.
//
// Keys written in each save, all derived from the counter n:
//   counter = n, counter_text = "n", counter_half = n / 2.0f,
//   "key with spaces 'and' \"quotes\" ü" = -n,
//   odd = n only when n is odd (deleted when n is even).
// After printing, it scribbles counter = -n and counter_text = "unsaved"
// without saving; the next step overwrites both before its save, so the
// scribble must never be found on disk.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/storage/prefs_store.hpp"

static void writeAll(const std::string& s) {
    const char* p = s.data();
    size_t left = s.size();
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n <= 0) std::_Exit(3);
        p += n;
        left -= static_cast<size_t>(n);
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        writeAll("error: usage: prefs_child DIR\n");
        return 2;
    }
    auto opened = engine::PrefsStore::open(argv[1]);
    if (!opened) {
        writeAll("error: " + opened.error().message + "\n");
        return 2;
    }
    auto& store = *opened.value();
    int n = store.getInt("counter", 0);
    writeAll("start " + std::to_string(n) + "\n");
    for (;;) {
        ++n;
        store.setInt("counter", n);
        store.setString("counter_text", std::to_string(n));
        store.setFloat("counter_half", static_cast<float>(n) / 2.0f);
        store.setInt("key with spaces 'and' \"quotes\" \xC3\xBC", -n);
        if (n % 2)
            store.setInt("odd", n);
        else
            store.deleteKey("odd");
        auto saved = store.save();
        if (!saved) {
            writeAll("error: " + saved.error().message + "\n");
            return 2;
        }
        writeAll(std::to_string(n) + "\n");
        store.setInt("counter", -n);
        store.setString("counter_text", "unsaved");
    }
}
