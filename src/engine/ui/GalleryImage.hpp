#pragma once

#include "engine/ui/Sprite.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace zorvane::engine {

// The gallery image loader: a photo file as a texture with its longer side at most maxSize,
// or null when the file is missing, empty or does not decode.
[[nodiscard]] std::shared_ptr<const Texture> LoadGalleryTexture(const std::string& path, int maxSize);
// The same, with why there is no texture in `error`.
[[nodiscard]] std::shared_ptr<const Texture> LoadGalleryTexture(const std::string& path, int maxSize,
                                                                std::string& error);
// Whether the loader would get as far as decoding the file: an empty text, or why not.
[[nodiscard]] std::string CheckGalleryImage(const std::string& path);

struct GalleryLoad {
    std::shared_ptr<const Texture> texture;
    std::string error;
    bool outOfMemory = false;
};

// A photo a host decodes ahead of the module, once for all its loads: while the handle lives,
// LoadGalleryTexture of the same file, unchanged since Register, at the same size, waits for
// this decode and takes its texture (or its error) instead of decoding again.
class GalleryPreload {
public:
    [[nodiscard]] static std::shared_ptr<GalleryPreload> Register(const std::string& path, int maxSize);
    ~GalleryPreload();
    GalleryPreload(const GalleryPreload&) = delete;
    GalleryPreload& operator=(const GalleryPreload&) = delete;

    // The live handle for this file, unchanged, at this size; null when there is none.
    [[nodiscard]] static std::shared_ptr<GalleryPreload> Find(const std::string& path, int maxSize);

    // The decode's result: decoded on the calling thread when no thread has started it yet,
    // else awaited.
    const GalleryLoad& Result();
    [[nodiscard]] bool Done() const;
    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    GalleryPreload(std::string path, int maxSize) : m_path(std::move(path)), m_maxSize(maxSize) {}

    std::string m_path;
    int m_maxSize;
    struct FileStamp {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modified = 0; // nanoseconds
        bool operator==(const FileStamp&) const = default;
    } m_stamp;
    bool m_stamped = false;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_doneChanged;
    bool m_started = false;
    bool m_done = false;
    GalleryLoad m_result;
};

} // namespace zorvane::engine
