// The one media player of a process, which plays one local file at a time into a frame buffer and an audio device. The
// engine reaches it through a library that it loads by path, so the order of the virtual functions is fixed.
//
// The player has threads of its own, and they call the host, which may answer with a native that waits for the caller
// of these operations. So none of them but awaitIdle waits for a thread, and none calls the host itself.
#pragma once

#include <jni.h>

#include <cstdint>

class IAudioDevice;
class IVideoDevice;

/// For one thread at a time. No operation throws.
class MediaPlayerInterface {
public:
    /// Closes the last file and opens an AVI, MP4 or FLV file, paused at its first frame. A file without a frame to
    /// show does not open.
    virtual void open(const char* path) = 0;
    /// Starts, or goes on after a pause. An ended video stays ended.
    virtual void play() = 0;
    virtual void pause() = 0;
    /// The VM that threads join before they call a device; null for none. Each file's sound waits for this call.
    virtual void setJavaVm(JavaVM* vm) = 0;
    /// As reset, unless the player has had another owner since.
    virtual void release(const void* owner) = 0;
    /// Closes the file, forgets the owner and the devices, and turns the switches off.
    virtual void reset() = 0;
    /// After a reset: returns when the player's threads have left the devices and the VM. Not under a lock that the
    /// host may wait for.
    virtual void awaitIdle() = 0;
    virtual void reserved7() {}
    virtual void reserved8() {}
    virtual void reserved9() {}

    /// In pixels; 0 without an open file.
    virtual void getWidth(int* width) = 0;
    virtual void getHeight(int* height) = 0;
    virtual void reserved12() {}
    virtual void reserved13() {}

    /// Both count from the first play of a file, and must last until awaitIdle has returned.
    virtual void setAudioDevice(IAudioDevice* device) = 0;
    virtual void setVideoDevice(IVideoDevice* device) = 0;
    /// Only ever compared.
    virtual void setOwner(const void* owner) = 0;
    virtual void reserved17() {}

    /// The frame buffer holds still between these two. The file is not closed in between.
    virtual void lockFrame() = 0;
    virtual void unlockFrame() = 0;
    virtual void reserved20() {}

    /// A switch, which like the others counts from the next open. Off, the video is silent.
    virtual void setSoundEnabled(int on) = 0;
    /// On, pixels are the bytes R, G, B, 255; off, 16-bit words of RGB 565.
    virtual void setTrueColor(int on) = 0;
    virtual bool isTrueColor() = 0;
    /// Packed rows, good until the file is closed; null without an open file.
    virtual uint8_t* getFrameBuffer() = 0;
    /// Whether the last frame has had its time and the sound has run out. True without an open file.
    virtual bool isEnd() = 0;
    /// Off, the file plays as fast as it decodes.
    virtual void setPaced(int on) = 0;

protected:
    ~MediaPlayerInterface() = default;
};

/// The type of the library's one entry, "GetMediaPlayerInterface". The object lives as long as the process.
using MediaPlayerEntry = MediaPlayerInterface* (*)();
