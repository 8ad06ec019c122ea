package zembrix.refbridge.codec;

import java.io.IOException;

/** Bytes that do not follow the protocol: the connection is out of step and must be dropped. */
public final class ProtocolException extends IOException {
  private static final long serialVersionUID = 1L;

  public ProtocolException(String message) {
    super(message);
  }
}
