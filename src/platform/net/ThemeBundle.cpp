/*
 * Turns a zip archive held in memory into a checked bundle folder on disk, and packs such a folder
 * back into a zip. Unpacking vets the table of contents as a whole, writes the entries into a
 * temporary folder beside the target, runs the same folder check that packing starts with, and
 * renames the folder into place last. That check goes from cheap to costly: the manifest, the
 * prefabs it names, the summed picture sizes, then a full decode. Failures travel as text, either
 * returned, with an empty string for success, or placed in an error argument.
 */
#include "platform/net/ThemeBundle.hpp"

#include "platform/file/MoveFile.hpp"
#include "platform/file/OwnedName.hpp"
#include "platform/image/ImageLoader.hpp"
#include "platform/json/JsonFile.hpp"
#include "platform/raster/SvgImage.hpp"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;

// Closes without writing anything back, which suits an archive that is only read.
struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;
// An open entry belongs to its archive, so it has to be closed before the archive is discarded.
struct EntryClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryClose>;

std::string Lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsPicture(const std::string& name)
{
    // "LOGO.PNG" counts as a picture, but a file named just ".svg" does not: std::filesystem
    // treats that whole name as the stem, with no extension.
    const std::string ext = Lower(fs::path(name).extension().string());
    return ext == ".svg" || ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".webp";
}

bool IsData(const std::string& name)
{
    return IsPicture(name) || Lower(fs::path(name).extension().string()) == ".json";
}

// A relative path of plain names: no root, no drive, no backslash, no "." or ".." or empty part.
bool PlainRelativePath(const std::string& name)
{
    // The NUL test matters for paths out of bundle.json: a JSON string can hold one, and the path
    // would be cut there once passed on as a C string.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash still yields its empty last part. For "a/" the
    // first pass takes "a" and sets start to 2, which equals the size; the second takes "" and
    // refuses the name. Without a trailing slash the last part sets start to size + 1, which ends
    // the loop.
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

// What the table of contents promised for one entry. The name has lost its folder slash, and size
// is the ceiling WriteEntry holds the unpacked data to.
struct PlannedEntry {
    zip_uint64_t index;
    std::string name;
    bool directory;
    zip_uint64_t size;
};

// Checks the whole table of contents before anything is written.
std::string Plan(zip_t* archive, const BundleLimits& limits, std::vector<PlannedEntry>& plan)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) return "the archive's table of contents cannot be read";
    if (count > limits.maxEntries)
        return "holds " + std::to_string(count) + " entries, over the limit of " + std::to_string(limits.maxEntries);
    std::set<std::string> seen;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        // libzip flags the fields it could fill in. An entry without a name or either size cannot
        // be held against the limits, so it is refused.
        if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
            return "entry " + std::to_string(i) + " cannot be read";
        std::string name = stat.name;
        const bool directory = !name.empty() && name.back() == '/';
        // Just one slash is dropped: "icons/" passes as "icons", while "icons//" keeps an empty
        // part and "/" becomes empty, so both are refused below.
        if (directory) name.pop_back();
        if (!PlainRelativePath(name)) return "entry \"" + std::string(stat.name) + "\" is not a plain relative path";
        // Compared in lower case, because "A.png" and "a.png" are one file on a case-insensitive
        // file system. With the slash gone, a folder "icons/" and a file "icons" clash here too.
        if (!seen.insert(Lower(name)).second) return "entry \"" + name + "\" appears twice";
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX) {
            // Archives made on Unix keep the file mode in the upper 16 bits. For example
            // 0xA1FF0000 shifts down to 0xA1FF, octal 120777, which is a symbolic link.
            const mode_t mode = attributes >> 16;
            if (S_ISLNK(mode)) return "entry \"" + name + "\" is a symbolic link";
            // Some zip writers set only the permission bits: no type is a plain file or folder.
            if ((mode & S_IFMT) != 0 && !S_ISREG(mode) && !S_ISDIR(mode)) return "entry \"" + name + "\" is not a file";
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return "entry \"" + name + "\" is encrypted";
        if (!directory && !IsData(name)) return "entry \"" + name + "\" is not data a bundle may hold";
        // Checked before the size joins the total: a huge declared size could otherwise wrap the
        // 64-bit sum round to a small number and slip under the total limit.
        if (stat.size > limits.maxEntryBytes)
            return "entry \"" + name + "\" unpacks to " + std::to_string(stat.size) + " bytes, over the limit of " +
                   std::to_string(limits.maxEntryBytes);
        total += stat.size;
        if (total > limits.maxTotalBytes)
            return "unpacks to more than the limit of " + std::to_string(limits.maxTotalBytes) + " bytes";
        // Small entries are exempt up to the floor, since short repetitive text can compress very
        // well. Above it, with a maxRatio of 100, an entry of 5000 bytes packed into 40 is
        // refused, as 5000 is more than 4000. A packed size of 0 counts as 1.
        if (stat.size > limits.ratioFloorBytes &&
            static_cast<double>(stat.size) >
                limits.maxRatio * static_cast<double>(std::max<zip_uint64_t>(stat.comp_size, 1)))
            return "entry \"" + name + "\" is compressed more than " +
                   std::to_string(static_cast<int>(limits.maxRatio)) + " to 1, as a zip bomb is";
        plan.push_back({index, name, directory, stat.size});
    }
    return {};
}

