// Ogg Vorbis encoding for the sound generator (libvorbisenc), run at build time only.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

#include "Output.h"

namespace content {

std::vector<uint8_t> EncodeVorbis(const std::vector<int16_t>& samples, int sampleRate, int channels, float quality,
                                  const std::string& name) {
    std::vector<uint8_t> out;
    // An empty result is the failure signal, here and when the encoder refuses the settings.
    if (channels < 1 || channels > 2 || sampleRate <= 0) return out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    uint32_t serial = 2166136261u;  // FNV-1a of the name: reproducible bytes
    for (unsigned char c : name) serial = (serial ^ c) * 16777619u;
    ogg_stream_state os;
    ogg_stream_init(&os, int(serial & 0x7fffffff));
    // Pages must be copied out at once, since they point into memory owned by the stream.
    auto put = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing, rather than waiting for full pages, ends the header pages here so that audio
    // starts on a new one.
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) put(page);

    // A trailing partial frame is dropped: 5 stereo samples make 2 frames.
    const size_t frames = samples.size() / size_t(channels);
    const size_t chunk = 4096;
    bool ended = false;
    // 10000 frames go in as 4096, 4096 and 1808, then a pass with n = 0 marks the end. Empty input
    // goes straight to that last pass.
    for (size_t at = 0; !ended;) {
        const size_t n = std::min(chunk, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        } else {
            // The encoder wants one float array per channel, so interleaved samples are split and
            // scaled to -1 up to just under 1.
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = float(samples[(at + i) * size_t(channels) + size_t(c)]) / 32768.0f;
            vorbis_analysis_wrote(&vd, int(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    put(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // The loop stops after the end marker even if no finished page carried it; the flush below
        // writes what remains.
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&os, &page)) put(page);
    // Torn down in reverse order of setup, because the block uses the analysis state and that
    // state uses vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace content
