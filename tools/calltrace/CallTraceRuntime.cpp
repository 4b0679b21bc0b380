// The recording half of the call tracer: GCC's -finstrument-functions hooks.
// See calltrace.sh for the method and what the figures mean.
//
// Every instrumented function entered is pushed on a per-thread stack with
// its source file; while recording is on, each entry also counts the call
// (caller = the nearest instrumented function below it on the stack, callee =
// the function entered) and, for a call between two files, whether the
// callee's file was already on the stack (a back call). Files come from a map
// the script makes before the run (function address -> source file, from nm
// and addr2line), so nothing is resolved while the program runs.
//
// Nothing here may be instrumented itself: every function carries
// no_instrument_function, and the file is left out by the exclude list.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#define CT_HOOK __attribute__((no_instrument_function))

namespace {

struct Frame {
    std::uintptr_t fn;
    int file;  // index into g_files; -1 when unknown or entered before recording began
};

struct Stack {
    std::vector<Frame> frames;
    std::vector<int> fileDepth;  // per file: how many frames of it are on this stack
};

struct PairKey {
    std::uintptr_t caller, callee;
    CT_HOOK bool operator==(const PairKey &o) const { return caller == o.caller && callee == o.callee; }
};
struct PairHash {
    CT_HOOK std::size_t operator()(const PairKey &k) const {
        return std::hash<std::uintptr_t>()(k.caller * 1000003u ^ k.callee);
    }
};
struct PairCount {
    std::uint64_t calls = 0;
    std::uint64_t backCalls = 0;
    std::uint64_t revisits = 0;  // the callee's file entered before, on the stack or not
};

std::atomic<bool> g_recording{false};
std::mutex g_mutex;
// Built by calltrace_begin; the counts change under g_mutex only.
std::unordered_map<std::uintptr_t, int> *g_fileOf = nullptr;
std::vector<std::string> *g_files = nullptr;
std::vector<bool> *g_fileInSrc = nullptr;
std::vector<bool> *g_fileSeen = nullptr;  // files entered since recording began
std::unordered_map<PairKey, PairCount, PairHash> *g_pairs = nullptr;
std::unordered_map<std::uintptr_t, std::uint64_t> *g_entered = nullptr;
std::uint64_t g_unknown = 0;  // entries whose address the map did not hold
std::uintptr_t g_bias = 0;    // runtime address minus linked address

// A plain pointer rather than a thread_local object: hooks run while a
// thread's objects are being destroyed, and must not find theirs gone first.
thread_local Stack *t_stack = nullptr;

CT_HOOK Stack &stack() {
    if (!t_stack)
        t_stack = new Stack;  // kept to the thread's end on purpose
    return *t_stack;
}

CT_HOOK int fileOf(std::uintptr_t fn) {
    if (!g_fileOf)
        return -1;
    const auto it = g_fileOf->find(fn);
    return it == g_fileOf->end() ? -2 : it->second;
}

CT_HOOK bool inSrc(int file) { return file >= 0 && (*g_fileInSrc)[static_cast<std::size_t>(file)]; }

}  // namespace

