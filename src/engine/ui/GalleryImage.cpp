/*
 * Turns photo files into shared textures and lets one decode serve several loads. A process-wide
 * list of weak handles is searched by path, size limit and file stamp; LoadGalleryTexture asks it
 * first and decodes on the spot only on a miss. Registering a handle decodes nothing: the first
 * call to Result does the work, and other callers wait for it. One mutex guards the list, and each
 * handle has its own for its result.
 */
#include "engine/ui/GalleryImage.hpp"

#include "platform/image/ImageLoader.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <vector>

namespace zorvane::engine {
namespace {

GalleryLoad Load(const std::string& path, int maxSize)
{
    platform::ImageLoadResult result = platform::LoadImageFile(path, maxSize);
    GalleryLoad load;
    if (!result.image) {
        load.error = std::move(result.error);
        load.outOfMemory = result.outOfMemory;
        return load;
    }
    // Running out of memory while the texture is built becomes a failed load, reported like a
    // decoder failure.
    try {
        auto texture = std::make_shared<Texture>();
        texture->width = result.image->width;
        texture->height = result.image->height;
        texture->rgba = std::move(result.image->pixels);
        texture->source = path;
        load.texture = std::move(texture);
    } catch (const std::bad_alloc&) {
        load.error = "out of memory";
        load.outOfMemory = true;
    }
    return load;
}

std::mutex& PreloadsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::weak_ptr<GalleryPreload>>& Preloads()
{
    static std::vector<std::weak_ptr<GalleryPreload>> preloads;
    return preloads;
}

} // namespace

std::shared_ptr<const Texture> LoadGalleryTexture(const std::string& path, int maxSize)
{
    std::string ignored;
    return LoadGalleryTexture(path, maxSize, ignored);
}

std::shared_ptr<const Texture> LoadGalleryTexture(const std::string& path, int maxSize, std::string& error)
{
    if (const std::shared_ptr<GalleryPreload> preload = GalleryPreload::Find(path, maxSize)) {
        // The reference points into the handle, which the local pointer keeps alive. The error is
        // copied, not moved, because other loads read the same result.
        const GalleryLoad& load = preload->Result();
        error = load.error;
        return load.texture;
    }
    GalleryLoad load = Load(path, maxSize);
    error = std::move(load.error);
    return std::move(load.texture);
}

std::string CheckGalleryImage(const std::string& path)
{
    return platform::CheckImageFile(path);
}

namespace {

// What tells a rewritten or replaced file from the one registered.
bool StampOf(const std::string& path, unsigned long long& device, unsigned long long& inode, unsigned long long& size,
             long long& modified)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    device = static_cast<unsigned long long>(info.st_dev);
    inode = static_cast<unsigned long long>(info.st_ino);
    size = static_cast<unsigned long long>(info.st_size);
    // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005.
    modified = static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec;
    return true;
}

} // namespace

std::shared_ptr<GalleryPreload> GalleryPreload::Register(const std::string& path, int maxSize)
{
    std::shared_ptr<GalleryPreload> preload(new GalleryPreload(path, maxSize));
    FileStamp& s = preload->m_stamp;
    preload->m_stamped = StampOf(path, s.device, s.inode, s.size, s.modified);
    const std::lock_guard lock(PreloadsMutex());
    auto& all = Preloads();
    // Dead entries are dropped here; Find merely skips them.
    std::erase_if(all, [](const std::weak_ptr<GalleryPreload>& p) { return p.expired(); });
    // The same photo twice in a list is decoded once.
    for (const std::weak_ptr<GalleryPreload>& weak : all)
        if (std::shared_ptr<GalleryPreload> p = weak.lock())
            if (preload->m_stamped && p->m_stamped && p->m_maxSize == maxSize && p->m_path == path && p->m_stamp == s)
                return p;
    // A file that could not be stamped is listed too, but never matched, since both searches
    // require m_stamped.
    all.push_back(preload);
    return preload;
}

GalleryPreload::~GalleryPreload() = default;

std::shared_ptr<GalleryPreload> GalleryPreload::Find(const std::string& path, int maxSize)
{
    // The stamp is taken before the lock, so file access does not hold up other users of the list.
    FileStamp now;
    if (!StampOf(path, now.device, now.inode, now.size, now.modified)) return nullptr;
    const std::lock_guard lock(PreloadsMutex());
    for (const std::weak_ptr<GalleryPreload>& weak : Preloads())
        if (std::shared_ptr<GalleryPreload> p = weak.lock())
            if (p->m_stamped && p->m_maxSize == maxSize && p->m_path == path && p->m_stamp == now) return p;
    return nullptr;
}

const GalleryLoad& GalleryPreload::Result()
{
    std::unique_lock lock(m_mutex);
    if (!m_started) {
        // Set while the lock is still held, so a second caller sees it and goes straight to the
        // wait. The decode itself runs unlocked, which lets Done answer meanwhile.
        m_started = true;
        lock.unlock();
        GalleryLoad load = Load(m_path, m_maxSize);
        lock.lock();
        m_result = std::move(load);
        m_done = true;
        m_doneChanged.notify_all();
    }
    // The decoding thread finds m_done already true and passes through. The result is written
    // once, before m_done, so the returned reference can be read without the lock.
    m_doneChanged.wait(lock, [this] { return m_done; });
    return m_result;
}

bool GalleryPreload::Done() const
{
    const std::lock_guard lock(m_mutex);
    return m_done;
}

} // namespace zorvane::engine