// Writes one planned entry below root and returns the cause of a failure, or an empty string. A
// failure can leave a partial file behind; UnpackThemeBundle removes the whole temporary folder in
// that case.
std::string WriteEntry(zip_t* archive, const PlannedEntry& entry, const fs::path& root)
{
    const fs::path target = root / entry.name;
    std::error_code ec;
    // An archive need not list its folders, so "icons/a.png" may arrive with no entry for "icons".
    // A folder that already exists is not an error.
    fs::create_directories(entry.directory ? target : target.parent_path(), ec);
    if (ec) return "cannot create a folder for \"" + entry.name + "\": " + ec.message();
    if (entry.directory) return {};
    Entry file(zip_fopen_index(archive, entry.index, 0));
    if (!file) return "entry \"" + entry.name + "\" cannot be opened: " + zip_strerror(archive);
    // O_EXCL makes an existing file or link an error, so an entry can neither overwrite another
    // one nor be written through a link.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write \"" + entry.name + "\": " + std::strerror(errno);
    std::string error;
    std::uint64_t written = 0;
    char buffer[65536];
    for (;;) {
        // Reads on until 0 rather than stopping at the declared size, so that surplus data is
        // noticed and libzip reaches the end of the entry, where it compares the checksum. With a
        // declared size of 100000, chunks of 65536 and 34464 bytes are accepted and one byte more
        // is an error.
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            error = "entry \"" + entry.name + "\" is damaged: " + zip_file_strerror(file.get());
            break;
        }
        if (got == 0) break;
        written += static_cast<std::uint64_t>(got);
        // The declared size is what the limits were checked against; never write past it.
        if (written > entry.size) {
            error = "entry \"" + entry.name + "\" is longer than it declares";
            break;
        }
        if (::write(fd, buffer, static_cast<size_t>(got)) != got) {
            error = "cannot write \"" + entry.name + "\": " + std::strerror(errno);
            break;
        }
    }
    ::close(fd);
    return error;
}

// Decodes one picture only to learn whether it can be done; the result is dropped.
// CheckBundleFolder calls this after the picture budget has passed, which bounds the work.
std::string CheckPicture(const fs::path& file)
{
    std::string error;
    if (Lower(file.extension().string()) == ".svg") {
        if (!LoadSvgFile(file.string(), 0, 0, error)) return error;
        return {};
    }
    ImageLoadResult loaded = LoadImageFile(file.string(), 0);
    return loaded.image ? std::string() : loaded.error;
}

