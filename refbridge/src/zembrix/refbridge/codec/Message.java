package zembrix.refbridge.codec;

import java.util.List;

/** A whole message: the packet and the commands it announced. */
public record Message(Packet packet, List<Command> commands) {}
