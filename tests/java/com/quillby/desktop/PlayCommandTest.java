package com.quillby.desktop;

import static java.nio.charset.StandardCharsets.UTF_8;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The host as a program, without a display. All that it prints is compared, so a JNI warning fails a test too. */
class PlayCommandTest {
    private record Outcome(int status, String output) {}

    @TempDir Path folder;

    private Outcome play(String... arguments) throws Exception {
        List<String> command = new ArrayList<>(List.of(System.getProperty("quillby.java").split("\\|")));
        command.add("-Xcheck:jni");
        for (String property : List.of("java.class.path", "java.library.path", "quillby.sample")) {
            command.add("-D" + property + "=" + System.getProperty(property));
        }
        command.addAll(List.of("-Djava.io.tmpdir=" + folder, Main.class.getName()));
        command.addAll(List.of(arguments));
        ProcessBuilder builder = new ProcessBuilder(command).directory(folder.toFile()).redirectErrorStream(true);
        builder.environment().keySet().removeAll(List.of("DISPLAY", "JAVA_TOOL_OPTIONS"));
        Process process = builder.start();
        String output = new String(process.getInputStream().readAllBytes(), UTF_8);
        return new Outcome(process.waitFor(), output.strip());
    }

    private static BufferedImage frame(Path frames, int number) throws IOException {
        return ImageIO.read(frames.resolve("frame-%04d.png".formatted(number)).toFile());
    }

    @Test
    void withoutADisplayTheSamplePetIsRecordedAsItGreetsAndChirps() throws Exception {
        final String said = "There is no display. Wrote 48 frames and sound.wav to ";
        Outcome outcome = play();
        assertEquals(0, outcome.status());
        assertTrue(outcome.output().startsWith(said), outcome.output());

        Path frames = Path.of(outcome.output().substring(said.length()));
        assertEquals(0xFF, frame(frames, 1).getRGB(180, 300) >>> 24, "the pet");
        assertEquals(0, frame(frames, 1).getRGB(80, 40), "no speech bubble yet");
        assertEquals(0xFFFFFFFF, frame(frames, 48).getRGB(80, 40), "the speech bubble");
        int loudest = 0;
        for (short sample : SoundOutputTest.samplesOf(frames.resolve("sound.wav"))) loudest = Math.max(loudest, sample);
        assertEquals(0.35, (double) loudest / Short.MAX_VALUE, 0.1, "the chirp");
    }

    @Test
    void aMovieThatStandsStillGivesItsFramesAllTheSame() throws Exception {
        assertEquals(new Outcome(0, "Wrote 3 frames to out"),
                play(MovieTestBase.MOVIES.resolve("green.swf").toString(), "--frames", "3", "--out", "out"));
        assertEquals(0xFF00FF00, frame(folder.resolve("out"), 3).getRGB(99, 99));
        assertFalse(Files.exists(folder.resolve("out/frame-0004.png")));
    }

    /** The movie's bytes with another length in its header. */
    private Path withLength(String name, int length) throws IOException {
        byte[] bytes = Files.readAllBytes(MovieTestBase.MOVIES.resolve(name));
        ByteBuffer.wrap(bytes).order(ByteOrder.LITTLE_ENDIAN).putInt(4, length);
        return Files.write(folder.resolve(name), bytes);
    }

    @Test
    void aSoundOnlyMovieWhoseHeaderPromisesMoreThanTheFileHoldsIsPlayedAndHeard() throws Exception {
        // What an encoder that cannot go back to the header writes there.
        withLength("audio.swf", 100 << 20);
        assertEquals(new Outcome(0, "Wrote 3 frames and sound.wav to out"),
                play("audio.swf", "--frames", "3", "--out", "out"));
        int loudest = 0;
        for (short sample : SoundOutputTest.samplesOf(folder.resolve("out/sound.wav")))
            loudest = Math.max(loudest, sample);
        assertTrue(loudest > Short.MAX_VALUE / 4, "the tone");
    }

    @Test
    void badInputGetsOneLineAndAFailure() throws Exception {
        Files.writeString(folder.resolve("text.swf"), "This is no movie.");
        Files.write(folder.resolve("stub.swf"), "FWS".getBytes(UTF_8));
        byte[] whole = Files.readAllBytes(MovieTestBase.MOVIES.resolve("green.swf"));
        Files.write(folder.resolve("green.swf"), Arrays.copyOf(whole, whole.length - 20));
        // A header that does not cover even itself is one that the engine refuses.
        withLength("remote.swf", 4);
        String real = folder.toRealPath().toString();
        assertEquals(new Outcome(1, "quillby: absent.swf: no such file"), play("absent.swf"));
        assertEquals(new Outcome(1, "quillby: text.swf is not a movie"), play("text.swf"));
        assertEquals(new Outcome(1, "quillby: stub.swf is damaged"), play("stub.swf"));
        assertEquals(new Outcome(1, "quillby: " + real + "/remote.swf is damaged"), play("remote.swf"));
        assertEquals(new Outcome(1, "quillby: " + real + "/green.swf is damaged"), play("green.swf"));
        assertEquals(new Outcome(1, "quillby: cannot make the folder text.swf"), play("--out", "text.swf"));
        assertEquals(new Outcome(2, "quillby: --frames needs a number above 0 (see ./quillby play --help)"),
                play("--frames", "0"));
    }
}