// The bundle's pictures, summed from their headers before any is decoded; empty when within the budget.
std::string PictureBudgetProblem(const fs::path& root)
{
    std::vector<fs::path> pictures;
    std::error_code ec;
    // increment(ec) is used because ++ would throw on a listing error; here the loop ends and ec
    // is reported after it.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && IsPicture(it->path().string())) pictures.push_back(it->path());
    if (ec) return "cannot list the bundle's pictures: " + ec.message();
    std::sort(pictures.begin(), pictures.end()); // the same picture is named each time
    std::uint64_t pixels = 0;
    std::uint64_t filterWork = 0;
    for (const fs::path& picture : pictures) {
        const std::string name = fs::relative(picture, root).string();
        std::vector<std::uint8_t> bytes;
        std::string error;
        // The cap is the default of BundleLimits, as no limits are handed down to the folder
        // check.
        if (!ReadWholeFile(picture.string(), bytes, error, BundleLimits{}.maxEntryBytes))
            return "the picture " + name + " cannot be read";
        int width = 0, height = 0;
        if (Lower(picture.extension().string()) == ".svg") {
            std::string document(bytes.begin(), bytes.end());
            const std::optional<SvgDocument> svg = SvgDocument::Parse(document, 0, 0, error);
            if (!svg) return "the picture " + name + " does not decode: " + error;
            width = svg->Width(), height = svg->Height();
            filterWork += SvgFilterWork(document, width, height);
        } else {
            const ImageSize size = ReadImageSize(bytes);
            if (!size.error.empty()) return "the picture " + name + " does not decode: " + size.error;
            width = size.width, height = size.height;
        }
        // Tested before the multiplication below, which is also done in 64 bits: 50000 x 50000 is
        // 2,500,000,000, more than a 32-bit int holds.
        if (width > kMaxBundlePictureSide || height > kMaxBundlePictureSide)
            return "the picture " + name + " is " + std::to_string(width) + "x" + std::to_string(height) +
                   ", over the limit of " + std::to_string(kMaxBundlePictureSide) + " pixels a side";
        // The sums are tested after each picture, so the message names the first one in sorted
        // order that goes over.
        pixels += static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        if (pixels > kMaxBundlePixels)
            return "its pictures decode to more than " + std::to_string(kMaxBundlePixels) +
                   " pixels together, over the budget (at " + name + ")";
        if (filterWork > kMaxBundleFilterWork)
            return "its SVG filters would cost more than " + std::to_string(kMaxBundleFilterWork) +
                   " pixel passes together, over the budget (at " + name + ")";
    }
    return {};
}

// Errors name files as the bundle does, not where it was unpacked.
std::string WithoutRoot(std::string text, const fs::path& root)
{
    // The closing slash keeps the match to whole folder names: with root "/tmp/b",
    // "/tmp/b/bundle.json: x" becomes "bundle.json: x", while "/tmp/bc/x" is left alone.
    const std::string prefix = root.string() + "/";
    if (text.starts_with(prefix)) text.erase(0, prefix.size());
    return text;
}

// A name of ours beside the target; a killed run's leftovers beside it go first.
fs::path TemporaryBeside(const fs::path& target)
{
    // Staying in the target's own folder keeps both names on one file system, which a rename
    // needs. A bare name such as "theme" has an empty parent, so "." stands in for it.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemoveStaleParts(folder.string());
    return folder / OwnedName(target.filename().string());
}

} // namespace

