package com.quillby.desktop;

/**
 * Takes 16-bit little-endian PCM. The engine makes one call at a time, and its mixer keeps the pace of {@code play}.
 */
public interface SoundOutput {
    /** The format of the samples that follow. */
    void open(int rate, int channels);

    /** Returns when there is room for more. */
    void play(byte[] samples, int length);

    /** Drops what has not been heard yet. */
    void discard();

    /** Lets go of the device or the file. */
    void close();
}
