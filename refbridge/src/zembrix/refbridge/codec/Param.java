package zembrix.refbridge.codec;

/** One named parameter of a command. */
public record Param(String name, TpValue value) {}
