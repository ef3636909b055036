/*
 * Builds zip archives in memory with libzip: entries are added to an archive backed by a buffer
 * source, and the finished bytes are read back from that buffer after closing. The sample entries
 * are ready input for this.
 */
#include "support/ZipFixtures.hpp"

#include <zip.h>

#include <stdexcept>

namespace zorvane::testing {

std::vector<std::uint8_t> MakeZip(const std::vector<ZipEntry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("MakeZip: cannot open an archive in memory");
    // The archive owns the buffer and releases it in zip_close; this extra reference keeps it
    // readable until the final zip_source_free.
    zip_source_keep(buffer);
    for (const ZipEntry& e : entries) {
        // The last 0 leaves the content with the caller: libzip reads it in zip_close without
        // having copied it, so the entries must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
        const zip_int64_t index = e.name.ends_with("/") ? zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_RAW)
                                                        : zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_RAW);
        // zip_dir_add takes no source, so a directory's is freed here; a file's now belongs to the
        // archive.
        if (e.name.ends_with("/")) zip_source_free(source);
        if (index < 0) throw std::runtime_error("MakeZip: cannot add " + e.name + ": " + zip_strerror(archive));
        if (e.store) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        // The Unix mode sits in the upper 16 bits of the external attributes: 0100644 is 0x81A4
        // and goes in as 0x81A40000.
        if (e.unixMode)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             e.unixMode << 16);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("MakeZip: cannot finish the archive");
    std::vector<std::uint8_t> bytes;
    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(stat.size);
        zip_source_read(buffer, bytes.data(), stat.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

// The path given in bundle.json has to equal the name of the entry holding the object, so rename
// both together.
std::vector<ZipEntry> SampleBundleEntries()
{
    return {
        {"bundle.json", R"({"format": 1, "objects": {"Sample": "Sample/Sample.json"}})"},
        {"Sample/", ""},
        {"Sample/Sample.json", R"({"name": "Sample", "components": [{"type": "ParticleText"}], "children": [
            {"name": "Dot", "components": [{"type": "Image", "fields": {"sprite": "dot.svg", "size": [40, 40]}}]},
            {"name": "Text", "components": [{"type": "RichText", "fields": {"text": "Enter Text"}}]}]})"},
        {"Sample/dot.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><circle cx="4" cy="4" r="4" fill="red"/></svg>)"},
    };
}

} // namespace zorvane::testing