// Returns an empty string once folder holds a complete, checked bundle, otherwise the cause.
// Nothing appears under the final name before the check has passed.
std::string UnpackThemeBundle(const std::vector<std::uint8_t>& bytes, const std::string& folder,
                              const BundleLimits& limits)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer. It is not copied either, so bytes must stay alive
    // and unchanged until the archive is discarded.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr;
    if (!opened) {
        const std::string why = zip_error_code_zip(&zipError) == ZIP_ER_NOZIP
                                    ? "not a zip archive"
                                    : std::string("a damaged zip archive: ") + zip_error_strerror(&zipError);
        // A successful open takes over the source; after a failed one it is still ours to free.
        // The error text is copied into why before zipError is released.
        if (source) zip_source_free(source);
        zip_error_fini(&zipError);
        return why;
    }
    zip_error_fini(&zipError);
    const Archive archive(opened);
    std::vector<PlannedEntry> plan;
    if (std::string error = Plan(archive.get(), limits, plan); !error.empty()) return error;

    const fs::path target(folder);
    const fs::path temporary = TemporaryBeside(target);
    std::error_code ec;
    fs::create_directories(temporary, ec);
    if (ec) return "cannot create the bundle folder: " + ec.message();
    std::string error;
    for (const PlannedEntry& entry : plan)
        if (error = WriteEntry(archive.get(), entry, temporary); !error.empty()) break;
    if (error.empty()) {
        std::string checkError;
        if (!CheckBundleFolder(temporary.string(), checkError)) error = checkError;
    }
    if (error.empty()) {
        // A rename cannot replace a folder that has contents, so the later of two requests for one
        // bundle fails here and takes the branch below.
        fs::rename(temporary, target, ec);
        // Another request for the same bundle may have finished first; its copy is as good.
        if (ec && fs::is_directory(target)) fs::remove_all(temporary, ec);
        else if (ec) error = "cannot store the bundle folder: " + ec.message();
    }
    // Covers a failed write, check or rename alike. The outcome of the clean-up is ignored so that
    // the first cause is the one returned.
    if (!error.empty()) fs::remove_all(temporary, ec);
    return error;
}

// Returns the manifest, or nullopt with error set. On success error is left as it was, so callers
// must test the result and not the text. With decodePictures false it stops after the picture
// budget.
std::optional<BundleManifest> CheckBundleFolder(const std::string& folder, std::string& error, bool decodePictures)
{
    const fs::path root(folder);
    std::string readError;
    const std::optional<nlohmann::json> document = ReadJsonFile((root / "bundle.json").string(), readError);
    if (!document) {
        error = WithoutRoot(readError, root);
        return std::nullopt;
    }
    BundleManifest manifest;
    const nlohmann::json& d = *document;
    // The order matters: operator[] on a const JSON object is undefined for a missing key, so
    // contains comes first each time. A format written as 1.0 is a floating-point number and fails
    // too.
    if (!d.is_object() || !d.contains("format") || !d["format"].is_number_integer() || !d.contains("objects") ||
        !d["objects"].is_object() || d["objects"].empty()) {
        error = "bundle.json is malformed: expected {\"format\": 1, \"objects\": {NAME: PREFAB PATH, ...}}";
        return std::nullopt;
    }
    manifest.format = d["format"].get<int>();
    if (manifest.format != kBundleFormat) {
        error = "bundle.json has format " + std::to_string(manifest.format) + "; this version reads format " +
                std::to_string(kBundleFormat);
        return std::nullopt;
    }
    for (const auto& [name, path] : d["objects"].items()) {
        // These paths come from inside the bundle and are joined to root, so "../other.json" has
        // to be refused before a file is opened.
        if (!path.is_string() || !PlainRelativePath(path.get<std::string>())) {
            error = "bundle.json: object \"" + name + "\" must name a prefab path inside the bundle";
            return std::nullopt;
        }
        const std::string prefab = path.get<std::string>();
        const std::optional<nlohmann::json> parsed = ReadJsonFile((root / prefab).string(), readError);
        if (!parsed || !parsed->is_object()) {
            error = "the prefab of \"" + name +
                    "\" does not parse: " + (parsed ? prefab + ": not one JSON object" : WithoutRoot(readError, root));
            return std::nullopt;
        }
        manifest.objects[name] = prefab;
    }
    // Must come before any decoding, because a small file can declare enormous dimensions.
    if (std::string over = PictureBudgetProblem(root); !over.empty()) {
        error = over;
        return std::nullopt;
    }
    std::error_code ec;
    if (!decodePictures) return manifest;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || !IsPicture(it->path().string())) continue;
        // A sound header can precede damaged image data, which only a decode brings to light.
        if (std::string why = CheckPicture(it->path()); !why.empty()) {
            error = "the picture " + fs::relative(it->path(), root).string() + " does not decode: " + why;
            return std::nullopt;
        }
    }
    return manifest;
}

