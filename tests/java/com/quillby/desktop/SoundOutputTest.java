package com.quillby.desktop;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Path;
import java.time.Duration;
import java.util.stream.IntStream;
import javax.sound.sampled.AudioFormat;
import javax.sound.sampled.AudioInputStream;
import javax.sound.sampled.AudioSystem;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class SoundOutputTest {
    static short[] samplesOf(Path wav) throws Exception {
        try (AudioInputStream in = AudioSystem.getAudioInputStream(wav.toFile())) {
            assertTrue(in.getFormat().matches(new AudioFormat(44100, 16, 2, true, false)));
            byte[] bytes = in.readAllBytes();
            short[] samples = new short[bytes.length / 2];
            ByteBuffer.wrap(bytes).order(ByteOrder.LITTLE_ENDIAN).asShortBuffer().get(samples);
            return samples;
        }
    }

    @Test
    void aRecordingKeepsOneFormatWhileTheEnginesChanges(@TempDir Path folder) throws Exception {
        WavOutput output = new WavOutput(folder.resolve("sound.wav"));
        output.open(44100, 2);
        output.play(new byte[] {1, 0, 2, 0, 9, 9}, 4);
        output.open(22050, 1);
        output.play(new byte[] {3, 0, 0, 1}, 4);
        output.close();

        short[] samples = samplesOf(folder.resolve("sound.wav"));
        int[] audible = IntStream.range(0, samples.length).map(i -> samples[i]).filter(sample -> sample != 0).toArray();
        assertArrayEquals(new int[] {1, 2, 3, 3, 3, 3, 256, 256, 256, 256}, audible);
    }

    /** Only a lower bound, which no slow machine can break. */
    @Test
    void silenceIsNotTakenFasterThanItWouldPlay() {
        long start = System.nanoTime();
        SoundOutput output = new SilentOutput();
        output.open(11025, 1);
        byte[] fifthOfASecond = new byte[11025 * 2 / 5];
        output.play(fifthOfASecond, fifthOfASecond.length);

        assertTrue(System.nanoTime() - start >= Duration.ofMillis(200).minus(SilentOutput.BUFFER).toNanos());
    }
}
