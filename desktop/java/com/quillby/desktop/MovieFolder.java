package com.quillby.desktop;

import static java.nio.file.LinkOption.NOFOLLOW_LINKS;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.AccessDeniedException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.UUID;

/** The files that a movie may touch: those below its own folder, once "..", absolute names and links are resolved. */
public final class MovieFolder {
    /** No file that is larger is read or downloaded. */
    static final long MAX_FILE_BYTES = 128 << 20;

    interface Content {
        void writeTo(OutputStream out) throws IOException;
    }

    private final Path root;

    public MovieFolder(Path folder) throws IOException {
        root = folder.toRealPath();
    }

    public Path root() {
        return root;
    }

    /** The path that a name leads to, free of links, whether or not a file is there. Throws when it lies outside. */
    public Path resolve(String name) throws IOException {
        Path path;
        try {
            path = root.resolve(name).normalize();
        } catch (InvalidPathException e) {
            throw new NoSuchFileException(name);
        }
        // A link to nothing counts as existing here, and then has no real path.
        Path existing = path;
        while (!Files.exists(existing, NOFOLLOW_LINKS)) existing = existing.getParent();
        Path real = existing.toRealPath().resolve(existing.relativize(path));
        if (!real.startsWith(root))
            throw new AccessDeniedException(name, null, "outside the movie's folder");
        return real;
    }

    /** The same for an ordinary file that exists. Opening a pipe or a device might never return. */
    Path existingFile(String name) throws IOException {
        Path file = resolve(name);
        if (!Files.isRegularFile(file))
            throw new NoSuchFileException(name);
        return file;
    }

    public boolean has(String name) {
        try {
            existingFile(name);
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    public byte[] read(String name) throws IOException {
        Path file = existingFile(name);
        if (Files.size(file) > MAX_FILE_BYTES)
            throw new IOException(name + " is too large");
        return Files.readAllBytes(file);
    }

    public void write(String name, byte[] bytes) throws IOException {
        write(name, out -> out.write(bytes));
    }

    /** The file appears under its name only when it is complete. After a failure the name is what it was. */
    void write(String name, Content content) throws IOException {
        Path file = resolve(name);
        // The root is one too, and what lies beside it is outside.
        if (Files.isDirectory(file))
            throw new IOException(name + " is a folder");
        Path partial = Files.createDirectories(file.getParent()).resolve("." + UUID.randomUUID() + ".part");
        try {
            try (OutputStream out = Files.newOutputStream(partial, StandardOpenOption.CREATE_NEW)) {
                content.writeTo(out);
            }
            Files.move(partial, file, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(partial);
        }
    }
}
