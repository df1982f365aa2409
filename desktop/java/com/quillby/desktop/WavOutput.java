package com.quillby.desktop;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.channels.FileChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;

/**
 * Records what a device would have played, the pauses included. The file is made by the first sound. It has one format
 * throughout, the engine's best, of which the others are whole fractions.
 */
final class WavOutput extends SilentOutput {
    private static final int RATE = 44100;
    private static final int CHANNELS = 2;
    private static final int FRAME_BYTES = CHANNELS * SAMPLE_BYTES;
    private static final int HEADER_BYTES = 44;

    private final Path path;
    private FileChannel file;
    private IOException failure;
    private int repeats;
    private int channels;

    WavOutput(Path path) {
        this.path = path;
    }

    boolean hasSound() {
        return file != null;
    }

    @Override
    public void open(int rate, int channelCount) {
        super.open(rate, channelCount);
        repeats = RATE / rate;
        channels = channelCount;
    }

    @Override
    public void play(byte[] samples, int length) {
        long pause = idleNanos() * RATE / NANOS_PER_SECOND * FRAME_BYTES;
        super.play(samples, length);
        try {
            if (file == null) {
                file = FileChannel.open(path, StandardOpenOption.CREATE, StandardOpenOption.WRITE,
                        StandardOpenOption.TRUNCATE_EXISTING);
                write(header(0), 0);
            }
            // What a write skips reads as zeros.
            write(widened(samples, length), file.size() + pause);
        } catch (IOException e) {
            failure = e;
        }
    }

    /** Throws what went wrong on the mixer's thread, where no one could be told. */
    @Override
    public void close() {
        try (FileChannel closing = file) {
            if (failure != null)
                throw failure;
            if (closing != null)
                write(header((int) closing.size() - HEADER_BYTES), 0);
        } catch (IOException e) {
            throw new UncheckedIOException("cannot write " + path, e);
        }
    }

    private void write(ByteBuffer bytes, long position) throws IOException {
        for (bytes.flip(); bytes.hasRemaining();) file.write(bytes, position + bytes.position());
    }

    private ByteBuffer widened(byte[] samples, int length) {
        int step = channels * SAMPLE_BYTES;
        ByteBuffer wide = ByteBuffer.allocate(length / step * repeats * FRAME_BYTES);
        for (int left = 0; left + step <= length; left += step) {
            int right = left + step - SAMPLE_BYTES;
            for (int i = 0; i < repeats; i++) wide.put(samples, left, SAMPLE_BYTES).put(samples, right, SAMPLE_BYTES);
        }
        return wide;
    }

    private static ByteBuffer header(int dataBytes) {
        final int formatBytes = 16;
        final short pcm = 1;
        ByteBuffer header = ByteBuffer.allocate(HEADER_BYTES).order(ByteOrder.LITTLE_ENDIAN);
        header.put(ascii("RIFF")).putInt(HEADER_BYTES - 8 + dataBytes).put(ascii("WAVE"));
        header.put(ascii("fmt ")).putInt(formatBytes).putShort(pcm).putShort((short) CHANNELS).putInt(RATE);
        header.putInt(RATE * FRAME_BYTES).putShort((short) FRAME_BYTES).putShort((short) (SAMPLE_BYTES * Byte.SIZE));
        return header.put(ascii("data")).putInt(dataBytes);
    }

    private static byte[] ascii(String text) {
        return text.getBytes(StandardCharsets.US_ASCII);
    }
}
