#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QImage>

#include <cstddef>
#include <deque>
#include <mutex>

namespace tavrel::sheet {

// The last few results of a costly conversion that depends on its input's
// value alone, found again by that value. A song's chord diagrams come out
// the same on every Process, and turning each into a picture and back is a
// good part of what they cost.
template <class Key, class Value> class RecentResults {
public:
    explicit RecentResults(std::size_t capacity) : m_capacity(capacity) {}

    // The value `make` gives for `key`, made only when no equal key is kept.
    // A `make` that throws keeps nothing.
    template <class Make> Value get(const Key &key, Make make) {
        const std::size_t hash = hashOf(key);
        std::lock_guard lock(m_mutex);
        for (const Entry &e : m_entries)
            if (e.hash == hash && e.key == key)
                return e.value;
        Value value = make();
        if (m_entries.size() >= m_capacity)
            m_entries.pop_front();
        m_entries.push_back(Entry{hash, key, value});
        return value;
    }

private:
    static std::size_t hashOf(const QByteArray &bytes) { return qHash(bytes); }
    static std::size_t hashOf(const QImage &image) {
        return qHashMulti(0, image.width(), image.height(), int(image.format()),
                          qHashBits(image.constBits(), std::size_t(image.sizeInBytes())));
    }

    struct Entry {
        std::size_t hash;
        Key key;  // a shared copy: the caller's later changes detach from it
        Value value;
    };
    std::size_t m_capacity;
    std::deque<Entry> m_entries;
    std::mutex m_mutex;
};

}  // namespace tavrel::sheet
