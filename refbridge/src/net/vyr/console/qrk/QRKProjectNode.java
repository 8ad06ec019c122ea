package net.vyr.console.qrk;

/** A project's root node as the client library's helper calls name it. */
public interface QRKProjectNode {}
