#pragma once

// Structure-aware inputs: a few bytes choose a shape (how deep objects nest, how many children
// and self-references a prefab has, numbers at and just past their limits, long texts, pictures
// declaring large sizes), so the fuzzer reaches the costs a byte-level mutation of JSON rarely
// builds. An input starting with kShapedMarker is read this way; others as the format itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorvane::fuzz {

inline constexpr uint8_t kShapedMarker = 0x00;

// The input's bytes as a sequence of choices; past the end every choice is the first.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    template <class T>
    const T& Pick(const std::vector<T>& options)
    {
        return options[Byte() % options.size()];
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// One prefab file's text: an object with a particle system and a text whose values come from
// tables of limits, plus children in a chain, a fan-out and instances of `selfPath`.
[[nodiscard]] std::string ShapedPrefab(Choices& choices, const std::string& selfPath);

// Pictures for a bundle folder `folder` ("X/"): PNG headers declaring sizes and SVGs with
// feTurbulence over sizes and octaves at and past the limits. Name and contents.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> ShapedPictures(Choices& choices,
                                                                              const std::string& folder);

// Counts what the log is asked to write while it lives, writing nothing.
class LogCost {
public:
    LogCost();
    ~LogCost();
    LogCost(const LogCost&) = delete;
    LogCost& operator=(const LogCost&) = delete;
    [[nodiscard]] size_t Bytes() const { return m_bytes; }

private:
    size_t m_bytes = 0;
};

// Objects in the tree below and including `root`'s children lists, counted without recursion.
template <class Object>
size_t CountObjects(const Object& root)
{
    size_t count = 0;
    std::vector<const Object*> pending{&root};
    while (!pending.empty()) {
        const Object* object = pending.back();
        pending.pop_back();
        ++count;
        for (const auto& child : object->Children()) pending.push_back(child.get());
    }
    return count;
}

} // namespace zorvane::fuzz
