// Who wants to hear of each new frame of a video.
#pragma once

class IVideoDevice {
public:
    /// On a thread that is attached to the Java VM.
    virtual void updateSurface() = 0;
    virtual ~IVideoDevice() = default;
};
