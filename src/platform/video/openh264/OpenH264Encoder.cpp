#include "platform/video/openh264/OpenH264Encoder.hpp"

#include "platform/log/Log.hpp"
#include "platform/raster/ThreadPool.hpp"

#include <wels/codec_api.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zorvane::platform {
namespace {

// Plane rows start on 32-byte boundaries, as the encoder's SIMD loads like.
constexpr int kRowAlign = 32;

std::string Failure(const std::string& what, int status = 0)
{
    return "Mp4Writer: " + what + (status != 0 ? ": OpenH264 error " + std::to_string(status) : std::string());
}

void Trace(void*, int, const char* message)
{
    std::string line(message ? message : "");
    // "[OpenH264] this = 0x..., Error:...": the object's address says nothing to a reader.
    if (const size_t from = line.find(", "); line.rfind("[OpenH264]", 0) == 0 && from != std::string::npos)
        line.erase(0, from + 2);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    Log::Write("OpenH264: " + line);
}

// The NAL units of a layer, Annex B, one after another in its buffer.
size_t LayerBytes(const SLayerBSInfo& layer)
{
    size_t bytes = 0;
    for (int i = 0; i < layer.iNalCount; ++i) bytes += static_cast<size_t>(layer.pNalLengthInByte[i]);
    return bytes;
}

} // namespace

void OpenH264Encoder::EncoderFree::operator()(ISVCEncoder* encoder) const
{
    encoder->Uninitialize();
    WelsDestroySVCEncoder(encoder);
}

OpenH264Encoder::OpenH264Encoder() = default;
OpenH264Encoder::~OpenH264Encoder() = default;

bool OpenH264Encoder::Open(const Mp4WriterConfig& config, int pictureCount, std::string& error)
{
    const std::optional<FrameRate> rate = ToFrameRate(config.frameRate);
    if (!rate) {
        error = Failure("frame rate " + std::to_string(config.frameRate) + " is not usable");
        return false;
    }
    m_stream.width = config.width;
    m_stream.height = config.height;
    m_stream.frameRate = *rate;
    m_stream.bitRate = config.bitRate;
    ISVCEncoder* raw = nullptr;
    if (WelsCreateSVCEncoder(&raw) != 0 || !raw) {
        error = Failure("cannot create the OpenH264 encoder");
        return false;
    }
    m_encoder.reset(raw);
    int level = WELS_LOG_ERROR;
    WelsTraceCallback trace = Trace;
    m_encoder->SetOption(ENCODER_OPTION_TRACE_CALLBACK, &trace);
    m_encoder->SetOption(ENCODER_OPTION_TRACE_LEVEL, &level);
    if (!Initialize(config, error) || !ReadHeader(error)) return false;
    AllocatePictures(pictureCount);
    return true;
}

bool OpenH264Encoder::Initialize(const Mp4WriterConfig& config, std::string& error)
{
    SEncParamExt p{};
    m_encoder->GetDefaultParams(&p);
    p.iUsageType = CAMERA_VIDEO_REAL_TIME; // the one camera usage this library takes
    p.iPicWidth = config.width;
    p.iPicHeight = config.height;
    p.iTargetBitrate = static_cast<int>(std::min<int64_t>(config.bitRate, INT32_MAX));
    p.iMaxBitrate = UNSPECIFIED_BIT_RATE;
    p.iRCMode = RC_BITRATE_MODE;
    p.fMaxFrameRate = static_cast<float>(config.frameRate);
    p.uiIntraPeriod = static_cast<unsigned>(std::max(1L, std::lround(config.keyFrameInterval * config.frameRate)));
    p.eSpsPpsIdStrategy = CONSTANT_ID; // every key frame repeats the header's SPS and PPS
    // Its slowest mode, 0.4 dB better than the default on the demo, still outruns x264.
    p.iComplexityMode = HIGH_COMPLEXITY;
    p.bEnableFrameSkip = false;   // the video's time line keeps every frame
    p.iEntropyCodingModeFlag = 1; // CABAC: Main profile
    p.iSpatialLayerNum = 1;
    p.iTemporalLayerNum = 1;
    // Slices coded on threads of their own; without load balancing the stream is the same each run.
    const int threads = std::clamp(UsableCoreCount(), 1, 4);
    p.iMultipleThreadIdc = static_cast<unsigned short>(threads);
    p.bUseLoadBalancing = false;
    SSpatialLayerConfig& layer = p.sSpatialLayers[0];
    layer.iVideoWidth = config.width;
    layer.iVideoHeight = config.height;
    layer.fFrameRate = p.fMaxFrameRate;
    layer.iSpatialBitrate = p.iTargetBitrate;
    layer.iMaxSpatialBitrate = UNSPECIFIED_BIT_RATE;
    layer.uiProfileIdc = PRO_MAIN;
    layer.uiLevelIdc = LEVEL_UNKNOWN; // the lowest that fits the size and rate
    layer.sSliceArgument.uiSliceMode = threads > 1 ? SM_FIXEDSLCNUM_SLICE : SM_SINGLE_SLICE;
    layer.sSliceArgument.uiSliceNum = static_cast<unsigned>(threads);
    // BT.709 limited range, as the pictures are converted.
    layer.bVideoSignalTypePresent = true;
    layer.uiVideoFormat = VF_UNDEF;
    layer.bFullRange = false;
    layer.bColorDescriptionPresent = true;
    layer.uiColorPrimaries = CP_BT709;
    layer.uiTransferCharacteristics = TRC_BT709;
    layer.uiColorMatrix = CM_BT709;
    if (const int status = m_encoder->InitializeExt(&p); status != cmResultSuccess) {
        error = Failure("cannot open OpenH264 for " + std::to_string(config.width) + "x" +
                            std::to_string(config.height) + " at " + std::to_string(config.bitRate) + " bit/s",
                        status);
        return false;
    }
    int format = videoFormatI420;
    m_encoder->SetOption(ENCODER_OPTION_DATAFORMAT, &format);
    return true;
}

