package com.quillby.desktop;

import static org.junit.jupiter.api.Assertions.assertNotNull;

import com.quillby.jni.C2JavaFacade;
import com.quillby.xml.protocol.action.ActionArray;
import com.quillby.xml.protocol.action.DDAction;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

/** The desktop's facade, with services that keep what the test movies report. */
final class ObservedFacade extends C2JavaFacade {
    static final ObservedFacade INSTANCE = new ObservedFacade();

    static {
        substitute(INSTANCE);
    }

    private final Map<String, BlockingQueue<List<DDAction>>> reports = new ConcurrentHashMap<>();
    private final Map<String, DDAction> answers = new ConcurrentHashMap<>();

    void reset() {
        reports.clear();
        answers.clear();
    }

    void answer(String service, DDAction answer) {
        answers.put(service, answer);
    }

    /** Waits for the next report to a service. */
    List<DDAction> next(String service) throws InterruptedException {
        List<DDAction> report = reportsTo(service).poll(MovieTestBase.PATIENCE_SECONDS, TimeUnit.SECONDS);
        assertNotNull(report, "no report to " + service);
        return report;
    }

    BlockingQueue<List<DDAction>> reportsTo(String service) {
        return reports.computeIfAbsent(service, unused -> new LinkedBlockingQueue<>());
    }

    @Override
    public DDAction calljavaService(String name, DDAction argument) {
        if (argument instanceof ActionArray values)
            reportsTo(name).add(Arrays.asList(values.getValues()));
        return answers.getOrDefault(name, super.calljavaService(name, argument));
    }
}