// Reads a regular file of at most maxBytes. Use bytes only when this returns true: a failed open
// leaves the old contents in place, and a later failure can leave part of the file.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                   std::uint64_t maxBytes)
{
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang before fstat could
    // reject it. Regular files read as usual.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot be opened: " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) error = path + ": not a regular file";
    else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        ok = false;
    }
    bytes.clear();
    char buffer[65536];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal arriving before any data was read is not a failure, so the read is repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) error = path + ": cannot be read: " + std::strerror(errno);
            ok = got == 0;
            break;
        }
        // The file can grow after fstat, so the limit is applied again to what is really read,
        // before the chunk is stored.
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return ok;
}

// Returns an empty string on success, otherwise the cause. The folder passes the full check first,
// pictures decoded, before an archive is created.
std::string PackThemeBundle(const std::string& folder, const std::string& zipPath)
{
    std::string error;
    if (!CheckBundleFolder(folder, error)) return error;
    const fs::path root(folder);
    std::vector<std::pair<std::string, bool>> entries; // name, is a folder
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = fs::relative(it->path(), root).generic_string();
        // Has to precede the folder test: is_directory follows links, so a link to a folder would
        // be taken for a folder.
        if (it->is_symlink()) return name + " is a symbolic link; a bundle holds only files";
        if (it->is_directory()) entries.emplace_back(name, true);
        else if (!it->is_regular_file() || !IsData(name)) return name + " is not data a bundle may hold";
        else entries.emplace_back(name, false);
    }
    if (ec) return "cannot list " + folder + ": " + ec.message();
    // Directory listings come in no fixed order; sorting settles the order of the entries and puts
    // "icons" ahead of "icons/a.png".
    std::sort(entries.begin(), entries.end());

    const fs::path temporary = TemporaryBeside(zipPath);
    int zipErrorCode = 0;
    // ZIP_EXCL makes an existing file of that name an error instead of adding to it.
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &zipErrorCode);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, zipErrorCode);
        error = "cannot create " + zipPath + ": " + zip_error_strerror(&e);
        zip_error_fini(&e);
        return error;
    }
    for (const auto& [name, isFolder] : entries) {
        if (isFolder) {
            // libzip appends the slash that marks a folder, the same one Plan strips when reading.
            if (zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8) < 0) error = zip_strerror(archive);
            continue;
        }
        // Start 0 and length -1 mean the whole file. It is read when zip_close writes the archive,
        // so the folder must not change before then.
        zip_source_t* source = zip_source_file(archive, (root / name).c_str(), 0, -1);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            error = name + ": " + zip_strerror(archive);
            // Once added, a source belongs to the archive; only one that was not added is freed
            // here.
            if (source) zip_source_free(source);
            break;
        }
    }
    if (error.empty() && zip_close(archive) != 0) error = "cannot write " + zipPath + ": " + zip_strerror(archive);
    if (!error.empty()) {
        // A failed zip_close leaves the archive open, so it needs discarding just as after a
        // failed add.
        zip_discard(archive);
        fs::remove(temporary, ec);
        return error;
    }
    // zip_close has freed the archive by now, so a failed move leaves only the temporary file to
    // remove.
    if (!MoveFile(temporary.string(), zipPath, false, error)) {
        fs::remove(temporary, ec);
        return "cannot write " + zipPath + ": " + error;
    }
    return {};
}

} // namespace zorvane::platform
