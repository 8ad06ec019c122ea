package net.vyr.common;

/** A point in time: milliseconds since 1970 and a part below the millisecond. */
public final class Instant {
  private final long millis;
  private final int nanos;

  private Instant(long millis, int nanos) {
    this.millis = millis;
    this.nanos = nanos;
  }

  public static Instant valueOf(long millis, int nanos) {
    return new Instant(millis, nanos);
  }

  public long getMillis() {
    return millis;
  }

  public int getNanos() {
    return nanos;
  }

  @Override
  public boolean equals(Object other) {
    return other instanceof Instant i && i.millis == millis && i.nanos == nanos;
  }

  @Override
  public int hashCode() {
    return Long.hashCode(millis) * 31 + nanos;
  }

  @Override
  public String toString() {
    return millis + "+" + nanos;
  }
}
