package com.quillby.desktop;

import java.io.IOException;
import java.io.InputStream;
import java.math.BigInteger;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.zip.InflaterInputStream;

/** A movie's real path, and the size in pixels that it is first shown at. No native tells that, so it is read here. */
public record MovieFile(Path path, int width, int height) {
    private static final int HEADER_BYTES = 8;
    private static final int LONGEST_STAGE_BYTES = 17;
    private static final int TWIPS_PER_PIXEL = 20;
    private static final int LONGEST_SIDE = 2048;

    /** The message of the exception is fit for the user. */
    public static MovieFile open(Path file) throws IOException {
        if (!Files.exists(file))
            throw new IOException(file + ": no such file");
        if (!Files.isRegularFile(file))
            throw new IOException(file + " is not a movie");
        if (!Files.isReadable(file))
            throw new IOException(file + " cannot be read");

        try (InputStream in = Files.newInputStream(file)) {
            byte[] header = in.readNBytes(HEADER_BYTES);
            String signature = new String(header, StandardCharsets.ISO_8859_1);
            boolean compressed = signature.startsWith("CWS");
            if (!compressed && !signature.startsWith("FWS"))
                throw new IOException(file + " is not a movie");
            if (header.length < HEADER_BYTES)
                throw damaged(file);
            // The length in the header is the engine's to judge. Some encoders leave a placeholder there that is larger
            // than the file, and the engine plays such movies.
            return sizedBy(file, compressed ? new InflaterInputStream(in) : in);
        }
    }

    static IOException damaged(Path file) {
        return new IOException(file + " is damaged");
    }

    /** The body starts with the stage: five bits that give the width of four signed numbers, then those. */
    private static MovieFile sizedBy(Path file, InputStream body) throws IOException {
        byte[] stage = new byte[LONGEST_STAGE_BYTES];
        try (body) {
            body.readNBytes(stage, 0, stage.length);
        } catch (IOException e) {
            throw damaged(file);
        }
        int bits = Byte.toUnsignedInt(stage[0]) >> 3;
        double[] edges = new double[4];
        for (int i = 0; i < edges.length && bits > 0; i++) {
            int field = new BigInteger(stage).shiftRight(stage.length * Byte.SIZE - 5 - (i + 1) * bits).intValue();
            edges[i] = (double) (field << (Integer.SIZE - bits) >> (Integer.SIZE - bits)) / TWIPS_PER_PIXEL;
        }
        double width = Math.abs(edges[1] - edges[0]);
        double height = Math.abs(edges[3] - edges[2]);
        if (width == 0 || height == 0)
            throw damaged(file);
        double scale = Math.min(1, LONGEST_SIDE / Math.max(width, height));
        return new MovieFile(file.toRealPath(), (int) Math.ceil(width * scale), (int) Math.ceil(height * scale));
    }
}
