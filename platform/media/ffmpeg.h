// FFmpeg's headers, and scoped holders for its objects.
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// The pointer's type picks the overload. FFmpeg's functions that take a pointer's address null
// only the local copy here, and unique_ptr never calls a deleter with null.
struct AvFree {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
    void operator()(AVFormatContext* demuxer) const { avformat_close_input(&demuxer); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
    void operator()(AVIOContext* io) const {
        // avio_context_free leaves the buffer alone, so it goes first, read from the context
        // because libavformat may have replaced the original.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

template <class T>
using Av = std::unique_ptr<T, AvFree>;
