package com.quillby.desktop;

import java.time.Duration;
import java.util.concurrent.locks.LockSupport;

/** Plays nothing, but takes as long as a device would, so that a movie keeps step with its sound. */
public class SilentOutput implements SoundOutput {
    /** How far the mixer may be ahead of what is heard. */
    static final Duration BUFFER = Duration.ofMillis(100);
    static final int SAMPLE_BYTES = 2;
    static final long NANOS_PER_SECOND = 1_000_000_000;

    private int bytesPerSecond;
    private long playedOutAt = System.nanoTime();

    @Override
    public void open(int rate, int channels) {
        bytesPerSecond = rate * channels * SAMPLE_BYTES;
    }

    @Override
    public void play(byte[] samples, int length) {
        playedOutAt += idleNanos() + length * NANOS_PER_SECOND / bytesPerSecond;
        for (long wait; (wait = playedOutAt - BUFFER.toNanos() - System.nanoTime()) > 0;) LockSupport.parkNanos(wait);
    }

    /** How long ago the last samples ended; 0 while they play. */
    final long idleNanos() {
        return Math.max(0, System.nanoTime() - playedOutAt);
    }

    @Override
    public void discard() {
        playedOutAt = Math.min(playedOutAt, System.nanoTime());
    }

    @Override
    public void close() {}
}
