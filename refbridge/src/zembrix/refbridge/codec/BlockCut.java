package zembrix.refbridge.codec;

import java.io.IOException;

/**
 * Says how much of an "execstream" block a reader takes before it gives up on the connection,
 * as a peer that breaks off in the middle of a block would; thrown once those bytes are read.
 */
public final class BlockCut extends IOException {
  private static final long serialVersionUID = 1L;

  /** The bytes of the command's block to read; -1 reads it whole. */
  public interface Rule {
    int allowed(Command command);
  }

  public final transient Command command;

  BlockCut(Command command, int read) {
    super("cut after " + read + " bytes of the block");
    this.command = command;
  }
}
