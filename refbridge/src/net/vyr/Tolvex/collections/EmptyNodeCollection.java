package net.vyr.Tolvex.collections;

/** A collection without nodes. */
public class EmptyNodeCollection extends NodeCollection {}
