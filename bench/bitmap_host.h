#pragma once

#include <stdexcept>

#include "host/flash_engine.h"
#include "skia/sk_bitmap.h"
#include "support/hosted_engine.h"

/// A host that has the engine draw straight into its Bitmap, and keeps no record of the calls that it gets.
class BitmapHost : public HostedEngine {
public:
    BitmapHost(int width, int height, DrawThread drawThread) : HostedEngine(drawThread) {
        host.setRecording(false);
        bitmap.setConfig(SkBitmap::Config::kARGB_8888, width, height);
        bitmap.allocPixels();
    }

    void show(const std::vector<uint8_t>& movie) {
        if (load(movie, bitmap.width(), bitmap.height()) != 0) throw std::runtime_error("the movie did not load");
        CFlashEngine::GetInstance()->InitCanvas(&bitmap);
        call("doPlay");
    }

    SkBitmap bitmap;
};
