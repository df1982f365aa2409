package com.quillby.desktop;

import com.quillby.jni.C2JavaFacade;
import com.quillby.jni.Java2CFacade;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;

/**
 * One movie in the engine, from its load to the engine's end, and all that the facade serves it with. One at a time.
 */
public final class Playback implements AutoCloseable {
    private static final int SDK_LEVEL = 18;
    private static final String MEDIA_LIBRARY = "QuillbyMedia";
    private static final int DPI = 160;
    /** What the engine takes off the screen's height at that density. */
    private static final int STATUS_BAR = 25;
    /** One pass of the mixer in stereo. A larger cache only delays the sound. */
    private static final int SOUND_CACHE_BYTES = 4608;

    private final MovieFile movie;
    private final MovieFolder folder;
    private final Transfers transfers;
    private final View view;
    private final Dialogs dialogs;
    private final SoundOutput sound;
    private final byte[] soundCache = new byte[SOUND_CACHE_BYTES];
    private CompletableFuture<Integer> drawLoop = CompletableFuture.completedFuture(0);

    public Playback(MovieFile movie, View view, Dialogs dialogs, SoundOutput sound) throws IOException {
        this.movie = movie;
        this.view = view;
        this.dialogs = dialogs;
        this.sound = sound;
        folder = new MovieFolder(movie.path().getParent());
        transfers = new Transfers(folder);
    }

    /** Loads the movie and plays it on a thread of its own. */
    public void start() throws IOException {
        C2JavaFacade.getInstance().serve(this);
        Java2CFacade.setDpi(DPI);
        setScreenSize(movie.width(), movie.height());
        Java2CFacade.initQuillbyPortsLib(SDK_LEVEL);
        offerMediaLibrary();

        if (Java2CFacade.load(movie.path().toString(), movie.width(), movie.height(), 0, 0) != 0) {
            throw MovieFile.damaged(movie.path());
        }
        Java2CFacade.setCache(soundCache, soundCache.length);
        Java2CFacade.setEnableAudio(true);
        view.attach(movie.width(), movie.height());
        Java2CFacade.doPlay();
        drawLoop = CompletableFuture.supplyAsync(Java2CFacade::nRun, loop -> new Thread(loop, "drawThread").start());
    }

    /** The area that a movie gets when it asks for the full screen. */
    static void setScreenSize(int width, int height) {
        Java2CFacade.setScreenSize(width, height + STATUS_BAR);
    }

    /** Without that library a movie plays all the same, less its videos. */
    private static void offerMediaLibrary() {
        for (String directory : System.getProperty("java.library.path").split(":")) {
            Path library = Path.of(directory, System.mapLibraryName(MEDIA_LIBRARY));
            if (Files.exists(library))
                Java2CFacade.initMediaPlayerLib(library.toAbsolutePath().toString());
        }
    }

    @Override
    public void close() {
        // A loop that had not begun when its engine went has made a new one.
        do {
            Java2CFacade.destroyFlashEngine();
        } while (drawLoop.copy().completeOnTimeout(null, 50, TimeUnit.MILLISECONDS).join() == null);
        transfers.close();
        sound.close();
    }

    /** What {@code nRun} answers. */
    public CompletableFuture<Integer> drawLoop() {
        return drawLoop;
    }

    public MovieFolder folder() {
        return folder;
    }

    public Transfers transfers() {
        return transfers;
    }

    public View view() {
        return view;
    }

    public Dialogs dialogs() {
        return dialogs;
    }

    public SoundOutput sound() {
        return sound;
    }

    public byte[] soundCache() {
        return soundCache;
    }
}
