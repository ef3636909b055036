// Loading one 12-megapixel phone photo to the 1080-pixel cap, beside the bare libjpeg-turbo
// decode at 3/8 that `djpeg -scale 3/8` does: the loader's target is at most 1.2 times that.
#include "platform/image/ImageLoader.hpp"
#include "platform/image/Resample.hpp"

#include <benchmark/benchmark.h>

#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <cstdlib>
#include <jpeglib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zorvane::platform {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Photo-like content: a colour gradient under soft 8-pixel grain and fine per-pixel noise, at
// phone quality, so that the entropy-coded data (about 4 MB) costs what a real photo's does.
std::vector<uint8_t> PhotoLikeRgb()
{
    constexpr int kGrain = 8;
    const int gridWidth = kWidth / kGrain + 2;
    const int gridHeight = kHeight / kGrain + 2;
    std::vector<float> grain(static_cast<size_t>(gridWidth) * gridHeight * 3);
    uint32_t state = 7;
    for (float& g : grain) {
        state = state * 1664525u + 1013904223u;
        g = static_cast<float>(state >> 24) / 255.0f * 40.0f - 20.0f;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        const int gy = y / kGrain;
        const float fy = static_cast<float>(y % kGrain) / kGrain;
        for (int x = 0; x < kWidth; ++x) {
            const int gx = x / kGrain;
            const float fx = static_cast<float>(x % kGrain) / kGrain;
            const float base[3] = {48.0f + 160.0f * x / kWidth, 96.0f + 64.0f * y / kHeight,
                                   160.0f - 100.0f * x / kWidth};
            for (int c = 0; c < 3; ++c) {
                const auto at = [&](int ix, int iy) {
                    return grain[(static_cast<size_t>(iy) * gridWidth + ix) * 3 + c];
                };
                const float top = at(gx, gy) + (at(gx + 1, gy) - at(gx, gy)) * fx;
                const float bottom = at(gx, gy + 1) + (at(gx + 1, gy + 1) - at(gx, gy + 1)) * fx;
                state = state * 1664525u + 1013904223u;
                const float fine = static_cast<float>(state >> 27) - 15.5f;
                rgb[(static_cast<size_t>(y) * kWidth + x) * 3 + c] =
                    static_cast<uint8_t>(std::clamp(base[c] + top + (bottom - top) * fy + fine, 0.0f, 255.0f));
            }
        }
    }
    return rgb;
}

// The generated photo, written once per run.
const std::string& PhotoPath()
{
    static const std::string path = [] {
        const std::vector<uint8_t> rgb = PhotoLikeRgb();
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err); // a generated input: libjpeg's exit on error is acceptable here
        jpeg_create_compress(&cinfo);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &out, &size);
        cinfo.image_width = kWidth;
        cinfo.image_height = kHeight;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(cinfo.next_scanline) * kWidth * 3]);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        const std::string file =
            (std::filesystem::temp_directory_path() / "zorvane_bench_photo_4000x3000.jpg").string();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(size));
        std::free(out);
        return file;
    }();
    return path;
}

void BM_ImageLoadPhotoTo1080(benchmark::State& state)
{
    const std::string& path = PhotoPath();
    for (auto _ : state) {
        ImageLoadResult result = LoadImageFile(path, 1080);
        if (!result.image) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.image);
    }
}
BENCHMARK(BM_ImageLoadPhotoTo1080)->Unit(benchmark::kMillisecond)->UseRealTime();

// What `djpeg -scale 3/8` does, without writing the PPM: read the file through stdio, decode to RGB.
void BM_ImageLoadBareLibjpegDecodeAt3of8(benchmark::State& state)
{
    const std::string& path = PhotoPath();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        cinfo.scale_num = 3;
        cinfo.scale_denom = 8;
        jpeg_start_decompress(&cinfo);
        std::vector<unsigned char> pixels(static_cast<size_t>(cinfo.output_width) * cinfo.output_height * 3);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = &pixels[static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 3];
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_ImageLoadBareLibjpegDecodeAt3of8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The loader's own step after the 3/8 decode: 1500x1125 down to 1080x810.
void BM_ImageLoadResample1500To1080(benchmark::State& state)
{
    RgbaImage decoded{1500, 1125, std::vector<uint8_t>(1500u * 1125u * 4u, 255)};
    for (size_t i = 0; i < decoded.pixels.size(); ++i)
        if (i % 4 != 3) decoded.pixels[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    for (auto _ : state) benchmark::DoNotOptimize(Resize(decoded, 1080, 810, true).pixels.data());
}
BENCHMARK(BM_ImageLoadResample1500To1080)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace zorvane::platform
