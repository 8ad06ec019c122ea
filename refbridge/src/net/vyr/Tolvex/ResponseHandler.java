package net.vyr.Tolvex;

/** Receives the progress and questions of a server command; the client's listeners stand in. */
public interface ResponseHandler {}
