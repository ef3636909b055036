/*
 * Cycles a fixed set of picture slots through two queues. TakePicture pops a free slot, Submit
 * queues it as filled, and EncodeAll encodes it and frees it again, so a slow encoder makes the
 * converting side wait on m_free. EndInput closes only the filled queue and lets it drain; Abort
 * closes both and leaves what is still queued unencoded.
 */
#include "platform/video/VideoStage.hpp"

#include "platform/video/Mp4Muxer.hpp"

#include <algorithm>

namespace zorvane::platform {

VideoStage::VideoStage(std::unique_ptr<VideoEncoder> encoder) : m_encoder(std::move(encoder)) {}

bool VideoStage::Open(const Mp4WriterConfig& config, Mp4Muxer& muxer, std::string& error)
{
    m_muxer = &muxer;
    m_width = config.width;
    const size_t pictureBytes = static_cast<size_t>(config.width) * static_cast<size_t>(config.height) * 3 / 2;
    // At 3840x2160 a picture takes 12441600 bytes, so kPoolBytes holds 2 and the minimum raises
    // that to 6.
    m_pictureCount = static_cast<int>(
        std::clamp<size_t>(kPoolBytes / std::max<size_t>(pictureBytes, 1), kMinPictures, kMaxPictures));
    if (!m_encoder->Open(config, m_pictureCount, error) || !muxer.AddVideoStream(m_encoder->Stream(), error))
        return false;
    m_sink = [this](const EncodedPacket& packet, std::string& sinkError) {
        return m_muxer->WriteVideo(packet, sinkError);
    };
    if (m_encoder->Format() == PictureFormat::NV12) {
        const size_t plane = static_cast<size_t>(config.width / 2) * static_cast<size_t>(config.height / 2);
        m_chroma.assign(static_cast<size_t>(m_pictureCount), std::vector<uint8_t>(2 * plane));
    }
    // Cannot block: the count is at most kMaxPictures, which is the queue's capacity.
    for (int slot = 0; slot < m_pictureCount; ++slot) (void)m_free.Push(slot);
    return true;
}

std::optional<VideoPicture> VideoStage::TakePicture(std::string& error)
{
    std::optional<int> slot = m_free.Pop();
    // A closed queue still hands out its leftover slots, so the flag has to be checked as well.
    if (!slot || m_aborted) return std::nullopt;
    std::optional<PicturePlanes> planes = m_encoder->Writable(*slot, error);
    if (!planes) {
        Recycle(*slot);
        return std::nullopt;
    }
    std::array<uint8_t*, 2> chroma{};
    if (!m_chroma.empty()) {
        std::vector<uint8_t>& scratch = m_chroma[static_cast<size_t>(*slot)];
        chroma = {scratch.data(), scratch.data() + scratch.size() / 2};
    }
    return VideoPicture(*this, *slot, m_encoder->Format(), m_width, *planes, chroma);
}

bool VideoStage::Submit(VideoPicture picture, int64_t frameIndex)
{
    // Release empties the picture first, or its destructor would recycle a slot that is waiting to
    // be encoded.
    return m_ready.Push(Filled{picture.Release(), frameIndex});
}

void VideoStage::Recycle(int slot)
{
    (void)m_free.Push(slot); // fails only once aborted
}

bool VideoStage::Convert(const RgbaImage& frame, PixelAlpha alpha, int64_t frameIndex, std::string& error)
{
    std::optional<VideoPicture> picture = TakePicture(error);
    if (!picture) return false;
    picture->Convert(frame, alpha);
    return Submit(std::move(*picture), frameIndex);
}

void VideoStage::EndInput()
{
    m_ready.Close();
}

void VideoStage::Abort()
{
    // Set before closing, so that a thread woken by Close already sees it.
    m_aborted = true;
    m_free.Close();
    m_ready.Close();
}

bool VideoStage::EncodeAll(std::string& error)
{
    while (std::optional<Filled> filled = m_ready.Pop()) {
        if (m_aborted) return true;
        if (!m_encoder->Encode(filled->slot, filled->frameIndex, m_sink, error)) return false;
        Recycle(filled->slot);
    }
    // An abort ends in true, with no error set.
    return m_aborted || m_encoder->Flush(m_sink, error);
}

} // namespace zorvane::platform
