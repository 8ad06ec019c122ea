package net.vyr.Tolvex;

/** What a deleted node offers. */
public interface DeletedItemCommands {
  boolean isRestorable();
}
