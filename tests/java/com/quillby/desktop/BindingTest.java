package com.quillby.desktop;

import static org.junit.jupiter.api.Assertions.assertDoesNotThrow;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.quillby.jni.C2JavaFacade;
import com.quillby.jni.Java2CFacade;
import com.quillby.ui.dialog.BlockAlertDialog;
import java.io.IOException;
import java.lang.invoke.MethodType;
import java.lang.reflect.Array;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;

/** The two sides agree on every name and signature. Neither compiler can tell, and the library skips what it misses. */
class BindingTest {
    private static final int NATIVE_COUNT = 50;
    /** A call-out's name, and its signature unless that is "()V". */
    private static final Pattern CALL_OUT = Pattern.compile(
            "(?:callHost|CallVoidMethod|findFacadeMethod)\\((?:env,\\s*)?\"(\\w+)\"(?:,\\s*\"([^\"]+)\")?");

    @Test
    void everyNativeIsRegisteredAndTakesNullsWithoutAnEngine() {
        List<Method> natives = Stream.of(Java2CFacade.class.getDeclaredMethods())
                                       .filter(method -> Modifier.isNative(method.getModifiers()))
                                       .toList();
        assertEquals(NATIVE_COUNT, natives.size());
        for (Method method : natives) {
            // It would not return. Every test that plays a movie calls it.
            if (method.getName().equals("nRun"))
                continue;
            Object[] zeros = Stream.of(method.getParameterTypes())
                                     .map(type -> Array.get(Array.newInstance(type, 1), 0))
                                     .toArray();
            assertDoesNotThrow(() -> method.invoke(null, zeros), method.getName());
            Java2CFacade.unlockImage();
            Java2CFacade.destroyFlashEngine();
        }
    }

    /** The call-outs are read from the sources, since no script can reach some of them. */
    @Test
    void theFacadeHasTheMethodOfEveryCallOutAndNoOther() throws IOException {
        Set<String> offered = methodsOf(C2JavaFacade.class, false);
        offered.removeIf(method -> method.startsWith("serve("));

        String sources = sources();
        Set<String> called = new TreeSet<>();
        for (Matcher call = CALL_OUT.matcher(sources); call.find();) {
            called.add(call.group(1) + (call.group(2) != null ? call.group(2) : "()V"));
        }
        assertEquals(List.of(), called.stream().filter(method -> !offered.contains(method)).toList(), "missing");

        // Some call-outs share a helper, which has their signature.
        offered.removeAll(called);
        for (String method : offered) {
            for (String part : method.split("(?=\\()")) assertTrue(sources.contains('"' + part + '"'), method);
        }
    }

    @Test
    void theAlertDialogHasTheMethodThatTheEngineCalls() throws IOException {
        String sources = sources();
        assertTrue(sources.contains('"' + BlockAlertDialog.class.getName().replace('.', '/') + '"'));
        Matcher call = Pattern.compile("\"(showDialog)\", \"(\\([^\"]+)\"").matcher(sources);
        assertTrue(call.find());
        assertEquals(Set.of(call.group(1) + call.group(2)), methodsOf(BlockAlertDialog.class, true));
    }

    private static Set<String> methodsOf(Class<?> type, boolean statics) {
        Set<String> methods = new TreeSet<>();
        for (Method method : type.getDeclaredMethods()) {
            if (!Modifier.isPublic(method.getModifiers()) || Modifier.isStatic(method.getModifiers()) != statics)
                continue;
            MethodType signature = MethodType.methodType(method.getReturnType(), method.getParameterTypes());
            methods.add(method.getName() + signature.toMethodDescriptorString());
        }
        return methods;
    }

    /** With adjacent string literals joined. */
    private static String sources() throws IOException {
        StringBuilder text = new StringBuilder();
        try (Stream<Path> files = Files.walk(Path.of(System.getProperty("quillby.sources")))) {
            for (Path file : files.filter(path -> path.toString().endsWith(".cpp")).toList()) {
                text.append(Files.readString(file));
            }
        }
        return text.toString().replaceAll("\"\\s+\"", "");
    }
}
