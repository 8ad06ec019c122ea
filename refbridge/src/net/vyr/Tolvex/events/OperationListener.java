package net.vyr.Tolvex.events;

/** A listener that the server calls back during a command. */
public interface OperationListener {}
