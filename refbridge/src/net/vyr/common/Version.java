package net.vyr.common;

/** A version number as its dotted text; equal when the texts are. */
public final class Version {
  private final String text;

  public Version(String text) {
    this.text = text;
  }

  @Override
  public boolean equals(Object other) {
    return other instanceof Version && ((Version) other).text.equals(text);
  }

  @Override
  public int hashCode() {
    return text.hashCode();
  }

  @Override
  public String toString() {
    return text;
  }
}