extern "C" {

CT_HOOK void __cyg_profile_func_enter(void *fnAddress, void *) {
    Stack &s = stack();
    const auto fn = reinterpret_cast<std::uintptr_t>(fnAddress);
    int file = -1;
    if (g_recording.load(std::memory_order_relaxed)) {
        file = fileOf(fn);
        std::lock_guard<std::mutex> lock(g_mutex);
        if (file == -2) {
            ++g_unknown;
            file = -1;
        }
        ++(*g_entered)[fn];
        const bool seen = file >= 0 && (*g_fileSeen)[static_cast<std::size_t>(file)];
        if (file >= 0)
            (*g_fileSeen)[static_cast<std::size_t>(file)] = true;
        if (!s.frames.empty()) {
            const Frame &caller = s.frames.back();
            PairCount &c = (*g_pairs)[PairKey{caller.fn, fn}];
            ++c.calls;
            // The caller's file differs from the callee's, so "on the stack"
            // and "on the stack below the caller" are the same question.
            if (inSrc(caller.file) && inSrc(file) && caller.file != file &&
                static_cast<std::size_t>(file) < s.fileDepth.size() &&
                s.fileDepth[static_cast<std::size_t>(file)] > 0)
                ++c.backCalls;
            if (seen)
                ++c.revisits;
        }
    }
    if (file >= 0) {
        if (s.fileDepth.size() <= static_cast<std::size_t>(file))
            s.fileDepth.resize(static_cast<std::size_t>(file) + 1, 0);
        ++s.fileDepth[static_cast<std::size_t>(file)];
    }
    s.frames.push_back(Frame{fn, file});
}

CT_HOOK void __cyg_profile_func_exit(void *fnAddress, void *) {
    Stack &s = stack();
    const auto fn = reinterpret_cast<std::uintptr_t>(fnAddress);
    // An exit always matches the top; should one ever be missed, the stack
    // is unwound to the function leaving rather than left skewed.
    std::size_t at = s.frames.size();
    while (at > 0 && s.frames[at - 1].fn != fn)
        --at;
    if (at == 0)
        return;
    while (s.frames.size() >= at) {
        const Frame f = s.frames.back();
        if (f.file >= 0)
            --s.fileDepth[static_cast<std::size_t>(f.file)];
        s.frames.pop_back();
    }
}

// Loads the map ("<hex address>\t<file>\t<function>" a line, addresses as
// the linker placed them, files relative to the tree when under it) and
// switches recording on. `self` is the runtime address of a function the map
// names `selfName`, which gives the load bias of a position-independent
// executable. Returns 0 on success, else prints why and returns -1.
CT_HOOK int calltrace_begin(const char *mapPath, const void *self, const char *selfName) {
    std::FILE *in = std::fopen(mapPath, "r");
    if (!in) {
        std::fprintf(stderr, "calltrace: cannot read the map %s\n", mapPath);
        return -1;
    }
    std::vector<std::uintptr_t> rows;
    std::unordered_map<std::string, int> fileIds;
    auto *files = new std::vector<std::string>;
    auto *fileInSrc = new std::vector<bool>;
    std::vector<int> rowFile;
    std::uintptr_t selfLinked = 0;
    char *line = nullptr;
    std::size_t cap = 0;
    while (getline(&line, &cap, in) > 0) {
        char *tab1 = std::strchr(line, '\t');
        if (!tab1)
            continue;
        char *tab2 = std::strchr(tab1 + 1, '\t');
        if (!tab2)
            continue;
        *tab1 = *tab2 = '\0';
        char *end = tab2 + 1 + std::strcspn(tab2 + 1, "\r\n");
        *end = '\0';
        const std::uintptr_t address = std::strtoull(line, nullptr, 16);
        const std::string file(tab1 + 1);
        if (std::strcmp(tab2 + 1, selfName) == 0)
            selfLinked = address;
        auto [it, added] = fileIds.emplace(file, static_cast<int>(files->size()));
        if (added) {
            files->push_back(file);
            fileInSrc->push_back(file.rfind("src/", 0) == 0);
        }
        rows.push_back(address);
        rowFile.push_back(it->second);
    }
    std::free(line);
    std::fclose(in);
    if (!selfLinked) {
        std::fprintf(stderr, "calltrace: the map does not name %s\n", selfName);
        return -1;
    }
    const std::uintptr_t bias = reinterpret_cast<std::uintptr_t>(self) - selfLinked;
    auto *fileOfMap = new std::unordered_map<std::uintptr_t, int>;
    fileOfMap->reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        fileOfMap->emplace(rows[i] + bias, rowFile[i]);

    if (!stack().frames.empty())
        std::fprintf(stderr, "calltrace: recording starts inside our own code; its callers are not counted\n");
    std::lock_guard<std::mutex> lock(g_mutex);
    g_files = files;
    g_fileInSrc = fileInSrc;
    g_fileOf = fileOfMap;
    g_pairs = new std::unordered_map<PairKey, PairCount, PairHash>;
    g_entered = new std::unordered_map<std::uintptr_t, std::uint64_t>;
    g_fileSeen = new std::vector<bool>(files->size(), false);
    g_unknown = 0;
    g_bias = bias;
    g_recording.store(true);
    return 0;
}

// Switches recording off and writes what was recorded, addresses as the map
// gives them (the load bias taken off):
//   C <caller> <callee> <calls> <back calls> <revisits>   one line per distinct pair
//   E <function> <entries>                     one line per function entered
//   U <entries>                                entries of addresses the map lacks
// Returns the number of calls recorded, or -1 when nothing was recording or
// the file cannot be written.
CT_HOOK long long calltrace_end(const char *outPath) {
    g_recording.store(false);
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_pairs)
        return -1;
    std::FILE *out = std::fopen(outPath, "w");
    if (!out) {
        std::fprintf(stderr, "calltrace: cannot write %s\n", outPath);
        return -1;
    }
    long long calls = 0;
    for (const auto &[key, count] : *g_pairs) {
        std::fprintf(out, "C\t%zx\t%zx\t%llu\t%llu\t%llu\n", static_cast<std::size_t>(key.caller - g_bias),
                     static_cast<std::size_t>(key.callee - g_bias), static_cast<unsigned long long>(count.calls),
                     static_cast<unsigned long long>(count.backCalls),
                     static_cast<unsigned long long>(count.revisits));
        calls += static_cast<long long>(count.calls);
    }
    for (const auto &[fn, n] : *g_entered)
        std::fprintf(out, "E\t%zx\t%llu\n", static_cast<std::size_t>(fn - g_bias),
                     static_cast<unsigned long long>(n));
    std::fprintf(out, "U\t%llu\n", static_cast<unsigned long long>(g_unknown));
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "calltrace: cannot write %s\n", outPath);
        return -1;
    }
    return calls;
}

}  // extern "C"
