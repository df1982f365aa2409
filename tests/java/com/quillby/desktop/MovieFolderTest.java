package com.quillby.desktop;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class MovieFolderTest {
    private static final byte[] BYTES = {1, 2, 3};

    @TempDir Path outside;
    private Path root;
    private MovieFolder folder;

    @BeforeEach
    void makeFolder() throws IOException {
        root = Files.createDirectory(outside.resolve("movie"));
        folder = new MovieFolder(root);
    }

    private List<Path> allFiles() throws IOException {
        try (Stream<Path> files = Files.walk(outside)) {
            return files.sorted().toList();
        }
    }

    @Test
    void namesThatLeadInsideAreServed() throws IOException {
        Files.createSymbolicLink(root.resolve("alias"), Files.createDirectory(root.resolve("data")));
        for (String name : List.of("data/a", "./new/../data/a", root + "/data/a", "../movie/data/a", "alias/a")) {
            folder.write(name, BYTES);
            assertArrayEquals(BYTES, folder.read(name), name);
            Files.delete(root.resolve("data/a"));
            assertFalse(folder.has(name), name);
        }
    }

    @Test
    void namesThatLeadOutsideAreRefusedAndChangeNothing() throws IOException {
        Path secret = Files.writeString(outside.resolve("secret"), "secret");
        Files.writeString(Files.createDirectory(outside.resolve("movie2")).resolve("secret"), "secret");
        Files.createSymbolicLink(root.resolve("toFile"), secret);
        Files.createSymbolicLink(root.resolve("toFolder"), outside);
        Files.createSymbolicLink(root.resolve("toNothing"), outside.resolve("absent"));
        Files.createSymbolicLink(root.resolve("toItself"), root.resolve("toItself"));
        List<Path> before = allFiles();

        for (String name : List.of("../secret", "absent/../../secret", secret.toString(), "../movie2/secret", "toFile",
                     "toFolder/secret", "toFolder/new/file", "toNothing", "toNothing/file", "toItself", "a\0b", "", ".",
                     "..", "/")) {
            assertFalse(folder.has(name), name);
            assertThrows(IOException.class, () -> folder.read(name), name);
            assertThrows(IOException.class, () -> folder.write(name, BYTES), name);
        }
        assertEquals(before, allFiles());
        assertEquals("secret", Files.readString(secret));
    }
}
