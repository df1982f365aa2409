// Where sound goes: the engine's output, as it lends it to the media-player library.
#pragma once

/// From any thread; the calls that reach the host need one that is attached to the Java VM. Others may stop or reopen
/// the device at any time, so a source opens it before every Play. That costs nothing while the format stands.
class IAudioDevice {
public:
    /// Interleaved 16-bit little-endian PCM. It waits while the host's buffer is full. Without a host that listens it
    /// drops the bytes and returns at once, so a source keeps a clock of its own.
    virtual void Play(const unsigned char* bytes, int length) = 0;
    /// The host expects format 2 and 16 bits. Rate indexes 1, 2 and 3 are 11025, 22050 and 44100 Hz, 0 is 11025 Hz
    /// too, and any other number is the rate in Hz.
    virtual void Open(int format, int sampleSize, int rateIndex, bool stereo) = 0;
    /// Drops what has not gone to the host yet. `ended` is true when the sound ran out and false when it was cut off.
    /// Like Pause it never waits: while the host is in another call, it hears of this one when that has returned.
    virtual void Stop(bool ended) = 0;
    virtual void Pause() = 0;
    /// Hands the host all that waits, which Play does only when it has a buffer's worth.
    virtual void doPlay() = 0;

protected:
    ~IAudioDevice() = default;
};
