package com.quillby.desktop;

import java.awt.AWTError;
import java.awt.GraphicsEnvironment;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Objects;
import java.util.concurrent.CompletableFuture;
import javax.swing.SwingUtilities;

/**
 * The program behind {@code ./quillby play}, which has its help. The property quillby.sample names the default movie.
 */
public final class Main {
    private static final int DEFAULT_FRAMES = 48;
    private static final int EXIT_FAILURE = 1;
    private static final int EXIT_USAGE = 2;

    private Main() {}

    public static void main(String[] arguments) throws InterruptedException {
        try {
            play(Options.parse(arguments));
            System.exit(0);
        } catch (IllegalArgumentException e) {
            fail(e.getMessage() + " (see ./quillby play --help)", EXIT_USAGE);
        } catch (IOException | UncheckedIOException e) {
            fail(e.getMessage(), EXIT_FAILURE);
        }
    }

    private static void fail(String message, int status) {
        System.err.println("quillby: " + message);
        System.exit(status);
    }

    private static void play(Options options) throws IOException, InterruptedException {
        String sample = System.getProperty("quillby.sample");
        if (options.movie() == null && sample == null)
            throw new IllegalArgumentException("no movie was named");
        MovieFile movie = MovieFile.open(options.movie() != null ? options.movie() : Path.of(sample));

        if (options.frames() != null || options.out() != null) {
            System.out.println(record(movie, options));
        } else if (hasDisplay()) {
            show(movie);
        } else {
            System.out.println("There is no display. " + record(movie, options));
        }
    }

    private static boolean hasDisplay() {
        try {
            return !GraphicsEnvironment.isHeadless()
                    && GraphicsEnvironment.getLocalGraphicsEnvironment().getScreenDevices().length > 0;
        } catch (AWTError | UnsatisfiedLinkError e) {
            // The display does not answer, or this runtime has no toolkit for it.
            return false;
        }
    }

    private static void show(MovieFile movie) throws IOException, InterruptedException {
        PlayerWindow window =
                CompletableFuture.supplyAsync(() -> new PlayerWindow(movie), SwingUtilities::invokeLater).join();
        try (Playback playback = new Playback(movie, window, window.dialogs(), new DeviceOutput())) {
            playback.start();
            window.serveUntilClosed();
        }
    }

    /** Answers a line that says what was written where. */
    private static String record(MovieFile movie, Options options) throws IOException {
        Path folder = outputFolder(options.out());
        int wanted = Objects.requireNonNullElse(options.frames(), DEFAULT_FRAMES);
        FrameRecorder recorder = new FrameRecorder(folder, wanted);
        WavOutput sound = new WavOutput(folder.resolve("sound.wav"));
        int written;
        try (Playback playback = new Playback(movie, recorder, new PrintedDialogs(System.out), sound)) {
            playback.start();
            written = recorder.await();
        }
        return (written < wanted ? "The movie ended early. " : "") + "Wrote " + written
                + (written == 1 ? " frame" : " frames") + (sound.hasSound() ? " and sound.wav" : "") + " to " + folder;
    }

    private static Path outputFolder(Path given) throws IOException {
        if (given == null)
            return Files.createTempDirectory("quillby-");
        try {
            return Files.isDirectory(given) ? given : Files.createDirectories(given);
        } catch (IOException e) {
            throw new IOException("cannot make the folder " + given, e);
        }
    }
}
