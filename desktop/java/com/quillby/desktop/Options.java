package com.quillby.desktop;

import java.nio.file.Path;
import java.util.Iterator;
import java.util.List;

/** The command line. What was not given is null. */
record Options(Path movie, Integer frames, Path out) {
    /** Throws IllegalArgumentException with a message for the user. */
    static Options parse(String[] arguments) {
        Path movie = null;
        Integer frames = null;
        Path out = null;
        for (Iterator<String> words = List.of(arguments).iterator(); words.hasNext();) {
            String word = words.next();
            if (word.equals("--frames")) {
                String count = valueOf(word, words);
                if (!count.matches("[1-9][0-9]{0,8}"))
                    throw new IllegalArgumentException(word + " needs a number above 0");
                frames = Integer.valueOf(count);
            } else if (word.equals("--out")) {
                out = Path.of(valueOf(word, words));
            } else if (word.startsWith("-")) {
                throw new IllegalArgumentException("unknown option " + word);
            } else if (movie != null) {
                throw new IllegalArgumentException("only one movie can be played");
            } else {
                movie = Path.of(word);
            }
        }
        return new Options(movie, frames, out);
    }

    private static String valueOf(String option, Iterator<String> words) {
        if (!words.hasNext())
            throw new IllegalArgumentException(option + " needs a value");
        return words.next();
    }
}
