package com.quillby.desktop;

import javax.sound.sampled.AudioFormat;
import javax.sound.sampled.AudioSystem;
import javax.sound.sampled.LineUnavailableException;
import javax.sound.sampled.SourceDataLine;

/** The system's sound device. While there is none, or it has stopped taking samples, the pace is kept in silence. */
final class DeviceOutput extends SilentOutput {
    private SourceDataLine line;

    @Override
    public void open(int rate, int channels) {
        super.open(rate, channels);
        AudioFormat format = new AudioFormat(rate, SAMPLE_BYTES * Byte.SIZE, channels, true, false);
        if (line != null && line.getFormat().matches(format))
            return;
        if (line != null)
            line.drain();
        close();
        try {
            SourceDataLine opened = AudioSystem.getSourceDataLine(format);
            opened.open(format, (int) (rate * BUFFER.toMillis() / 1000) * format.getFrameSize());
            opened.start();
            line = opened;
        } catch (LineUnavailableException | IllegalArgumentException e) {
            // The next sound tries again.
        }
    }

    @Override
    public void play(byte[] samples, int length) {
        if (line != null && line.write(samples, 0, length) < length)
            close();
        if (line == null)
            super.play(samples, length);
    }

    @Override
    public void discard() {
        super.discard();
        if (line != null)
            line.flush();
    }

    @Override
    public void close() {
        if (line != null)
            line.close();
        line = null;
    }
}