// SPS and PPS for the container's header; profile and level as the SPS gives them.
bool OpenH264Encoder::ReadHeader(std::string& error)
{
    SFrameBSInfo info{};
    if (const int status = m_encoder->EncodeParameterSets(&info); status != cmResultSuccess) {
        error = Failure("cannot make the stream's parameter sets", status);
        return false;
    }
    for (int i = 0; i < info.iLayerNum; ++i) {
        const SLayerBSInfo& layer = info.sLayerInfo[i];
        m_stream.header.insert(m_stream.header.end(), layer.pBsBuf, layer.pBsBuf + LayerBytes(layer));
    }
    // 00 00 00 01, the NAL header (type 7), then profile_idc, constraint flags, level_idc.
    const std::vector<uint8_t>& h = m_stream.header;
    if (h.size() < 8 || (h[4] & 0x1F) != 7) {
        error = Failure("the parameter sets do not start with an SPS");
        return false;
    }
    m_stream.profile = h[5];
    m_stream.level = h[7];
    return true;
}

void OpenH264Encoder::AllocatePictures(int count)
{
    const int lumaStride = (m_stream.width + kRowAlign - 1) / kRowAlign * kRowAlign;
    const int chromaStride = (m_stream.width / 2 + kRowAlign - 1) / kRowAlign * kRowAlign;
    const size_t luma = static_cast<size_t>(lumaStride) * static_cast<size_t>(m_stream.height);
    const size_t chroma = static_cast<size_t>(chromaStride) * static_cast<size_t>(m_stream.height / 2);
    m_pictures.resize(static_cast<size_t>(count));
    for (Picture& picture : m_pictures) {
        picture.bytes.assign(luma + 2 * chroma, 0);
        uint8_t* base = picture.bytes.data();
        picture.planes.data = {base, base + luma, base + luma + chroma};
        picture.planes.stride = {lumaStride, chromaStride, chromaStride};
    }
}

std::optional<PicturePlanes> OpenH264Encoder::Writable(int slot, std::string&)
{
    return m_pictures.at(static_cast<size_t>(slot)).planes; // read only inside Encode
}

bool OpenH264Encoder::Encode(int slot, int64_t frameIndex, const PacketSink& sink, std::string& error)
{
    const PicturePlanes& planes = m_pictures.at(static_cast<size_t>(slot)).planes;
    SSourcePicture source{};
    source.iColorFormat = videoFormatI420;
    source.iPicWidth = m_stream.width;
    source.iPicHeight = m_stream.height;
    for (size_t i = 0; i < 3; ++i) {
        source.pData[i] = planes.data[i];
        source.iStride[i] = planes.stride[i];
    }
    const FrameRate& rate = m_stream.frameRate;
    source.uiTimeStamp = frameIndex * 1000 * rate.den / rate.num; // milliseconds, for its rate control
    SFrameBSInfo info{};
    if (const int status = m_encoder->EncodeFrame(&source, &info); status != cmResultSuccess) {
        error = Failure("cannot encode frame " + std::to_string(frameIndex) + " with OpenH264", status);
        return false;
    }
    if (info.eFrameType == videoFrameTypeSkip || info.eFrameType == videoFrameTypeInvalid) return true;
    // The slices alone: the parameter sets a key frame repeats are in the header already.
    m_frame.clear();
    for (int i = 0; i < info.iLayerNum; ++i) {
        const SLayerBSInfo& layer = info.sLayerInfo[i];
        if (layer.uiLayerType == NON_VIDEO_CODING_LAYER) continue;
        m_frame.insert(m_frame.end(), layer.pBsBuf, layer.pBsBuf + LayerBytes(layer));
    }
    const bool key = info.eFrameType == videoFrameTypeIDR;
    return m_frame.empty() || sink(EncodedPacket{m_frame, frameIndex, frameIndex, 1, key}, error);
}

bool OpenH264Encoder::Flush(const PacketSink&, std::string&)
{
    return true; // nothing held back: each frame comes out of its own Encode
}

} // namespace zorvane::platform
