package zembrix.refbridge;

import static zembrix.refbridge.Check.equal;
import static zembrix.refbridge.Check.isTrue;
import static zembrix.refbridge.Check.raises;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicReference;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.TpValue;
import zembrix.refbridge.gateway.ObjectTable;
import zembrix.refbridge.script.Holds;
import zembrix.refbridge.script.ReceivedLog;
import zembrix.refbridge.script.ScriptBook;
import zembrix.refbridge.script.Step;

/**
 * The hooks that tests drive (holds, scripts, the received log) and the object table, as many
 * connections use them at once.
 */
final class TestHooksTest {
  private TestHooksTest() {}

  /** Runs body on a new thread; the thread, started. */
  private static Thread start(AtomicReference<Throwable> failure, Check.Case body) {
    Thread thread = new Thread(() -> {
      try {
        body.run();
      } catch (Throwable t) {
        failure.compareAndSet(null, t);
      }
    });
    thread.start();
    return thread;
  }

  private static void joinAll(List<Thread> threads, AtomicReference<Throwable> failure)
      throws Throwable {
    for (Thread thread : threads) {
      thread.join(20_000);
      isTrue(!thread.isAlive(), "a thread still runs");
    }
    if (failure.get() != null) {
      throw failure.get();
    }
  }

  static void register(Check check) {
    check.add("a clear forgets the releases given: the same hold waits again after it", () -> {
      Holds holds = new Holds();
      AtomicReference<Throwable> failure = new AtomicReference<>();
      Thread first = start(failure, () -> equal(true, holds.await("h"), "first wait"));
      isTrue(holds.awaitHeld("h", 10_000), "the first waits");
      holds.release("h");
      joinAll(List.of(first), failure);
      holds.clear();
      AtomicBoolean passed = new AtomicBoolean();
      Thread second = start(failure, () -> {
        equal(true, holds.await("h"), "second wait");
        passed.set(true);
      });
      isTrue(holds.awaitHeld("h", 10_000), "the hold waits again after the clear");
      isTrue(!passed.get(), "still held");
      holds.release("h");
      joinAll(List.of(second), failure);
    });

    check.add("a waiter of an ended process waits in no hold, and leaves one at the clear", () -> {
      Holds holds = new Holds();
      AtomicBoolean ended = new AtomicBoolean();
      AtomicReference<Throwable> failure = new AtomicReference<>();
      Thread waiting = start(failure,
          () -> equal(false, holds.await("h", ended::get), "left as abandoned"));
      isTrue(holds.awaitHeld("h", 10_000), "waits while its process lives");
      ended.set(true);
      holds.clear();
      joinAll(List.of(waiting), failure);
      equal(false, holds.await("h", ended::get), "a late one does not wait at all");
      isTrue(!holds.awaitHeld("h", 0), "nobody waits");
    });

    check.add("the received log numbers every command of concurrent connections once", () -> {
      ReceivedLog log = new ReceivedLog();
      int connections = 8;
      int each = 2_000;
      AtomicReference<Throwable> failure = new AtomicReference<>();
      CountDownLatch go = new CountDownLatch(1);
      List<Thread> threads = new ArrayList<>();
      for (int c = 1; c <= connections; c++) {
        int connection = c;
        threads.add(start(failure, () -> {
          go.await();
          for (int i = 0; i < each; i++) {
            Command command = new Command("execmethod").add("n", TpValue.int32(i));
            log.record(connection, 7, command);
            for (int times = 0; times < i % 3; times++) {
              log.executed(command);
            }
          }
        }));
      }
      AtomicBoolean counted = new AtomicBoolean();
      Thread waiter = start(failure,
          () -> counted.set(log.awaitCount(connections * each, 20_000)));
      go.countDown();
      joinAll(threads, failure);
      joinAll(List.of(waiter), failure);
      isTrue(counted.get(), "the wait for the count ends");
      List<String> lines = log.from(1);
      equal(connections * each, lines.size(), "all recorded");
      Map<String, Integer> next = new HashMap<>();
      for (int i = 0; i < lines.size(); i++) {
        String[] tokens = lines.get(i).split(" ");
        equal(String.valueOf(i + 1), tokens[0], "sequence number");
        int expected = next.merge(tokens[1], 1, Integer::sum) - 1;
        equal("n:int32:" + expected, tokens[4], "a connection's commands in its order");
      }
      equal(1, log.from(connections * each).size(), "from the last one");
      List<String> executed = log.executedFrom(1);
      equal(lines.size(), executed.size(), "an execution count per command");
      for (int i = 0; i < lines.size(); i++) {
        int n = Integer.parseInt(lines.get(i).split(" ")[4].substring("n:int32:".length()));
        equal((i + 1) + " " + (n % 3), executed.get(i), "executions of command " + (i + 1));
      }
      AtomicBoolean sawDrops = new AtomicBoolean();
      Thread dropWaiter = start(failure, () -> sawDrops.set(log.awaitDropped(2, 20_000)));
      log.dropped();
      log.dropped();
      joinAll(List.of(dropWaiter), failure);
      isTrue(sawDrops.get(), "the wait for drops ends");
      equal(2, log.droppedCount(), "drops counted");
      log.clear();
      log.record(1, 7, new Command("connect"));
      equal(List.of("1 1 0000000000000007 connect"), log.from(1), "numbered from 1 after a clear");
      log.setRecording(false);
      log.record(1, 7, new Command("connect"));
      equal(1, log.count(), "not recorded while off");
    });

    check.add("a script armed after the book was empty applies; a cut waits for its block", () -> {
      ScriptBook book = new ScriptBook();
      Command length = new Command("execmethod").add("methodname", TpValue.string("length"));
      equal(null, book.take(length), "empty book");
      equal(-1, book.takeCut(length), "no cut");
      book.add("execmethod", 0, List.of(new Step(Step.CUT, List.of("3"))));
      equal(null, book.take(length), "a cut answers no command");
      book.add("execmethod", 0, List.of(new Step(Step.SILENT, List.of())));
      isTrue(book.take(length) != null, "applies");
      equal(3, book.takeCut(length), "the cut");
      equal(-1, book.takeCut(length), "used");
      equal(null, book.take(length), "both used");
    });

    check.add("a script aimed at connections skips and applies on those alone", () -> {
      ScriptBook book = new ScriptBook();
      Command length = new Command("execmethod").add("methodname", TpValue.string("length"));
      book.add("execmethod/length", 1, "!2", List.of(new Step(Step.SILENT, List.of())));
      equal(null, book.take(2, length), "the excluded connection counts no skip");
      equal(null, book.take(2, length), "nor matches");
      equal(null, book.take(1, length), "skipped once on another");
      equal(null, book.take(2, length), "still not on the excluded one");
      isTrue(book.take(3, length) != null, "applies on any other");
      book.add("*", 0, "3", List.of(new Step(Step.SILENT, List.of())));
      book.add("execmethod", 0, "3", List.of(new Step(Step.CUT, List.of("4"))));
      equal(null, book.take(1, length), "only connection 3");
      equal(-1, book.takeCut(2, length), "its cut too");
      equal(4, book.takeCut(3, length), "the cut on 3");
      isTrue(book.take(3, length) != null, "applies on 3");
      raises(IllegalArgumentException.class,
          () -> book.add("*", 0, "!0", List.of(new Step(Step.SILENT, List.of()))),
          "connections are numbered from 1");
      raises(NumberFormatException.class,
          () -> book.add("*", 0, "x", List.of(new Step(Step.SILENT, List.of()))),
          "a number");
    });

    check.add("the table keeps one object's count right under concurrent hand-outs", () -> {
      ObjectTable table = ObjectTable.instance();
      Object shared = new Object();
      int threads = 8;
      int each = 5_000;
      AtomicReference<Throwable> failure = new AtomicReference<>();
      CountDownLatch go = new CountDownLatch(1);
      List<Thread> workers = new ArrayList<>();
      List<Long> ids = java.util.Collections.synchronizedList(new ArrayList<>());
      for (int t = 0; t < threads; t++) {
        workers.add(start(failure, () -> {
          go.await();
          for (int i = 0; i < each; i++) {
            long id = table.handOut(shared, 0, 3).objectId;
            ids.add(id);
            isTrue(table.get(id) == shared, "the id names the object while held");
            isTrue(table.release(id) >= 0, "a held id releases");
          }
        }));
      }
      go.countDown();
      joinAll(workers, failure);
      equal(0L, table.idOf(shared), "no row left");
      long handedOut = 0;
      long released = 0;
      for (long id : new java.util.TreeSet<>(ids)) {
        String line = ReleaseHistoryTest.historyOf(table, id);
        String[] counts = line.split(" ");
        equal(counts[1], counts[2], "object " + id + " released as often as handed out");
        handedOut += Long.parseLong(counts[1]);
        released += Long.parseLong(counts[2]);
      }
      equal((long) threads * each, handedOut, "every hand-out counted");
      equal(handedOut, released, "every release counted");
      for (ObjectTable.Row row : table.snapshot()) {
        isTrue(row.object != shared, "no row of the object stays");
      }
    });
  }
}
