package net.vyr.console.qrk;

/**
 * The server's container of variant results. The simulated server hands none out; the class
 * exists so that the client's instance test of it gets an answer.
 */
public class QRKVariantStubContainer {}
