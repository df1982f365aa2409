package com.quillby.desktop;

import com.quillby.jni.Java2CFacade;
import java.io.IOException;
import java.nio.file.Path;
import java.util.Locale;
import java.util.concurrent.CompletableFuture;

/** Writes a movie's first frames as PNG files, the unchanged ones too. */
final class FrameRecorder implements View {
    private final Path folder;
    private final int wanted;
    private final CompletableFuture<Void> done = new CompletableFuture<>();
    private int written;
    private Path unwritable;

    FrameRecorder(Path folder, int wanted) {
        this.folder = folder;
        this.wanted = wanted;
    }

    /** Waits for the frames and answers their number, which falls short when the movie ends first. */
    int await() throws IOException {
        done.join();
        if (unwritable != null)
            throw new IOException("cannot write " + unwritable);
        return written;
    }

    @Override
    public void attach(int width, int height) {
        Java2CFacade.initCanvas2(width, height);
        Java2CFacade.nSetDrawView(this, true);
    }

    @Override
    public void frameDrawn(int left, int top, int right, int bottom) {
        if (done.isDone())
            return;
        Path file = folder.resolve(String.format(Locale.ROOT, "frame-%04d.png", written + 1));
        if (Java2CFacade.screenCapture(file.toString(), "png", 0, 0)) {
            written++;
        } else {
            unwritable = file;
        }
        if (written == wanted || unwritable != null)
            done.complete(null);
        // Asks to hear of the next frame whether or not it changes anything.
        Java2CFacade.nSetDrawView(this, true);
    }

    @Override
    public void movieEnded() {
        done.complete(null);
    }
}
